# Gorlan's real window: the time from starting the program to the welcome page shown (offscreen)
# and its resident memory at rest, beside the goals.
if(TARGET tessary_forms_qt AND TARGET tessary_wizard)
  include(${CMAKE_SOURCE_DIR}/wizard/media/media.cmake)
  tessary_bench(wizard_window_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/wizard_window.cpp
    LIBS tessary_wizard tessary_forms_qt)
  add_dependencies(wizard_window_bench merrion quillet tarnwell)
endif()
