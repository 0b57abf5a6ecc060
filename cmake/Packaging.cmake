# CPack's settings for the tarball of an install and the Debian packages, which are split as
# Debian splits a library: tris-demo holds the program and its man page, libtris-dev what a
# caller builds with (the headers, the static library, the CMake and pkg-config files).
set(CPACK_PACKAGE_NAME tris)
set(CPACK_PACKAGE_VENDOR "The tris developers")
set(TRIS_PACKAGE_MAINTAINER "The tris developers <tris-developers@example.org>"
    CACHE STRING "Maintainer of the Debian packages: a name and an address in angle brackets")
set(CPACK_PACKAGE_CONTACT "${TRIS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tris)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/[.]git/")

# The tarball holds the whole install, licence included.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

# Debian: one package a component, each with the files Debian asks of every package (a copyright
# file, a changelog), added once the files are staged.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME tris-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
# Long descriptions: lines of at most 79 characters.
set(CPACK_DEBIAN_DEMO_DESCRIPTION
    "show an insertion sort of a fixed sample of integers
The program tris-demo prints a fixed sample of five signed 64-bit integers, one
per line, sorts it in place by straight insertion and prints it again. It reads
no arguments and no input.
.
It is the demonstration program of the library tris, whose headers and static
library are in the package libtris-dev.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtris-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "insertion and merge sorts of signed 64-bit integers (development files)
The library tris sorts arrays of signed 64-bit integers in place: a straight
insertion sort, and a top-down merge sort that copies each pair of runs into
two temporary heap blocks and writes a trace line at each stage of its work,
to standard output or to a stream of the caller's choice. It also prints an
array one element per line.
.
This package holds the static library with its C++ headers, a CMake package
and a pkg-config file.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingByGenerator.cmake)
set(CPACK_TRIS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TRIS_RELEASE_DATE "Wed, 23 Dec 2026 00:00:00 +0000")
include(CPack)
