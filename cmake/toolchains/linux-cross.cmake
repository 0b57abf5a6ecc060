# What every Linux cross toolchain here shares: the compiler is TRIS_TARGET_TRIPLET-g++, and
# libraries and headers come from Debian's folder for that target, /usr/<triplet>. Where the
# toolchain names TRIS_QEMU_NAME, the target's programs run under that qemu-user, with the
# target's own libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TRIS_TARGET_TRIPLET}-gcc)  # GoogleTest asks for C as well
set(CMAKE_CXX_COMPILER ${TRIS_TARGET_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${TRIS_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(TRIS_QEMU_NAME)
  find_program(TRIS_QEMU ${TRIS_QEMU_NAME} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIS_QEMU} -L /usr/${TRIS_TARGET_TRIPLET})
endif()
