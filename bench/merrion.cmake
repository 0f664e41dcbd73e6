# Merrion: a full send and fetch of every record kind against the simulated card at 38400 baud.
# The card is built here too when the tests (which normally build it) are off.
if(NOT TARGET simcard)
  add_executable(simcard ${CMAKE_SOURCE_DIR}/tests/simcard/main.cpp ${CMAKE_SOURCE_DIR}/tests/simcard/card.cpp
                         ${CMAKE_SOURCE_DIR}/tests/simcard/merrion_store.cpp)
  target_link_libraries(simcard PRIVATE merrion_internal)
endif()
tessary_bench(merrion_transfer_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/merrion_transfer.cpp
  LIBS merrion_internal)
target_include_directories(merrion_transfer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/simcard)
add_dependencies(merrion_transfer_bench simcard)
