# Quillet's parse time from 128 KB to 8 MB beside inih reading the same files, copying its values and not.
find_package(PkgConfig REQUIRED)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
tessary_bench(quillet_parse_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/quillet_parse.cpp
  LIBS quillet quillet_core PkgConfig::INIH)
