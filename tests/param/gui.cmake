# The parametric search form on the offscreen platform (Qt Test).
add_executable(test_param_form test_param_form.cpp)
set_target_properties(test_param_form PROPERTIES AUTOMOC ON)
target_link_libraries(test_param_form PRIVATE paramsearch fixtures Qt6::Test zezavo_common)
add_test(NAME test_param_form COMMAND test_param_form)
set_tests_properties(test_param_form PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
