# The compiled-in settings record, one library per profile: vorn_settings_test, vorn_settings_demo
# and, when its values are given from outside the repository, vorn_settings_production.
# Test and demo secrets are made once per build tree and never committed.

function(vorn_random_hex out digits)
  math(EXPR bytes "(${digits} + 1) / 2")
  execute_process(COMMAND openssl rand -hex ${bytes} OUTPUT_VARIABLE hex OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(SUBSTRING "${hex}" 0 ${digits} hex)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

function(vorn_random_digits out digits)
  string(RANDOM LENGTH 1 ALPHABET 123456789 first)
  math(EXPR rest "${digits} - 1")
  string(RANDOM LENGTH ${rest} ALPHABET 0123456789 tail)
  set(${out} "${first}${tail}" PARENT_SCOPE)
endfunction()

# Base64 body of a PEM file on one line.
function(vorn_pem_body out file)
  file(STRINGS ${file} lines)
  list(FILTER lines EXCLUDE REGEX "^-----")
  string(JOIN "" body ${lines})
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

function(vorn_make_secrets file)
  set(dir ${CMAKE_BINARY_DIR}/settings)
  execute_process(COMMAND openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out ${dir}/rsa.tmp
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND openssl pkey -in ${dir}/rsa.tmp -pubout -out ${dir}/rsa-pub.tmp
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  vorn_pem_body(private ${dir}/rsa.tmp)
  vorn_pem_body(public ${dir}/rsa-pub.tmp)
  file(REMOVE ${dir}/rsa.tmp ${dir}/rsa-pub.tmp)
  vorn_random_digits(aid 6)
  vorn_random_hex(wxid 16)
  vorn_random_hex(wxsecret 32)
  vorn_random_digits(qq 10)
  vorn_random_digits(weibo 9)
  vorn_random_hex(analytics 24)
  vorn_random_hex(signing 32)
  vorn_random_hex(token 25)
  vorn_random_hex(secret 27)
  file(WRITE ${file}.tmp
    "set(VORN_AID \"${aid}\")\nset(VORN_WECHAT_APP_ID \"wx${wxid}\")\n"
    "set(VORN_WECHAT_APP_SECRET \"${wxsecret}\")\nset(VORN_QQ_APP_ID \"${qq}\")\n"
    "set(VORN_WEIBO_APP_KEY \"${weibo}\")\nset(VORN_ANALYTICS_KEY \"${analytics}\")\n"
    "set(VORN_SIGNING_KEY \"${signing}\")\nset(VORN_RSA_PRIVATE_KEY \"${private}\")\n"
    "set(VORN_RSA_PUBLIC_KEY \"${public}\")\nset(VORN_DEFAULT_TOKEN \"${token}\")\n"
    "set(VORN_DEFAULT_SECRET \"${secret}\")\n")
  file(CHMOD ${file}.tmp PERMISSIONS OWNER_READ OWNER_WRITE)
  file(RENAME ${file}.tmp ${file})
endfunction()

function(vorn_settings_library profile)
  set(dir ${CMAKE_BINARY_DIR}/settings)
  file(MAKE_DIRECTORY ${dir})
  file(CHMOD ${dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  include(${CMAKE_SOURCE_DIR}/settings/${profile}.cmake)
  if(NOT profile STREQUAL "production")
    set(secrets ${dir}/${profile}-secrets.cmake)
    if(NOT EXISTS ${secrets})
      vorn_make_secrets(${secrets})
    endif()
    include(${secrets})
  endif()
  foreach(name API_HOST GAME_PAGE_URL COOKIE_DOMAIN SIGNING_KEY RSA_PRIVATE_KEY RSA_PUBLIC_KEY)
    if(NOT VORN_${name})
      message(STATUS "settings profile ${profile}: VORN_${name} is not set; the profile is not built")
      return()
    endif()
  endforeach()
  if(VORN_TRUST_TEST_CA)
    set(VORN_TRUSTED_CA_FILE ${VORN_TEST_CA_CERT})
  else()
    set(VORN_TRUSTED_CA_FILE "")
  endif()
  set(VORN_PROFILE ${profile})
  configure_file(${CMAKE_SOURCE_DIR}/settings/app_settings.cpp.in ${dir}/app_settings_${profile}.cpp @ONLY)
  file(CHMOD ${dir}/app_settings_${profile}.cpp PERMISSIONS OWNER_READ OWNER_WRITE)
  add_library(vorn_settings_${profile} STATIC ${dir}/app_settings_${profile}.cpp)
  target_include_directories(vorn_settings_${profile} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  vorn_warnings(vorn_settings_${profile})
  if(profile STREQUAL "demo")
    target_compile_definitions(vorn_settings_demo INTERFACE VORN_DEMO_HTTP_PORT=${VORN_DEMO_HTTP_PORT}
      VORN_DEMO_HTTPS_PORT=${VORN_DEMO_HTTPS_PORT})
  endif()
endfunction()

vorn_settings_library(test)
vorn_settings_library(demo)
if(VORN_PRODUCTION_SETTINGS OR DEFINED ENV{VORN_SIGNING_KEY})
  vorn_settings_library(production)
endif()
