# What the command-line programs share: checking that their output was written,
# and removing a temporary file when the program is interrupted.
add_library(bazi_tool_common STATIC common/output_check.cpp common/program_folder.cpp
                                     common/removal_on_signal.cpp)
target_include_directories(bazi_tool_common PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/common)
