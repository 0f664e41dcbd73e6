# Gorlan's real window (offscreen) while the wizard waits for a card or a server: the longest time
# it does not answer a question posted every 50 ms, beside the goal, on six roads: express serial
# sends to a healthy simulated card and to one that goes silent, the read of the local card, an FTP
# transfer to a dead address, one to a list (live card, dead address, a card that answers late) and
# the BOOTP answer to a scapy card (the network roads need root, for their namespaces).
if(TARGET tessary_forms_qt AND TARGET tessary_wizard AND TARGET simcard)
  tessary_bench(wizard_answer_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/wizard_answer.cpp
    LIBS tessary_wizard tessary_forms_qt)
  target_include_directories(wizard_answer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/simcard
                             ${CMAKE_SOURCE_DIR}/libraries/bootp/tests)
  target_compile_definitions(wizard_answer_bench PRIVATE TESSARY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(wizard_answer_bench merrion quillet tarnwell simcard)
endif()
