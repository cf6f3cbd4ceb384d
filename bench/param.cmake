# The parametric search benchmark, included by bench/CMakeLists.txt.
add_executable(param_bench param_bench.cpp)
target_link_libraries(param_bench PRIVATE fixtures query benchmark::benchmark)
