# What an install holds beyond the targets: the CMake package, the pkg-config file and the man
# page.
include(CMakePackageConfigHelpers)

set(TRIS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tris)
install(
  EXPORT trisTargets
  NAMESPACE tris::
  DESTINATION ${TRIS_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/trisConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/trisConfig.cmake INSTALL_DESTINATION ${TRIS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/trisConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/trisConfig.cmake ${PROJECT_BINARY_DIR}/trisConfigVersion.cmake
        DESTINATION ${TRIS_CMAKE_DIR})

# The pkg-config file finds the prefix from where it lies, so that any install prefix works.
file(RELATIVE_PATH TRIS_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tris.pc.in ${PROJECT_BINARY_DIR}/tris.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tris.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/docs/tris-demo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
