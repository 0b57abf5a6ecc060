# 32-bit ARM Linux with software floating point (ARMv5), by Debian's g++-arm-linux-gnueabi; its programs run under
# qemu-arm-static with the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TRIS_TARGET_TRIPLET arm-linux-gnueabi)
set(TRIS_QEMU_NAME qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
