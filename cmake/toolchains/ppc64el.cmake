# 64-bit little-endian POWER Linux, by Debian's g++-powerpc64le-linux-gnu; its programs run under
# qemu-ppc64le-static with the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(TRIS_TARGET_TRIPLET powerpc64le-linux-gnu)
set(TRIS_QEMU_NAME qemu-ppc64le-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
