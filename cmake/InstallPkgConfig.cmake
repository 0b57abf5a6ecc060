# Run at install time: writes tris.pc for the prefix being installed to. CPack stages an archive
# under _CPack_Packages in the build folder, and the archive may be unpacked anywhere: there the
# prefix is found from where the file lies.
if(CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  set(TRIS_PC_PREFIX "\${pcfiledir}/${TRIS_PC_TO_PREFIX}")
else()
  set(TRIS_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
get_filename_component(staged ${TRIS_PC_TEMPLATE} DIRECTORY)
configure_file(${TRIS_PC_TEMPLATE} ${staged}/pkgconfig/tris.pc @ONLY)
# file(INSTALL) gives the file the same mode under any umask, honours DESTDIR and lists the file
# in the install manifest.
file(INSTALL ${staged}/pkgconfig/tris.pc DESTINATION ${CMAKE_INSTALL_PREFIX}/${TRIS_PC_DESTINATION}
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
