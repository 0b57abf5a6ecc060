# CPack's settings for the tarball of an install. The Debian packages are made by Debian's own
# tools from debian/ (dpkg-buildpackage), so that one package set exists for each version.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME tris)
set(CPACK_PACKAGE_VENDOR "The tris developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tris)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/[.]git/")
# The tarball holds the whole install, licence included.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingTimeStamps.cmake)
set(CPACK_TRIS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
