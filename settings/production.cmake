# Production values live outside the repository: point VORN_PRODUCTION_SETTINGS at a CMake file that
# sets every VORN_* value of the demo profile and the secrets below, or export them as environment
# variables of the same names. A file inside the source tree is refused, so that no real secret can
# end up committed.
set(VORN_TRUST_TEST_CA OFF)
foreach(name API_HOST SHARED_CLIENT_BASE_URL GAME_PAGE_URL COOKIE_DOMAIN PROBE_PAGE_URL REACHABILITY_HOST
    WECHAT_TOKEN_HOST WEIBO_REDIRECT_HOST RECEIPT_VERIFY_HOST CRASH_REPORT_ADDRESS
    AID WECHAT_APP_ID WECHAT_APP_SECRET QQ_APP_ID WEIBO_APP_KEY ANALYTICS_KEY SIGNING_KEY
    RSA_PRIVATE_KEY RSA_PUBLIC_KEY DEFAULT_TOKEN DEFAULT_SECRET)
  if(DEFINED ENV{VORN_${name}})
    set(VORN_${name} "$ENV{VORN_${name}}")
  endif()
endforeach()
if(VORN_PRODUCTION_SETTINGS)
  file(REAL_PATH "${VORN_PRODUCTION_SETTINGS}" production_file)
  file(REAL_PATH "${CMAKE_SOURCE_DIR}" source_dir)
  cmake_path(IS_PREFIX source_dir "${production_file}" NORMALIZE inside_source_tree)
  if(inside_source_tree)
    message(FATAL_ERROR "VORN_PRODUCTION_SETTINGS must name a file outside the repository")
  endif()
  include(${production_file})
endif()
