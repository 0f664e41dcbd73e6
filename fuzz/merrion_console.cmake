# Merrion's console dialogue (prompt reads, recovery, revival, the login's acknowledgement) on
# arbitrary answers from the card.
tessary_fuzz_target(merrion_console
  SOURCES ${CMAKE_SOURCE_DIR}/libraries/protocol/fuzz/console_fuzz.cpp
  LIBS merrion_internal
  SECONDS 30)
