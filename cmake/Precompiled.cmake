# Precompiled headers: the standard and library headers nearly every file includes are parsed once
# per target instead of once per file, which is most of a clean build's time.
option(VORN_PRECOMPILED_HEADERS "Precompile the common headers" ON)

function(vorn_precompiled_headers target)
  if(VORN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE <functional> <map> <memory> <optional> <string> <vector>
      <nlohmann/json.hpp> ${ARGN})
  endif()
endfunction()

# Test code is built for checking, not for speed: light optimisation compiles it much faster.
function(vorn_test_program target)
  vorn_precompiled_headers(${target} <gtest/gtest.h>)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
endfunction()
