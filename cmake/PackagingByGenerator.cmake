# Read by CPack for each generator. The Debian packages leave out the licence file: each of them
# carries the licence in its own copyright file, where Debian looks for it. And each begins its
# description with its own summary line, before which CPack would put the project's summary.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL ${CPACK_TRIS_COMPONENTS})
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
