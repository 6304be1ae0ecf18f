# Sorting a grid's view and writing the CSV export over a large table.
add_executable(table_order_bench ${CMAKE_CURRENT_LIST_DIR}/table_order_bench.cpp)
target_link_libraries(table_order_bench PRIVATE bazi_core benchmark::benchmark)
use_gbk_literals(table_order_bench)
