# The chart index's build and queries through it over a million charts, beside
# sqlite3 printing the same table: bench/index_bench.sh.
add_executable(index_bench ${CMAKE_CURRENT_LIST_DIR}/index_timed.cpp)
target_link_libraries(index_bench PRIVATE bazi_db bazi_core bazi_calc bench_panels bench_arguments)
add_dependencies(index_bench tarnel)
use_gbk_literals(index_bench)
