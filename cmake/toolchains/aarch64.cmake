# 64-bit ARM Linux, by Debian's g++-aarch64-linux-gnu; its programs run under qemu-user with
# the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TRIS_TARGET_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
find_program(TRIS_QEMU qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIS_QEMU} -L /usr/${TRIS_TARGET_TRIPLET})
