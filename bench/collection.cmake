# The window keeping a collection (bench/collection_bench.sh); only with the window.
if(TARGET bazi_ui)
  add_executable(collection_bench ${CMAKE_CURRENT_LIST_DIR}/collection_bench.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/window_driver.cpp)
  target_include_directories(collection_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(collection_bench PRIVATE bazi_ui bazi_db bazi_calc)
  add_dependencies(collection_bench tarnel bazi-db)
endif()
