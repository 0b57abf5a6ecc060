# What an install holds beyond the targets: the CMake package, the pkg-config file, the man
# page and the licence.
include(CMakePackageConfigHelpers)

set(TRIS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tris)
# Each kind of library has its own targets file, so that the static and the shared one can be
# installed side by side, as Debian's libtris-dev holds them; trisConfig.cmake picks one. A static
# library's targets go with it, in its own component.
install(
  EXPORT trisTargets
  NAMESPACE tris::
  FILE tris-${TRIS_LIBRARY_KIND}-targets.cmake
  DESTINATION ${TRIS_CMAKE_DIR}
  COMPONENT ${TRIS_ARCHIVE_COMPONENT})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/trisConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/trisConfig.cmake INSTALL_DESTINATION ${TRIS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/trisConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/trisConfig.cmake ${PROJECT_BINARY_DIR}/trisConfigVersion.cmake
        DESTINATION ${TRIS_CMAKE_DIR} COMPONENT dev)

# The pkg-config file names the prefix that it is installed under, so that pkg-config prints
# plain paths, or none under /usr, as for Debian's own libraries; it is written at install time,
# which alone knows the prefix (cmake --install --prefix). CPack's tarball may be unpacked under
# any folder: there the file finds the prefix from where it lies. A static link by another
# driver than the C++ compiler's needs the C++ runtime, which Libs.private names as this
# compiler links it (its C++ and maths libraries).
set(TRIS_PC_RUNTIME_LIBRARIES "")
foreach(library IN LISTS CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
  if(library MATCHES "^(stdc\\+\\+|c\\+\\+|c\\+\\+abi|m)$")
    string(APPEND TRIS_PC_RUNTIME_LIBRARIES " -l${library}")
  endif()
endforeach()
string(STRIP "${TRIS_PC_RUNTIME_LIBRARIES}" TRIS_PC_RUNTIME_LIBRARIES)
file(RELATIVE_PATH TRIS_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" TRIS_PC_TO_PREFIX "${TRIS_PC_TO_PREFIX}")
set(TRIS_PC_PREFIX @TRIS_PC_PREFIX@)  # left for install time
configure_file(${CMAKE_CURRENT_LIST_DIR}/tris.pc.in ${PROJECT_BINARY_DIR}/tris.pc.in @ONLY)
install(
  CODE "set(TRIS_PC_TO_PREFIX \"${TRIS_PC_TO_PREFIX}\")
set(TRIS_PC_TEMPLATE \"${PROJECT_BINARY_DIR}/tris.pc.in\")
set(TRIS_PC_DESTINATION \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")"
  COMPONENT dev)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallPkgConfig.cmake COMPONENT dev)

# The man page goes in compressed, as man pages are, by gzip -n (no time stamp, so the same page
# gives the same bytes); without gzip it goes in as it is, which man reads as well.
if(TRIS_BUILD_DEMO)
  set(TRIS_MAN_PAGE ${PROJECT_SOURCE_DIR}/docs/tris-demo.1)
  find_program(TRIS_GZIP gzip)
  if(TRIS_GZIP)
    set(TRIS_MAN_PAGE_COPY ${PROJECT_BINARY_DIR}/man/tris-demo.1)
    add_custom_command(
      OUTPUT ${TRIS_MAN_PAGE_COPY}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${TRIS_MAN_PAGE} ${TRIS_MAN_PAGE_COPY}
      COMMAND ${TRIS_GZIP} -9nf ${TRIS_MAN_PAGE_COPY}
      DEPENDS ${TRIS_MAN_PAGE}
      COMMENT "Compressing the man page"
      VERBATIM)
    add_custom_target(tris-man-page ALL DEPENDS ${TRIS_MAN_PAGE_COPY}.gz)
    install(FILES ${TRIS_MAN_PAGE_COPY}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)
  else()
    install(FILES ${TRIS_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)
  endif()
endif()

# The licence, in every install and in the tarball; each Debian package carries it in its own
# copyright file instead.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
