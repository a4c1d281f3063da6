# The time away as the built game plays it: a save made "two hours ago" through a preloaded clock.
if(EDGEFALL_TESTS AND TARGET edgefall AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_library(edgefall_clock_shift SHARED ${CMAKE_SOURCE_DIR}/tests/cli/clock_shift.cpp)
  target_link_libraries(edgefall_clock_shift PRIVATE ${CMAKE_DL_LIBS})
  add_test(NAME time_away COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/time_away.sh $<TARGET_FILE:edgefall>
                                  $<TARGET_FILE:edgefall_clock_shift>)
  set_tests_properties(time_away PROPERTIES SKIP_RETURN_CODE 77)
endif()
