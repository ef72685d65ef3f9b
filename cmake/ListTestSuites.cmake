# cmake -DPROGRAM=<GoogleTest program> -DOUTPUT=<file> -P ListTestSuites.cmake: writes the names of
# the program's test suites, one a line.
# Without the leak check: at the exit of a sanitized program it takes most of the listing's time,
# over a minute on a loaded machine, where the listing may take minutes: a listing cut short fails
# the build rather than leaving suites unregistered.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 600)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()
# Suites start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."), tests are
# indented below them.
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${line}")
  string(APPEND suites "${suite}\n")
endforeach()
file(WRITE ${OUTPUT} "${suites}")
