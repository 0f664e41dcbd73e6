# Gorlan's transmission window: the express path and the full custom send, driven headless against
# the simulated card at 38400 baud, beside the protocol's floor. The wizard loads a measured copy
# of Merrion (its own objects plus two measuring hooks) from a folder of its own.
if(TARGET tessary_wizard AND TARGET merrion_obj AND TARGET simcard)
  add_library(merrion_measured SHARED ${CMAKE_SOURCE_DIR}/bench/merrion_measured.cpp)
  target_link_libraries(merrion_measured PRIVATE merrion_obj)
  target_link_options(merrion_measured PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/bench/merrion_measured.map)
  set_target_properties(merrion_measured PROPERTIES
    OUTPUT_NAME merrion
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/measured
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/bench/merrion_measured.map)
  tessary_bench(wizard_transmit_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/wizard_transmit.cpp
    LIBS tessary_wizard tessary_serial)
  target_include_directories(wizard_transmit_bench PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/simcard ${CMAKE_SOURCE_DIR}/libraries/protocol/src)
  add_dependencies(wizard_transmit_bench merrion_measured merrion quillet tarnwell simcard)
endif()
