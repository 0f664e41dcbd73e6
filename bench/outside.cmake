# Upload speed of the FTP client against curl on the loopback server of the tests.
tessary_bench(outside_ftp_upload
  SOURCES ${CMAKE_SOURCE_DIR}/bench/outside_ftp_upload.cpp
          ${CMAKE_SOURCE_DIR}/platform/ftp/tests/peers.cpp
  LIBS tessary_ftp)
target_include_directories(outside_ftp_upload PRIVATE ${CMAKE_SOURCE_DIR}/platform/ftp/tests)
target_compile_definitions(outside_ftp_upload PRIVATE
  TESSARY_FTP_SERVER="${CMAKE_SOURCE_DIR}/platform/ftp/tests/ftp_server.py")
