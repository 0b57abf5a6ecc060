# The host's own x86-64 build, whose programs run under qemu-user on a processor without AVX2
# (Intel's Nehalem, 2008), so that the scalar kernel is the one a run can take.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
find_program(TRIS_QEMU qemu-x86_64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIS_QEMU} -cpu Nehalem)
