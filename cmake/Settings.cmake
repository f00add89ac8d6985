# The compiled-in settings record, one library per profile: vorn_settings_test, vorn_settings_demo
# and, when its values are given from outside the repository, vorn_settings_production.
# Test and demo secrets are made once per build tree and never committed. No message here ever
# prints a value: a bad field is named with its form, never shown.
#
# The programs link the record of one profile, VORN_PROGRAM_SETTINGS: production when production
# values are given (-DVORN_PRODUCTION_SETTINGS=file or VORN_* environment variables), else demo.
# The tests always link the test profile. Nothing else depends on the profile, so switching it
# relinks the programs and rebuilds nothing else.
include(${CMAKE_CURRENT_LIST_DIR}/SettingsForm.cmake)

# The name of a program's CA file in its bundle (cmake/InstallLayout.cmake puts it there).
set(VORN_BUNDLE_CA_FILE_NAME trusted-ca.pem)

function(vorn_settings_library profile)
  set(dir ${CMAKE_BINARY_DIR}/settings)
  file(MAKE_DIRECTORY ${dir})
  file(CHMOD ${dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  include(${CMAKE_SOURCE_DIR}/settings/${profile}.cmake)
  if(NOT profile STREQUAL "production")
    # A secrets file left by an older build tree may not have today's form: make it again.
    set(secrets ${dir}/${profile}-secrets.cmake)
    if(EXISTS ${secrets})
      include(${secrets})
      vorn_settings_form_errors(bad)
    endif()
    if(NOT EXISTS ${secrets} OR bad)
      vorn_fresh_secrets(text ${dir})
      vorn_write_private_file(${secrets} "${text}")
      include(${secrets})
    endif()
  endif()
  vorn_settings_form_errors(bad)
  if(bad)
    list(JOIN bad "\n  " lines)
    message(FATAL_ERROR "settings profile ${profile}:\n  ${lines}")
  endif()
  # A profile may name one CA file that the client trusts instead of the system's store. A program
  # carries it in its bundle (VORN_BUNDLE_CA_FILE_NAME, found beside the program at run time); the
  # tests read the build tree's test CA in place.
  set(ca_source "")
  if(VORN_TRUST_TEST_CA)
    set(ca_source ${VORN_TEST_CA_CERT})
  elseif(NOT "${VORN_TRUSTED_CA_FILE}" STREQUAL "")
    set(ca_source ${VORN_TRUSTED_CA_FILE})
  endif()
  if(ca_source STREQUAL "")
    set(VORN_TRUSTED_CA_FILE "")
  elseif(profile STREQUAL "test")
    set(VORN_TRUSTED_CA_FILE ${ca_source})
  else()
    set(VORN_TRUSTED_CA_FILE ${VORN_BUNDLE_CA_FILE_NAME})
  endif()
  set(VORN_SETTINGS_${profile}_CA_SOURCE "${ca_source}" PARENT_SCOPE)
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

set(VORN_PRODUCTION_SETTINGS "" CACHE FILEPATH
  "CMake file of production settings, outside the repository; empty: the demo profile unless VORN_* variables are set")
# The fields given as VORN_* environment variables (settings/production.cmake reads them).
set(VORN_SETTINGS_FROM_ENVIRONMENT "")
foreach(name ${VORN_SETTINGS_FIELDS} TRUSTED_CA_FILE)
  if(DEFINED ENV{VORN_${name}})
    list(APPEND VORN_SETTINGS_FROM_ENVIRONMENT ${name})
  endif()
endforeach()

vorn_settings_library(test)
vorn_settings_library(demo)
if(VORN_PRODUCTION_SETTINGS OR VORN_SETTINGS_FROM_ENVIRONMENT)
  vorn_settings_library(production)
  set(VORN_PROGRAM_SETTINGS production)
  if(VORN_PRODUCTION_SETTINGS)
    set(origin "the file ${VORN_PRODUCTION_SETTINGS}")
  else()
    set(origin "VORN_* environment variables")
  endif()
else()
  set(VORN_PROGRAM_SETTINGS demo)
  set(origin "the loopback stand-in, settings/demo.cmake")
endif()
set(VORN_PROGRAM_CA_FILE "${VORN_SETTINGS_${VORN_PROGRAM_SETTINGS}_CA_SOURCE}")
message(STATUS "Settings profile of the programs: ${VORN_PROGRAM_SETTINGS} (${origin})")
