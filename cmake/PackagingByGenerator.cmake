# Read by CPack for each generator. The Debian packages leave out the licence file: each of them
# carries the licence in its own copyright file, where Debian looks for it.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL demo dev)
endif()
