# `cmake --install` of the build into a fresh prefix puts each of FILES (paths below
# the prefix, separated by ":") where its hosts look for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DFILES=a:b -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
string(REPLACE ":" ";" files "${FILES}")
if(NOT files)
  message(FATAL_ERROR "no FILES to check")
endif()
foreach(file ${files})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
