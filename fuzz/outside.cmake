# Readers of the outside layers: the firmware image header and the FTP reply reader.
tessary_fuzz_target(firmware_header
  SOURCES ${CMAKE_SOURCE_DIR}/platform/firmware/fuzz/header_fuzz.cpp
  LIBS tessary_firmware_internal
  SECONDS 20)
tessary_fuzz_target(ftp_reply
  SOURCES ${CMAKE_SOURCE_DIR}/platform/ftp/fuzz/reply_fuzz.cpp
  LIBS tessary_ftp_internal
  SECONDS 20)
