# The `docs` target: the API reference, HTML in <build>/docs/api/html, made by Doxygen from the
# comments of the public headers. Every public function and macro must be documented: a build
# whose warnings are errors (CMAKE_COMPILE_WARNING_AS_ERROR, as CI's) fails on a gap.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "The docs target (the API reference) is not available: Doxygen was not found "
                 "(Debian: apt-get install doxygen)")
  return()
endif()

set(TRIS_API_DOCS_DIR ${PROJECT_BINARY_DIR}/docs/api)
get_target_property(TRIS_API_DOCS_HEADERS tris TRIS_PUBLIC_HEADERS)
# The main page says what the library is and names each header.
set(TRIS_API_DOCS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/api/mainpage.md)
# Doxygen reads copies of the headers under include/tris/, so that the reference names each as a
# caller includes it, <tris/tris.h>, not by where it lives in the tree.
set(TRIS_API_DOCS_INCLUDE_DIR ${TRIS_API_DOCS_DIR}/include)
set(TRIS_API_DOCS_COPIES "")
foreach(header IN LISTS TRIS_API_DOCS_HEADERS)
  get_filename_component(name ${header} NAME)
  list(APPEND TRIS_API_DOCS_COPIES ${TRIS_API_DOCS_INCLUDE_DIR}/tris/${name})
endforeach()
add_custom_command(
  OUTPUT ${TRIS_API_DOCS_COPIES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TRIS_API_DOCS_INCLUDE_DIR}/tris
  COMMAND ${CMAKE_COMMAND} -E copy ${TRIS_API_DOCS_HEADERS} ${TRIS_API_DOCS_INCLUDE_DIR}/tris
  DEPENDS ${TRIS_API_DOCS_HEADERS}
  VERBATIM)
list(JOIN TRIS_API_DOCS_COPIES " " TRIS_API_DOCS_INPUT)
string(APPEND TRIS_API_DOCS_INPUT " ${TRIS_API_DOCS_MAINPAGE}")
if(CMAKE_COMPILE_WARNING_AS_ERROR)
  set(TRIS_API_DOCS_WARN_AS_ERROR FAIL_ON_WARNINGS)
else()
  set(TRIS_API_DOCS_WARN_AS_ERROR NO)
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
add_custom_target(
  docs
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TRIS_API_DOCS_DIR}
  COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile
  DEPENDS ${TRIS_API_DOCS_COPIES} ${TRIS_API_DOCS_MAINPAGE}
  COMMENT "The API reference, in ${TRIS_API_DOCS_DIR}/html"
  VERBATIM)
