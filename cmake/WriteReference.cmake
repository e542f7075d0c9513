# Writes one of the program's references (speklor --reference KIND) into OUT, and
# OUT.gz beside it when GZIP is given (as Debian ships manual pages). A cross-built
# program runs under EMULATOR (the command and its arguments, separated by spaces).
#   cmake -DPROGRAM=... -DKIND=man|bash-completion -DOUT=... [-DGZIP=...] [-DEMULATOR=...] -P WriteReference.cmake
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM} --reference ${KIND} OUTPUT_FILE ${OUT}.new RESULT_VARIABLE status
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
