# CPack's settings for the tarball of an install and the Debian packages, which are split as
# Debian splits a library: tris-demo holds the program and its man page, libtris-dev what a
# caller builds with (the headers, the static library or the shared one's link, the CMake and
# pkg-config files), and in a shared build libtris<major> the shared library itself.
set(CPACK_PACKAGE_NAME tris)
set(CPACK_PACKAGE_VENDOR "The tris developers")
# Whoever builds packages to hand out names themselves here: -DTRIS_PACKAGE_MAINTAINER="Name <address>".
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
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME tris-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
get_target_property(TRIS_LIBRARY_TYPE tris TYPE)
if(TRIS_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  set(TRIS_DEMO_LIBRARY_TEXT "whose headers are in the
package libtris-dev and whose shared library is in libtris${PROJECT_VERSION_MAJOR}.")
  set(TRIS_DEV_LIBRARY_TEXT "This package holds the C++ headers, the link to the shared library, a CMake
package and a pkg-config file.")
else()
  set(TRIS_DEMO_LIBRARY_TEXT "whose headers and static
library are in the package libtris-dev.")
  set(TRIS_DEV_LIBRARY_TEXT "This package holds the static library with its C++ headers, a CMake package
and a pkg-config file.")
endif()
# Long descriptions: lines of at most 79 characters.
set(CPACK_DEBIAN_DEMO_DESCRIPTION
    "show an insertion sort of a fixed sample of integers
The program tris-demo prints a fixed sample of five signed 64-bit integers, one
per line, sorts it in place by straight insertion and prints it again. It reads
no arguments and no input.
.
It is the demonstration program of the library tris, ${TRIS_DEMO_LIBRARY_TEXT}")
# What the library is, the body of its packages' descriptions.
set(TRIS_PACKAGE_ABOUT
    "The library tris sorts arrays of signed 64-bit integers in place: a straight
insertion sort, and a top-down merge sort that copies each pair of runs into
two temporary heap blocks and writes a trace line at each stage of its work,
to standard output or to a stream of the caller's choice. It also prints an
array one element per line.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtris-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "insertion and merge sorts of signed 64-bit integers (development files)
${TRIS_PACKAGE_ABOUT}
.
${TRIS_DEV_LIBRARY_TEXT}")

if(TRIS_LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  # Debian's policy for a shared library: it lives in a package named for its soname, which
  # declares it (shlibs) and runs ldconfig (triggers); the development package and the program
  # depend on that package at the same version.
  set(CPACK_TRIS_COMPONENTS demo dev runtime)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtris${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
      "insertion and merge sorts of signed 64-bit integers (shared library)
${TRIS_PACKAGE_ABOUT}
.
This package holds the shared library.")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
  # The program's and the library's other dependencies come from dpkg-shlibdeps, which finds
  # the library in the build tree.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
  set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libtris${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "libtris${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
else()
  set(CPACK_TRIS_COMPONENTS demo dev)
  # The demo's dependencies come from dpkg-shlibdeps, which reads what it links; the static
  # library needs nothing at run time.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_DEMO_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianFiles.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLibraryScripts.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingByGenerator.cmake)
set(CPACK_TRIS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
if(TARGET tris-demo)
  get_target_property(CPACK_TRIS_STATIC_DEMO tris-demo TRIS_LINKED_STATICALLY)
endif()
set(CPACK_TRIS_RELEASE_DATE "Thu, 24 Dec 2026 00:00:00 +0000")
include(CPack)
