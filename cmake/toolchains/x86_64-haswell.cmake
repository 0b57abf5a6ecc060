# The host's own x86-64 build, whose programs run under qemu-user on a processor with AVX2 and
# without AVX-512 (Intel's Haswell, 2013), so that the AVX2 kernel is the one a run can take.
# qemu cannot run AVX-512 at all. The processor leaves out what qemu's own code generator lacks
# (none of it is seen by a program), which qemu would otherwise warn of at every start, on the
# programs' standard error.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
find_program(TRIS_QEMU qemu-x86_64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIS_QEMU} -cpu Haswell,-pcid,-x2apic,-tsc-deadline,-hle,-invpcid,-rtm)
