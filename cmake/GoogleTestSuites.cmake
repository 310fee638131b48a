# Registers a GoogleTest binary with CTest as one test per test suite (run with
# --gtest_filter=Suite.*), so that the process start-up is paid once per suite rather than
# once per test. The suites are listed from the built binary after every build. PREFIX, when
# given, goes before each suite's name in CTest ("corvane." gives corvane.Suite). A suite of
# more than TESTS_PER_RUN tests is run in parts of that many; suites of fewer than
# MIN_TESTS_PER_RUN tests run together, a few in a row; COST is the expected time of one test
# relative to the other binaries' (1 when not given), so that the slow ones start first; SPLIT,
# "Suite=N,...", runs the suites named there in N parts each.
set(TOVIN_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/list_gtest_suites.cmake)

function(tovin_add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;TESTS_PER_RUN;MIN_TESTS_PER_RUN;COST;SPLIT" "")
  # One listing per configuration: a multi-config tree builds the program once for each, and
  # CTest reads the listing of the configuration it is asked to test (-C).
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_$<CONFIG>.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D WORKING_DIRECTORY=$<TARGET_FILE_DIR:${target}> -D SUITES_FILE=${suites_file}
            -D TEST_PREFIX=${arg_PREFIX} -D TESTS_PER_RUN=${arg_TESTS_PER_RUN}
            -D MIN_TESTS_PER_RUN=${arg_MIN_TESTS_PER_RUN} -D COST=${arg_COST} -D SPLIT=${arg_SPLIT}
            -P ${TOVIN_GTEST_SUITES_SCRIPT}
    BYPRODUCTS ${suites_file}
    VERBATIM)
  # A single-config tree is tested without -C: its one configuration is the build type.
  file(WRITE ${include_file}
       "set(config \"\${CTEST_CONFIGURATION_TYPE}\")\n"
       "if(config STREQUAL \"\")\n"
       "  set(config \"${CMAKE_BUILD_TYPE}\")\n"
       "endif()\n"
       "set(suites_file \"${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_\${config}.cmake\")\n"
       "if(EXISTS \"\${suites_file}\")\n"
       "  include(\"\${suites_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
