# The statistics' baselines, the calendar's expectation over a century and
# two hundred shuffled control groups, beside sqlite3 printing a million
# charts: bench/baseline_bench.sh.
add_executable(baseline_bench ${CMAKE_CURRENT_LIST_DIR}/baseline_bench.cpp)
target_link_libraries(baseline_bench PRIVATE bazi_core bazi_calc bench_arguments)
add_dependencies(baseline_bench tarnel)
use_gbk_literals(baseline_bench)
