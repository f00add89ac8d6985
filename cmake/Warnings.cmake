# Warnings for the project's own code, applied per target with vorn_warnings(target). They are errors
# unless VORN_WARNINGS_AS_ERRORS is turned off, e.g. to try a newer compiler whose new warnings are
# not mended yet.
option(VORN_WARNINGS_AS_ERRORS "Treat compiler warnings in the project's own code as errors" ON)

function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${VORN_WARNINGS_AS_ERRORS}>:-Werror>
    -Wno-missing-field-initializers
    # GCC 12 reports std::string assignments as overlapping copies at -O2 (GCC bug 105651).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endfunction()
