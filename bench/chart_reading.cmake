# What opening a chart's view and preparing the rows of an indexed query cost:
# the pillar shapes asked of the calculator, and one chart read through them
# or by decomposition.
add_executable(chart_reading_bench ${CMAKE_CURRENT_LIST_DIR}/chart_reading_bench.cpp)
target_link_libraries(chart_reading_bench PRIVATE bazi_core bazi_calc benchmark::benchmark
                      bench_panels)
add_dependencies(chart_reading_bench tarnel)
use_gbk_literals(chart_reading_bench)
