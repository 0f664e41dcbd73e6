# Quillet's scanner and grammar on arbitrary bytes read as a configuration file.
tessary_fuzz_target(quillet_parse
  SOURCES ${CMAKE_SOURCE_DIR}/libraries/iniparser/fuzz/parse_fuzz.cpp
  LIBS quillet_core
  SECONDS 30)
