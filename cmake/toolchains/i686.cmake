# 32-bit x86 Linux, by Debian's g++-i686-linux-gnu. An x86-64 kernel runs its programs
# directly, with Debian's 32-bit C and C++ libraries (libc6-i386, lib32stdc++6).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TRIS_TARGET_TRIPLET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
