# The timing facts of a million records: a timed command.
add_executable(timing_timed ${CMAKE_CURRENT_LIST_DIR}/timing_timed.cpp)
target_link_libraries(timing_timed PRIVATE bazi_timing)
