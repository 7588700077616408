# quillon_sanitized(TARGET): builds TARGET with AddressSanitizer and UBSan,
# stopping at the first finding, so that any read or write past a buffer
# or any undefined operation ends the test that meets it.
function(quillon_sanitized target)
  target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                           -fno-omit-frame-pointer)
  target_link_options(${target} PUBLIC -fsanitize=address,undefined)
endfunction()
