# Tarnwell against dnsmasq: bursts of 100, 1000 and 5000 BOOTREQUESTs between two network
# namespaces (root). dnsmasq gets Tarnwell's receive buffer through a preloaded library.
if(TARGET tarnwell_testbed)
  add_library(tessary_rcvbuf_preload MODULE ${CMAKE_SOURCE_DIR}/bench/rcvbuf_preload.c)
  target_link_libraries(tessary_rcvbuf_preload PRIVATE ${CMAKE_DL_LIBS})
  # Loaded into a program built without sanitizers, so it carries no sanitizer runtime.
  target_compile_options(tessary_rcvbuf_preload PRIVATE -fno-sanitize=all)
  target_link_options(tessary_rcvbuf_preload PRIVATE -fno-sanitize=all)
  tessary_bench(tarnwell_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/tarnwell_bench.cpp ${CMAKE_SOURCE_DIR}/bench/tarnwell_burst.cpp
    LIBS tarnwell tarnwell_testbed)
  target_compile_definitions(tarnwell_bench PRIVATE
    TESSARY_RCVBUF_PRELOAD="$<TARGET_FILE:tessary_rcvbuf_preload>")
  add_dependencies(tarnwell_bench tessary_rcvbuf_preload)
endif()
