# The statistics of a large match set beside the ten-row query, one run.
add_executable(stats_bench ${CMAKE_CURRENT_LIST_DIR}/stats_bench.cpp)
target_link_libraries(stats_bench PRIVATE bazi_core bazi_calc bench_panels bench_arguments)
add_dependencies(stats_bench tarnel)
use_gbk_literals(stats_bench)
