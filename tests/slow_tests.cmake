# The host tests that wait out the program's real 10-second print deadline,
# which the binary offers no way to shorten: labelled slow, so that
# ctest -LE slow leaves them out of a quick run; ctest and make test run them.
# Read by ctest after the file of the discovered tests, which lists them (in
# none before the tests are built).
set(QUORVEN_SLOW_TESTS PrintingThroughCups.AFrozenSchedulerMeetsTheDeadlineThenPrintsOnce)
foreach(slow_test IN LISTS QUORVEN_SLOW_TESTS)
  list(FIND quorven_host_tests_TESTS "${slow_test}" found)
  if(NOT found EQUAL -1)
    set_tests_properties("${slow_test}" PROPERTIES LABELS slow)
  elseif(quorven_host_tests_TESTS)
    message(WARNING "${slow_test} is not among the host tests")
  endif()
endforeach()
