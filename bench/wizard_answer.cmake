# Gorlan's real window (offscreen) while the wizard waits for a card or a server: the longest time
# it does not answer a question posted every 50 ms, during serial sends to the simulated card and
# an FTP transfer to a dead address, beside the goal.
if(TARGET tessary_forms_qt AND TARGET tessary_wizard AND TARGET simcard)
  tessary_bench(wizard_answer_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/wizard_answer.cpp
    LIBS tessary_wizard tessary_forms_qt)
  target_include_directories(wizard_answer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/simcard)
  add_dependencies(wizard_answer_bench merrion quillet tarnwell simcard)
endif()
