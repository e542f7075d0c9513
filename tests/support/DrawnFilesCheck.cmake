# A script that draws committed files with the built program (the OpenFX icon, the
# docs' pictures) draws exactly them: run into WORK, each of FILES (":" between them)
# must equal its copy in COMMITTED and in each folder of COPIES (":" between, or none).
#   cmake -DPYTHON=... -DSCRIPT=... -DPROGRAM=... -DWORK=... -DCOMMITTED=... -DFILES=a:b
#         [-DCOPIES=...] -P DrawnFilesCheck.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${PROGRAM} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed: ${status}")
endif()
string(REPLACE ":" ";" files "${FILES}")
string(REPLACE ":" ";" folders "${COMMITTED}:${COPIES}")
get_filename_component(script ${SCRIPT} NAME)
foreach(name ${files})
  foreach(folder ${folders})
    if(folder STREQUAL "")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${folder}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "${folder}/${name} is not what scripts/${script} draws "
                          "(scripts/${script} build/release/speklor draws it again)")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
