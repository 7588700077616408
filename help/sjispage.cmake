# Writes one help source (UTF-8) as the help file holds it: in code page
# 932, the code of its language 0x411, with the character set named in the
# form the help viewers read.
#   cmake -DICONV=... -DIN=page.html -DOUT=build/page.html -P sjispage.cmake
file(READ ${IN} text)
string(REPLACE "<meta charset=\"UTF-8\">"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">" text "${text}")
if(IN MATCHES "\\.(html|hhc|hhk)$" AND NOT text MATCHES "charset=Shift_JIS")
  message(FATAL_ERROR "${IN}: no <meta charset=\"UTF-8\"> to name the page's code with")
endif()
file(WRITE ${OUT}.utf8 "${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 -o ${OUT} ${OUT}.utf8
                RESULT_VARIABLE failed ERROR_VARIABLE why)
file(REMOVE ${OUT}.utf8)
if(failed)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${IN}: a character that Shift_JIS (code page 932) does not hold: ${why}")
endif()
