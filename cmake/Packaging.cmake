# CPack's settings for the Debian package and the tarball of an install.
set(CPACK_PACKAGE_NAME tris)
set(CPACK_PACKAGE_VENDOR "The tris developers")
set(TRIS_PACKAGE_MAINTAINER "The tris developers <tris-developers@example.org>"
    CACHE STRING "Maintainer of the Debian package: a name and an address in angle brackets")
set(CPACK_PACKAGE_CONTACT "${TRIS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description of the Debian package: lines of at most 79 characters.
# The long description of the Debian package: lines of at most 79 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "The library tris sorts arrays of signed 64-bit integers in place: a straight
insertion sort, and a top-down merge sort that copies each pair of runs into
two temporary heap blocks and writes a trace line at each stage of its work,
to standard output or to a stream of the caller's choice. It also prints an
array one element per line.
.
The package holds the static library with its C++ headers, a CMake package
and a pkg-config file, and the demonstration program tris-demo, which prints
a fixed sample before and after sorting it by insertion.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tris)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/[.]git/")
# The Debian package's own files, added once the files are staged.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)
set(CPACK_TRIS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TRIS_RELEASE_DATE "Tue, 22 Dec 2026 00:00:00 +0000")
include(CPack)
