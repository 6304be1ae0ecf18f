# The shensha of a chart through the calculator library: one shensha, every
# one one at a time, the first thirteen in one word and all in one table.
add_executable(shensha_bench ${CMAKE_CURRENT_LIST_DIR}/shensha_bench.cpp)
target_link_libraries(shensha_bench PRIVATE bazi_core bazi_calc benchmark::benchmark bench_panels)
add_dependencies(shensha_bench tarnel)
use_gbk_literals(shensha_bench)
