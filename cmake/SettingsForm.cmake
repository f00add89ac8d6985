# The fields of the compiled-in settings record, their fixed forms, and how fresh values of those
# forms are made. Included by Settings.cmake and, in script mode, by MakeSettings.cmake. No message
# here ever prints a value: a bad field is named with the form it must have, never shown.

# Every field a settings profile sets, without the VORN_ prefix: where the client reaches the
# maker's and the services' servers (a profile's own), then the ids and keys (drawn fresh).
set(VORN_SETTINGS_ADDRESSES API_HOST SHARED_CLIENT_BASE_URL GAME_PAGE_URL COOKIE_DOMAIN PROBE_PAGE_URL
  REACHABILITY_HOST WECHAT_TOKEN_HOST WEIBO_REDIRECT_HOST RECEIPT_VERIFY_HOST CRASH_REPORT_ADDRESS)
set(VORN_SETTINGS_SECRETS AID WECHAT_APP_ID WECHAT_APP_SECRET QQ_APP_ID WEIBO_APP_KEY ANALYTICS_KEY
  SIGNING_KEY RSA_PRIVATE_KEY RSA_PUBLIC_KEY DEFAULT_TOKEN DEFAULT_SECRET)
set(VORN_SETTINGS_FIELDS ${VORN_SETTINGS_ADDRESSES} ${VORN_SETTINGS_SECRETS})

function(vorn_random_hex out digits)
  math(EXPR bytes "(${digits} + 1) / 2")
  execute_process(COMMAND openssl rand -hex ${bytes} OUTPUT_VARIABLE hex OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(SUBSTRING "${hex}" 0 ${digits} hex)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# CMake's string(RANDOM) is seeded from the clock; the digits come from openssl like the keys.
function(vorn_random_digits out digits)
  set(made "")
  string(LENGTH "${made}" length)
  while(length LESS digits)
    execute_process(COMMAND openssl rand -hex 16 OUTPUT_VARIABLE hex OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "[a-f]" "" decimal "${hex}")
    string(APPEND made "${decimal}")
    string(REGEX REPLACE "^0+" "" made "${made}")  # a leading zero would not survive as a number
    string(LENGTH "${made}" length)
  endwhile()
  string(SUBSTRING "${made}" 0 ${digits} made)
  set(${out} "${made}" PARENT_SCOPE)
endfunction()

# Base64 body of a PEM file on one line.
function(vorn_pem_body out file)
  file(STRINGS ${file} lines)
  list(FILTER lines EXCLUDE REGEX "^-----")
  string(JOIN "" body ${lines})
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

# A 1024-bit pair whose PKCS#8 text is 848 characters. The DER length moves by a byte or two with
# the leading bits of the key's numbers, which can make the Base64 text 844; such a key is drawn again.
function(vorn_make_rsa_pair private_out public_out dir)
  foreach(attempt RANGE 1 64)
    execute_process(COMMAND openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out ${dir}/rsa.tmp
      COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND openssl pkey -in ${dir}/rsa.tmp -pubout -out ${dir}/rsa-pub.tmp
      COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
    vorn_pem_body(private ${dir}/rsa.tmp)
    vorn_pem_body(public ${dir}/rsa-pub.tmp)
    file(REMOVE ${dir}/rsa.tmp ${dir}/rsa-pub.tmp)
    string(LENGTH "${private}" private_length)
    string(LENGTH "${public}" public_length)
    if(private_length EQUAL 848 AND public_length EQUAL 216)
      set(${private_out} "${private}" PARENT_SCOPE)
      set(${public_out} "${public}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "could not make an RSA key pair of the settings' form")
endfunction()

# The secret fields as set() lines of a CMake file: a fresh key pair, fresh ids and keys.
# `dir` is a private directory for the key files while they are made.
function(vorn_fresh_secrets out dir)
  vorn_make_rsa_pair(VORN_RSA_PRIVATE_KEY VORN_RSA_PUBLIC_KEY ${dir})
  vorn_random_digits(VORN_AID 6)
  vorn_random_hex(wxid 16)
  set(VORN_WECHAT_APP_ID "wx${wxid}")
  vorn_random_hex(VORN_WECHAT_APP_SECRET 32)
  vorn_random_digits(VORN_QQ_APP_ID 10)
  vorn_random_digits(VORN_WEIBO_APP_KEY 9)
  vorn_random_hex(VORN_ANALYTICS_KEY 24)
  vorn_random_hex(VORN_SIGNING_KEY 32)
  vorn_random_hex(VORN_DEFAULT_TOKEN 25)
  vorn_random_hex(VORN_DEFAULT_SECRET 27)
  vorn_settings_lines(text ${VORN_SETTINGS_SECRETS})
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The fields `ARGN` (names without the VORN_ prefix) as set() lines of a CMake file, in that order.
function(vorn_settings_lines out)
  set(text "")
  foreach(name ${ARGN})
    string(APPEND text "set(VORN_${name} \"${VORN_${name}}\")\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes `text` to `file` readable by its owner only; the file appears whole or not at all.
function(vorn_write_private_file file text)
  file(WRITE ${file}.tmp "")
  file(CHMOD ${file}.tmp PERMISSIONS OWNER_READ OWNER_WRITE)
  file(APPEND ${file}.tmp "${text}")
  file(RENAME ${file}.tmp ${file})
endfunction()

# Appends "VORN_<name> <what is wrong>" to the list `bad` unless VORN_<name> matches `regex` and,
# when `length` is not 0, has `length` characters. CMake regexes have no counted repetition, hence
# the separate length. `form` says in words what the value must be.
function(vorn_check_form name regex length form)
  set(value "${VORN_${name}}")
  if(value STREQUAL "")
    list(APPEND bad "VORN_${name} is missing: expected ${form}")
  else()
    string(LENGTH "${value}" actual)
    if(NOT value MATCHES "${regex}" OR (NOT length EQUAL 0 AND NOT actual EQUAL length))
      list(APPEND bad "VORN_${name} is not of its form: expected ${form}")
    endif()
  endif()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

# Sets `out` to one line per field whose value is missing or not of its fixed form.
function(vorn_settings_form_errors out)
  set(bad "")
  set(host "[A-Za-z0-9.-]+(:[0-9]+)?")
  set(host_form "a host name with an optional :port, e.g. api.example.com:8443")
  set(hex "^[0-9a-f]+$")
  set(digits "^[0-9]+$")
  set(base64 "^[A-Za-z0-9+/]+=*$")
  vorn_check_form(API_HOST "^${host}$" 0 "${host_form}")
  vorn_check_form(SHARED_CLIENT_BASE_URL "^http://${host}/Mobileapp/$" 0 "http://<host>/Mobileapp/")
  vorn_check_form(GAME_PAGE_URL "^http://${host}/server/tarnu-1\\.html$" 0 "http://<host>/server/tarnu-1.html")
  vorn_check_form(COOKIE_DOMAIN "^\\.[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$" 0
    "a domain with a leading dot, e.g. .example.com")
  vorn_check_form(PROBE_PAGE_URL "^https://${host}/mobcent/app/web/index\\.php$" 0
    "https://<host>/mobcent/app/web/index.php")
  vorn_check_form(REACHABILITY_HOST "^[A-Za-z0-9.-]+$" 0 "a host name without a port")
  vorn_check_form(WECHAT_TOKEN_HOST "^${host}$" 0 "${host_form}")
  vorn_check_form(WEIBO_REDIRECT_HOST "^${host}$" 0 "${host_form}")
  vorn_check_form(RECEIPT_VERIFY_HOST "^${host}$" 0 "${host_form}")
  vorn_check_form(CRASH_REPORT_ADDRESS "^[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+$" 0 "an e-mail address")
  vorn_check_form(AID "${digits}" 6 "6 decimal digits")
  vorn_check_form(WECHAT_APP_ID "^wx[0-9a-f]+$" 18 "wx followed by 16 lowercase hexadecimal digits")
  vorn_check_form(WECHAT_APP_SECRET "${hex}" 32 "32 lowercase hexadecimal digits")
  vorn_check_form(QQ_APP_ID "${digits}" 10 "10 decimal digits")
  vorn_check_form(WEIBO_APP_KEY "${digits}" 9 "9 decimal digits")
  vorn_check_form(ANALYTICS_KEY "${hex}" 24 "24 lowercase hexadecimal digits")
  vorn_check_form(SIGNING_KEY "${hex}" 32 "32 lowercase hexadecimal digits")
  vorn_check_form(RSA_PRIVATE_KEY "${base64}" 848
    "the Base64 of a PKCS#8 DER RSA private key with a 1024-bit modulus, one line of 848 characters")
  vorn_check_form(RSA_PUBLIC_KEY "${base64}" 216
    "the Base64 of the matching X.509 SubjectPublicKeyInfo DER, one line of 216 characters")
  vorn_check_form(DEFAULT_TOKEN "${hex}" 25 "25 lowercase hexadecimal digits")
  vorn_check_form(DEFAULT_SECRET "${hex}" 27 "27 lowercase hexadecimal digits")
  # The page's cookies are set for the cookie domain: the web, API and probe hosts must lie under it.
  foreach(name API_HOST GAME_PAGE_URL PROBE_PAGE_URL)
    if("${VORN_${name}}" STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "^[a-z]+://" "" under "${VORN_${name}}")
    string(REGEX REPLACE "[:/].*$" "" under "${under}")
    string(LENGTH "${under}" under_length)
    string(LENGTH "${VORN_COOKIE_DOMAIN}" domain_length)
    math(EXPR start "${under_length} - ${domain_length}")
    set(tail "")
    if(start GREATER 0)
      string(SUBSTRING "${under}" ${start} -1 tail)
    endif()
    if(NOT tail STREQUAL VORN_COOKIE_DOMAIN)
      list(APPEND bad "VORN_${name} is not of its form: expected its host under VORN_COOKIE_DOMAIN")
    endif()
  endforeach()
  # A CA to trust besides the system's is optional: a file of PEM certificates.
  if(NOT "${VORN_TRUSTED_CA_FILE}" STREQUAL "")
    set(ca_ok FALSE)
    if(IS_ABSOLUTE "${VORN_TRUSTED_CA_FILE}" AND EXISTS "${VORN_TRUSTED_CA_FILE}"
       AND NOT IS_DIRECTORY "${VORN_TRUSTED_CA_FILE}")
      file(STRINGS "${VORN_TRUSTED_CA_FILE}" begin REGEX "^-----BEGIN CERTIFICATE-----$" LIMIT_COUNT 1)
      if(begin)
        set(ca_ok TRUE)
      endif()
    endif()
    if(NOT ca_ok)
      list(APPEND bad "VORN_TRUSTED_CA_FILE is not of its form: expected the absolute path of a PEM certificate file")
    endif()
  endif()
  set(${out} "${bad}" PARENT_SCOPE)
endfunction()
