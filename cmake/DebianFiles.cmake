# Run by CPack once the files are staged (CPACK_PRE_BUILD_SCRIPTS): adds what only a Debian
# package holds, in Debian's places, to each package: the copyright file in Debian's
# machine-readable format and the changelog. Each component is staged in a folder of its own.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(debian ${CPACK_TRIS_SOURCE_DIR}/cmake/debian)

# Debian builds programs against the shared C and C++ libraries, so that an update of them reaches
# every program: the dist preset's demo is linked so, and a package of a static one is said.
if(CPACK_TRIS_STATIC_DEMO)
  message(WARNING "tris-demo is linked statically (TRIS_STATIC_DEMO): its package keeps the C and C++ libraries' "
                  "code of this build until it is rebuilt, and lintian reports it; the dist preset links it dynamically")
endif()

# The copyright file: a header, then the licence's terms, each line indented by one space and
# each empty line written as " .".
file(READ ${CPACK_TRIS_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" terms "${licence}")
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms " ${terms}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: 2026 ${CPACK_PACKAGE_VENDOR}
License: Expat

License: Expat
${terms}
")
set(TRIS_RELEASE_DATE "${CPACK_TRIS_RELEASE_DATE}")
foreach(component IN LISTS CPACK_TRIS_COMPONENTS)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  set(doc ${staged}/share/doc/${package})
  file(WRITE ${doc}/copyright "${copyright}")
  # A package whose version has no Debian revision is a native one: its changelog is
  # changelog.gz, compressed without a time stamp.
  configure_file(${debian}/changelog.in ${doc}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
endforeach()

