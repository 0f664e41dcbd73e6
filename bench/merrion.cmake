# Merrion: a full send and fetch of every record kind against the simulated card at 38400 baud.
# The card is built here too when the tests (which normally build it) are off: every source in its
# folder but the tests, so that a new file of the card needs no change here.
if(NOT TARGET simcard)
  file(GLOB simcard_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/simcard/*.cpp)
  list(FILTER simcard_sources EXCLUDE REGEX "_test\\.cpp$")
  add_executable(simcard ${simcard_sources})
  target_link_libraries(simcard PRIVATE merrion_internal)
endif()
tessary_bench(merrion_transfer_bench
  SOURCES ${CMAKE_SOURCE_DIR}/bench/merrion_transfer.cpp
  LIBS merrion_internal)
target_include_directories(merrion_transfer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/simcard)
add_dependencies(merrion_transfer_bench simcard)
