# Readers of the outside layers: the firmware image header (in memory and as a file), the FTP
# reply reader and the ping layer's check of an echo reply.
tessary_fuzz_target(firmware_header
  SOURCES ${CMAKE_SOURCE_DIR}/platform/firmware/fuzz/header_fuzz.cpp
  LIBS tessary_firmware_internal
  SECONDS 20)
tessary_fuzz_target(ftp_reply
  SOURCES ${CMAKE_SOURCE_DIR}/platform/ftp/fuzz/reply_fuzz.cpp
  LIBS tessary_ftp_internal
  SECONDS 20)
# The check is internal to the echo exchange: the target compiles its source itself.
tessary_fuzz_target(ping_echo_reply
  SOURCES ${CMAKE_SOURCE_DIR}/platform/ping/fuzz/echo_reply_fuzz.cpp
  LIBS tessary_ipv4_text
  SECONDS 20)
target_include_directories(ping_echo_reply PRIVATE ${CMAKE_SOURCE_DIR}/platform/ping/src
                                                   ${CMAKE_SOURCE_DIR}/platform/ping/include)
