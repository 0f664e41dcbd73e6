# Gorlan: opening a large configuration file through the wizard (defaults file, then the chosen
# file onto the pages) beside Quillet's parse of the same two files alone.
tessary_bench(wizard_open_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/wizard_open.cpp
  LIBS tessary_wizard)
add_dependencies(wizard_open_bench merrion quillet tarnwell)
