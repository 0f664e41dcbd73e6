# Quillet's parse time for large files, with the inih library reading the same file as reference.
find_package(PkgConfig REQUIRED)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
tessary_bench(quillet_parse_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/quillet_parse.cpp
  LIBS quillet quillet_core PkgConfig::INIH)
