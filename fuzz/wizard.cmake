# The wizard's settings list reader on arbitrary bytes read as a .csv file.
tessary_fuzz_target(settings_list_read
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/wizard/settings_list_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/wizard/files/settings_list.cpp
  SECONDS 20)
target_include_directories(settings_list_read PRIVATE ${CMAKE_SOURCE_DIR}/wizard)

# The address-list reader on arbitrary bytes read as a .csv file.
tessary_fuzz_target(address_list_read
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/wizard/address_list_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/wizard/network/address_list_file.cpp
  SECONDS 20)
target_include_directories(address_list_read PRIVATE ${CMAKE_SOURCE_DIR}/wizard)
