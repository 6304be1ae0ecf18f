# The benchmark helpers' command lines, run as programs (when they are built).
if(BAZI_BUILD_BENCH)
  add_executable(bench_command_line_tests ${CMAKE_CURRENT_LIST_DIR}/bench_command_lines_test.cpp)
  target_link_libraries(bench_command_line_tests PRIVATE bazi_db bazi_core GTest::gtest_main)
  target_include_directories(bench_command_line_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/db
    ${CMAKE_CURRENT_LIST_DIR})
  target_compile_definitions(bench_command_line_tests PRIVATE
    BAZI_DB_PROGRAM="$<TARGET_FILE:bazi-db>"
    BAZI_LOAD_MAKE_DATABASE="$<TARGET_FILE:load_make_database>"
    BAZI_LOAD_BENCH="$<TARGET_FILE:load_bench>"
    BAZI_INDEX_BENCH="$<TARGET_FILE:index_bench>"
    BAZI_CAST_TIMED="$<TARGET_FILE:cast_timed>"
    BAZI_QUERY_BENCH="$<TARGET_FILE:query_bench>"
    BAZI_STATS_BENCH="$<TARGET_FILE:stats_bench>"
    BAZI_BASELINE_BENCH="$<TARGET_FILE:baseline_bench>")
  add_dependencies(bench_command_line_tests load_make_database load_bench index_bench cast_timed
    query_bench stats_bench baseline_bench)
  gtest_discover_tests(bench_command_line_tests DISCOVERY_TIMEOUT 60)
endif()
