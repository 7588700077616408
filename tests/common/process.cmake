# The command-line splitter and RunAndWait.
add_executable(runwait_helper ${CMAKE_CURRENT_LIST_DIR}/runwait_helper.cpp)

add_executable(process_tests ${CMAKE_CURRENT_LIST_DIR}/cmdline_test.cpp ${CMAKE_CURRENT_LIST_DIR}/runandwait_test.cpp)
target_link_libraries(process_tests PRIVATE common_qt common_core GTest::gtest)
add_dependencies(process_tests runwait_helper)
gtest_discover_tests(process_tests DISCOVERY_TIMEOUT 60)
