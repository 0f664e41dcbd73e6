# Tarnwell against dnsmasq: bursts of 1000 BOOTREQUESTs between two network namespaces (root).
if(TARGET tarnwell_testbed)
  tessary_bench(tarnwell_bench
    SOURCES ${CMAKE_SOURCE_DIR}/bench/tarnwell_bench.cpp ${CMAKE_SOURCE_DIR}/bench/tarnwell_burst.cpp
    LIBS tarnwell tarnwell_testbed)
endif()
