# The five questions of one comparison over a million charts, each beside
# sqlite3 printing the same table: bench/questions_bench.sh.
add_executable(questions_bench ${CMAKE_CURRENT_LIST_DIR}/questions_timed.cpp)
target_link_libraries(questions_bench PRIVATE bazi_db bazi_core bazi_calc bench_panels
                                              bench_arguments)
add_dependencies(questions_bench tarnel)
use_gbk_literals(questions_bench)
