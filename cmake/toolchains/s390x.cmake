# 64-bit big-endian IBM Z Linux, by Debian's g++-s390x-linux-gnu; its programs run under
# qemu-user with the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TRIS_TARGET_TRIPLET s390x-linux-gnu)
set(TRIS_QEMU_NAME qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
