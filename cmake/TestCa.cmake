# A test certificate authority and server certificates, made once per build tree.
set(VORN_TEST_CA_DIR ${CMAKE_BINARY_DIR}/testca)
if(NOT EXISTS ${VORN_TEST_CA_DIR}/untrusted-server.pem)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-test-ca.sh ${VORN_TEST_CA_DIR}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not make the test certificate authority")
  endif()
endif()
set(VORN_TEST_CA_CERT ${VORN_TEST_CA_DIR}/test-ca.pem)
set(VORN_TEST_SERVER_CERT ${VORN_TEST_CA_DIR}/test-server.pem)
set(VORN_TEST_SERVER_KEY ${VORN_TEST_CA_DIR}/test-server.key)
set(VORN_UNTRUSTED_SERVER_CERT ${VORN_TEST_CA_DIR}/untrusted-server.pem)
set(VORN_UNTRUSTED_SERVER_KEY ${VORN_TEST_CA_DIR}/untrusted-server.key)
