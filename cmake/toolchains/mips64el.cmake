# 64-bit little-endian MIPS Linux, by Debian's g++-mips64el-linux-gnuabi64; its programs run under
# qemu-mips64el-static with the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(TRIS_TARGET_TRIPLET mips64el-linux-gnuabi64)
set(TRIS_QEMU_NAME qemu-mips64el-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
