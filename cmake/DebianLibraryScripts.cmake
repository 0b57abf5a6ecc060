# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS). CPack writes a call of
# ldconfig into the maintainer scripts (postinst, postrm) of a package that holds a shared library
# under /usr/lib, and no setting leaves them out while dpkg-shlibdeps computes the package's
# dependencies. Debian has replaced such calls by the ldconfig trigger, which the library's package
# carries (cmake/debian/triggers), and lintian warns of them: the library's package is made again
# by dpkg-deb without the two scripts, and is otherwise the same, its time stamps included
# (SOURCE_DATE_EPOCH, which dpkg-deb honours as CPack does).
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT CPACK_DEBIAN_RUNTIME_PACKAGE_NAME)
  return()
endif()

find_program(TRIS_DPKG_DEB dpkg-deb)
if(NOT TRIS_DPKG_DEB)
  message(FATAL_ERROR "dpkg-deb, which makes ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} again without CPack's ldconfig "
                      "calls, was not found (Debian: dpkg)")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(NOT name MATCHES "^${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}_.*\\.deb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig-calls)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${TRIS_DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND ${TRIS_DPKG_DEB} --root-owner-group -Zgzip --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
