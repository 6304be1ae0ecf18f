# bazi-db: CSV import and export of chart databases, their record count, their
# recovery after a program stopped writing them, charts and luck pillars cast
# from births, and the birthplaces to cast for.
add_executable(bazi-db
  bazi_db/main.cpp
  bazi_db/atomic_output.cpp
  bazi_db/csv_file.cpp
  bazi_db/export_command.cpp
  bazi_db/import_command.cpp
  bazi_db/recover_command.cpp
  bazi_db/command_words.cpp
  bazi_db/cast_options.cpp
  bazi_db/cast_command.cpp
  bazi_db/luck_command.cpp
  bazi_db/check_command.cpp
  bazi_db/places_command.cpp)
target_link_libraries(bazi-db PRIVATE bazi_db bazi_core bazi_calendar bazi_timing bazi_places
                      bazi_zones bazi_tool_common bazi_install_layout)
# bazi-db cast --place finds the places of China beside it.
add_dependencies(bazi-db bazi_place_data)
