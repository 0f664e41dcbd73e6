# The search animation and the hidden key combination's sound, placed in the program's folder
# (its start directory under scripts/run) under the names the wizard opens there.
configure_file(${CMAKE_CURRENT_LIST_DIR}/searchcard.avi ${CMAKE_BINARY_DIR}/bin/searchcard.avi COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovrel.wav ${CMAKE_BINARY_DIR}/bin/tovrel.dll COPYONLY)
