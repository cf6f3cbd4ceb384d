# Installing the program, included by shell/CMakeLists.txt.
install(TARGETS zezavo RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/html DESTINATION share/zezavo/help)
