# Writes one of the program's references (speklor --reference KIND) into OUT, and
# OUT.gz beside it when GZIP is given (as Debian ships manual pages).
#   cmake -DPROGRAM=... -DKIND=man|bash-completion -DOUT=... [-DGZIP=...] -P WriteReference.cmake
execute_process(COMMAND ${PROGRAM} --reference ${KIND} OUTPUT_FILE ${OUT}.new RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.new)
  message(FATAL_ERROR "${PROGRAM} --reference ${KIND} failed (${status}): ${errors}")
endif()
file(RENAME ${OUT}.new ${OUT})
if(GZIP)
  # -n: no name or time stamp inside, so the same page gives the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${OUT} failed: ${status}")
  endif()
endif()
