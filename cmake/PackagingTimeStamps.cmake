# Read by CPack. The tarball takes its time stamps from the commit it is built of, through
# SOURCE_DATE_EPOCH, which CPack's archives honour: two builds of one commit, in any folders at any
# times, give the same bytes. A time given in the environment is kept; outside a git checkout, none is set.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${CPACK_TRIS_SOURCE_DIR}
      OUTPUT_VARIABLE commit_time
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE git_result
      ERROR_QUIET)
    if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
  endif()
endif()

