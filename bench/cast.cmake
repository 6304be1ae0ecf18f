# Casting a million birth date-times: a timed command.
add_executable(cast_timed ${CMAKE_CURRENT_LIST_DIR}/cast_timed.cpp)
target_link_libraries(cast_timed PRIVATE bazi_calendar bazi_zones bench_arguments)
