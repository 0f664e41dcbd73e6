# Tarnwell: datagrams from the network through the request check, address text and reply builder.
tessary_fuzz_target(tarnwell_packet_fuzz
  SOURCES ${CMAKE_SOURCE_DIR}/libraries/bootp/fuzz/packet_fuzz.cpp
  LIBS tarnwell_packet
  SECONDS 20)
