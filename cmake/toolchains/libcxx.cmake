# The host, with clang++ and LLVM's C++ library, libc++ (Debian's libc++-dev and libc++abi-dev),
# in place of GCC's.
set(CMAKE_C_COMPILER clang)  # GoogleTest asks for C as well
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -stdlib=libc++)
