# What every Linux cross toolchain here shares: the compiler is TRIS_TARGET_TRIPLET-g++, and
# libraries and headers come from Debian's folder for that target, /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TRIS_TARGET_TRIPLET}-gcc)  # GoogleTest asks for C as well
set(CMAKE_CXX_COMPILER ${TRIS_TARGET_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${TRIS_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
