# The database information and About dialogs, included by shell/CMakeLists.txt.

# The maker's web address behind the About dialog's link. Empty: the bundled help
# contents page, since the project has no public web site yet.
set(ZEZAVO_MAKER_URL "" CACHE STRING "Web address opened by the About dialog's maker link (empty: the help contents page)")

add_library(shelldialogs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/fInfo.cpp ${CMAKE_CURRENT_LIST_DIR}/fInfo.h
    ${CMAKE_CURRENT_LIST_DIR}/fAbout.cpp ${CMAKE_CURRENT_LIST_DIR}/fAbout.h
    ${CMAKE_CURRENT_LIST_DIR}/DialogParts.cpp ${CMAKE_CURRENT_LIST_DIR}/DialogParts.h)
set_target_properties(shelldialogs PROPERTIES AUTOMOC ON)
target_include_directories(shelldialogs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(shelldialogs PRIVATE ZEZAVO_MAKER_URL="${ZEZAVO_MAKER_URL}")
target_link_libraries(shelldialogs PUBLIC datapack zezavo_ui Qt6::Widgets PRIVATE query helpfiles zezavo_common)
