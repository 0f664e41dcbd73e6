# Merrion's frame reader (and the decoders behind it) on arbitrary bytes from the line.
tessary_fuzz_target(merrion_frames
  SOURCES ${CMAKE_SOURCE_DIR}/libraries/protocol/fuzz/frames_fuzz.cpp
  LIBS merrion_internal
  SECONDS 60)
