# The rows of group L over a million charts with events, beside sqlite3
# printing the same table and the ten-row chart query: bench/timing_rows_bench.sh.
add_executable(timing_rows_bench ${CMAKE_CURRENT_LIST_DIR}/timing_rows_timed.cpp)
target_link_libraries(timing_rows_bench PRIVATE bazi_db bazi_core bazi_calc bench_panels
                                                bench_arguments)
add_dependencies(timing_rows_bench tarnel)
use_gbk_literals(timing_rows_bench)
