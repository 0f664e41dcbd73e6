# Upload speed of the FTP client against libcurl in-process on the loopback server of the tests.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CURL QUIET IMPORTED_TARGET libcurl)
if(NOT CURL_FOUND)
  message(WARNING "libcurl not found (libcurl4-openssl-dev): the FTP benchmark is left out")
  return()
endif()
tessary_bench(outside_ftp_upload
  SOURCES ${CMAKE_SOURCE_DIR}/bench/outside_ftp_upload.cpp
          ${CMAKE_SOURCE_DIR}/platform/ftp/tests/peers.cpp
  LIBS tessary_ftp PkgConfig::CURL)
target_include_directories(outside_ftp_upload PRIVATE ${CMAKE_SOURCE_DIR}/platform/ftp/tests)
target_compile_definitions(outside_ftp_upload PRIVATE
  TESSARY_FTP_SERVER="${CMAKE_SOURCE_DIR}/platform/ftp/tests/ftp_server.py")
