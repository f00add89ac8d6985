# Test code (the tests and the stand-in servers) is built for checking, not for speed or for
# stepping through: light optimisation, and line tables only, which are all a failure's backtrace or
# a sanitizer's report needs. Full debug information of optimised code costs most of a file's
# compile time (variable locations), so this halves the test code's share of a build.
function(vorn_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>
    $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
endfunction()

# A test program or library: googletest's header precompiled with the common ones, built as test code.
function(vorn_test_program target)
  vorn_precompiled_headers(${target} <gtest/gtest.h>)
  vorn_test_code(${target})
endfunction()
