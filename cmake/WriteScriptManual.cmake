# Writes the manual page of a script from its own --help, into OUT and OUT.gz (as
# Debian ships manual pages): the name line from the help's first clause, the help
# itself as the description, kept as laid out.
#   cmake -DSCRIPT=... -DNAME=... -DVERSION=... -DOUT=... -DGZIP=... -P WriteScriptManual.cmake
execute_process(COMMAND ${SCRIPT} --help OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${SCRIPT} --help failed (${status}): ${errors}")
endif()

# roff: a backslash is written \e, and a line may not start with a control character.
string(REPLACE "\\" "\\e" body "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" body "${body}")
string(REGEX REPLACE "\n+$" "" body "${body}")

string(REGEX MATCH "^[^,\n]*" summary "${help}")
string(SUBSTRING "${summary}" 0 1 first)
string(TOLOWER "${first}" first)
string(SUBSTRING "${summary}" 1 -1 rest)
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name "${NAME}")

file(WRITE ${OUT}.new ".TH ${title} 1 \"\" \"speklor ${VERSION}\" \"User Commands\"
.SH NAME
${name} \\- ${first}${rest}
.SH DESCRIPTION
.nf
${body}
.fi
.SH SEE ALSO
.BR speklor (1)
")
file(RENAME ${OUT}.new ${OUT})
# -n: no name or time stamp inside, so the same page gives the same bytes.
execute_process(COMMAND ${GZIP} -9 -n -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${OUT} failed: ${status}")
endif()
