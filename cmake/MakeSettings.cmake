# Script mode: writes a fresh production settings file (scripts/make-settings.sh parses the
# arguments and passes on only what it was given). Hosts come from the caller, the defaults of the
# ones it leaves out from here; ids and keys are drawn here, the RSA pair of the checked lengths
# included. The file is checked against the settings' forms before it is kept.
#   cmake -DOUTPUT=file -DWORK_DIR=private-dir -DDOMAIN=example.com [-DHTTP_PORT=n] [-DHTTPS_PORT=n]
#         [-DWECHAT_HOST=h] [-DWEIBO_HOST=h] [-DRECEIPT_HOST=h] [-DREACHABILITY_HOST=h] [-DCA_FILE=f]
#         -P cmake/MakeSettings.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SettingsForm.cmake)

foreach(required OUTPUT WORK_DIR DOMAIN)
  if("${${required}}" STREQUAL "")
    message(FATAL_ERROR "make-settings: ${required} is missing")
  endif()
endforeach()
set(http "")
set(https "")
if(HTTP_PORT)
  set(http ":${HTTP_PORT}")
endif()
if(HTTPS_PORT)
  set(https ":${HTTPS_PORT}")
endif()
# An argument not given takes its default: the services' hosts are the loopback stand-in's, at the
# HTTPS port as given (a port of 0 too, which the maker's hosts above leave out); reachability is
# watched on the page's host.
set(service_port "")
if(NOT "${HTTPS_PORT}" STREQUAL "")
  set(service_port ":${HTTPS_PORT}")
endif()
macro(vorn_default name value)
  if("${${name}}" STREQUAL "")
    set(${name} "${value}")
  endif()
endmacro()
vorn_default(WECHAT_HOST "api.wechat.localhost${service_port}")
vorn_default(WEIBO_HOST "api.weibo.localhost${service_port}")
vorn_default(RECEIPT_HOST "sandbox.apple.localhost${service_port}")
vorn_default(REACHABILITY_HOST "www.${DOMAIN}")

set(VORN_API_HOST "api.${DOMAIN}${https}")
set(VORN_SHARED_CLIENT_BASE_URL "http://bbs.${DOMAIN}${http}/Mobileapp/")
set(VORN_GAME_PAGE_URL "http://www.${DOMAIN}${http}/server/tarnu-1.html")
set(VORN_COOKIE_DOMAIN ".${DOMAIN}")
set(VORN_PROBE_PAGE_URL "https://probe.${DOMAIN}${https}/mobcent/app/web/index.php")
set(VORN_REACHABILITY_HOST "${REACHABILITY_HOST}")
set(VORN_WECHAT_TOKEN_HOST "${WECHAT_HOST}")
set(VORN_WEIBO_REDIRECT_HOST "${WEIBO_HOST}")
set(VORN_RECEIPT_VERIFY_HOST "${RECEIPT_HOST}")
set(VORN_CRASH_REPORT_ADDRESS "crash@${DOMAIN}")
set(VORN_TRUSTED_CA_FILE "${CA_FILE}")
# The secrets are read into this scope the way a configure reads them, so that the whole file is
# checked before it is kept.
vorn_fresh_secrets(secrets ${WORK_DIR})
vorn_write_private_file(${WORK_DIR}/secrets.cmake "${secrets}")
include(${WORK_DIR}/secrets.cmake)
vorn_settings_form_errors(bad)
if(bad)
  list(JOIN bad "\n  " lines)
  message(FATAL_ERROR "make-settings: the arguments do not make valid settings:\n  ${lines}")
endif()

set(text "# Production settings of the client, made by scripts/make-settings.sh. Keep this file\n")
string(APPEND text "# private and outside the repository: it holds the signing key and the RSA private key.\n")
vorn_settings_lines(addresses ${VORN_SETTINGS_ADDRESSES})
string(APPEND text "${addresses}")
if(NOT "${CA_FILE}" STREQUAL "")
  string(APPEND text "set(VORN_TRUSTED_CA_FILE \"${CA_FILE}\")\n")
endif()
string(APPEND text "${secrets}")
vorn_write_private_file(${OUTPUT} "${text}")
