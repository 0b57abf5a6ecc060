# 32-bit ARM Linux with hardware floating point, by Debian's g++-arm-linux-gnueabihf; its
# programs run under qemu-arm-static with the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TRIS_TARGET_TRIPLET arm-linux-gnueabihf)
set(TRIS_QEMU_NAME qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
