# 64-bit RISC-V Linux, by Debian's g++-riscv64-linux-gnu; its programs run under
# qemu-riscv64-static with the target's own libraries.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TRIS_TARGET_TRIPLET riscv64-linux-gnu)
set(TRIS_QEMU_NAME qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
