# Production values live outside the repository: point VORN_PRODUCTION_SETTINGS at a CMake file that
# sets every VORN_* value of the demo profile and the secrets (scripts/make-settings.sh writes one
# with fresh keys), or export them as environment variables of the same names. A file inside the
# source tree is refused, so that no real secret can end up committed.
#
# VORN_TRUSTED_CA_FILE (optional): the absolute path of a PEM file of the certificate authority that
# signed the maker's servers' certificates, trusted instead of the system's store (a staging set-up
# with its own CA). Without it the system's store decides.
set(VORN_TRUST_TEST_CA OFF)
foreach(name ${VORN_SETTINGS_FROM_ENVIRONMENT})
  set(VORN_${name} "$ENV{VORN_${name}}")
endforeach()
if(VORN_PRODUCTION_SETTINGS)
  if(NOT EXISTS "${VORN_PRODUCTION_SETTINGS}")
    message(FATAL_ERROR "VORN_PRODUCTION_SETTINGS names no file")
  endif()
  file(REAL_PATH "${VORN_PRODUCTION_SETTINGS}" production_file)
  file(REAL_PATH "${CMAKE_SOURCE_DIR}" source_dir)
  cmake_path(IS_PREFIX source_dir "${production_file}" NORMALIZE inside_source_tree)
  if(inside_source_tree)
    message(FATAL_ERROR "VORN_PRODUCTION_SETTINGS must name a file outside the repository")
  endif()
  include(${production_file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${production_file})
endif()
