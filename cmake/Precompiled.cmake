# Precompiled headers: the standard and library headers nearly every file includes are parsed once
# per target instead of once per file.
option(VORN_PRECOMPILED_HEADERS "Precompile the common headers" ON)

function(vorn_precompiled_headers target)
  if(VORN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE <functional> <map> <memory> <optional> <string> <vector>
      <nlohmann/json.hpp> ${ARGN})
  endif()
endfunction()
