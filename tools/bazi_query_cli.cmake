add_executable(bazi-query-cli
  query_cli/main.cpp
  query_cli/cli_options.cpp
  query_cli/result_output.cpp
  query_cli/stats_output.cpp
  query_cli/stats_log_output.cpp
  query_cli/run_times.cpp)
target_link_libraries(bazi-query-cli PRIVATE bazi_core bazi_db bazi_calc bazi_tool_common
                      bazi_install_layout)
add_dependencies(bazi-query-cli tarnel)
