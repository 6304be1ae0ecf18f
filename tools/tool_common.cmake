# What the command-line programs share: checking that their output was written.
add_library(bazi_tool_common STATIC common/output_check.cpp)
target_include_directories(bazi_tool_common PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/common)
