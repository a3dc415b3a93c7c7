# Read by ctest after the tests are listed: the kill tests time their kills by a whole run, so
# they should not share the machine with each other.
if(hardening_nothing_lost_tests_TESTS)
  set_tests_properties(${hardening_nothing_lost_tests_TESTS} PROPERTIES RESOURCE_LOCK hardening_kill)
endif()
