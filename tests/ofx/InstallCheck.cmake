# `cmake --install` puts the bundle where OpenFX hosts look: <prefix>/OFX/Plugins
# (with --prefix /usr, the standard /usr/OFX/Plugins).
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
set(binary ${PREFIX}/OFX/Plugins/Speklor.ofx.bundle/Contents/Linux-x86-64/Speklor.ofx)
if(NOT EXISTS ${binary})
  message(FATAL_ERROR "not installed: ${binary}")
endif()
file(REMOVE_RECURSE ${PREFIX})
