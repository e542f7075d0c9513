# scripts/make-icon, run with the built program into WORK, draws the icon files that
# are committed in COMMITTED, and the built bundle carries them.
#   cmake -DPYTHON=... -DSCRIPT=... -DPROGRAM=... -DCOMMITTED=... -DBUNDLE=... -DWORK=... -P IconCheck.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${PROGRAM} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scripts/make-icon failed: ${status}")
endif()
foreach(name org.speklor.Speklor.png org.speklor.Speklor.svg)
  foreach(copy ${COMMITTED}/${name} ${BUNDLE}/Contents/Resources/${name})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${copy}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "${copy} is not what scripts/make-icon draws (run scripts/make-icon build/release/speklor)")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
