# Two computers saving to one cloud account in turn, once on each real WebDAV server the tests know
# (skipped where the server is not installed).
if(TARGET edgefall AND EXISTS ${CMAKE_SOURCE_DIR}/tests/cli/cloud_two_computers.sh)
  foreach(server apache rclone)
    add_test(NAME cloud_two_computers_${server}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/cloud_two_computers.sh $<TARGET_FILE:edgefall> ${server})
    set_tests_properties(cloud_two_computers_${server} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
endif()
