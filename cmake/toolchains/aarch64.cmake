# 64-bit ARM Linux, by Debian's g++-aarch64-linux-gnu; its programs run under qemu-user with
# the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TRIS_TARGET_TRIPLET aarch64-linux-gnu)
set(TRIS_QEMU_NAME qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
