# Merrion's decoders and the card's reading of Get requests on arbitrary payloads.
tessary_fuzz_target(merrion_decode
  SOURCES ${CMAKE_SOURCE_DIR}/libraries/protocol/fuzz/decode_fuzz.cpp
  LIBS merrion_internal
  SECONDS 45)
