# The tube display's window-free rules (row orders, column widths, centring), shared by
# the tube browser and zezavo-cli, which must not need Qt.
add_library(viewrules STATIC ${CMAKE_CURRENT_LIST_DIR}/ViewRules.cpp ${CMAKE_CURRENT_LIST_DIR}/ViewRules.h)
target_include_directories(viewrules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(viewrules PUBLIC datapack PRIVATE zezavo_common)
