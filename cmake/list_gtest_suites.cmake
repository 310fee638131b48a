# Run by tovin_add_gtest_suites after a build: writes into SUITES_FILE one add_test() per test
# suite of TEST_EXECUTABLE, each named TEST_PREFIX and the suite. A suite of more than
# TESTS_PER_RUN tests (when given) is run in parts of at most that many, named Suite[i/n], so
# that a suite of slow tests does not hold up the end of a parallel run. Suites of fewer than
# MIN_TESTS_PER_RUN tests (when given) run together, as many in a row as make up that many
# tests, in a run named Suite1+Suite2+...: each run starts the program afresh, and under the
# sanitizers that costs more than most suites' tests. Each run gets COST times its number of
# tests as its COST, which CTest uses to start the longest runs first when it has no timings
# of its own yet. SPLIT (when given), "Suite=N,...", runs each suite named there in N parts
# whatever its count: a few slow tests that would otherwise end a parallel run alone.
execute_process(
  COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${listing}")
endif()
if(NOT COST)
  set(COST 1)
endif()

# The suites in order, and the tests of each.
set(suites "")
set(suite "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with ".", perhaps followed by a "# TypeParam" note;
  # test lines are indented and may end with a "# GetParam()" note.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    else()
      list(APPEND suites "${suite}")
      set(tests_of_${suite} "")
    endif()
  elseif(NOT suite STREQUAL "" AND line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND tests_of_${suite} "${test}")
    endif()
  endif()
endforeach()

set(content "")
# One add_test() named $1 that runs the tests matched by the filter $2, $3 of them.
macro(add_run run_name run_filter run_count)
  math(EXPR run_cost "${COST} * ${run_count}")
  string(APPEND content
         "add_test([=[${run_name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${run_filter}]=])\n"
         "set_tests_properties([=[${run_name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=] COST ${run_cost})\n")
endmacro()

# The small suites waiting to run together.
set(joined_name "")
set(joined_filter "")
set(joined_count 0)
macro(add_joined_run)
  if(joined_count GREATER 0)
    add_run("${TEST_PREFIX}${joined_name}" "${joined_filter}" ${joined_count})
  endif()
  set(joined_name "")
  set(joined_filter "")
  set(joined_count 0)
endmacro()

foreach(suite IN LISTS suites)
  list(LENGTH tests_of_${suite} count)
  if(count EQUAL 0)
    continue()
  endif()
  set(parts 0)
  if(SPLIT MATCHES "(^|,)${suite}=([0-9]+)(,|$)")
    set(parts ${CMAKE_MATCH_2})
    if(parts GREATER count)
      set(parts ${count})
    endif()
  elseif(TESTS_PER_RUN AND count GREATER TESTS_PER_RUN)
    math(EXPR parts "(${count} + ${TESTS_PER_RUN} - 1) / ${TESTS_PER_RUN}")
  endif()
  if(parts LESS_EQUAL 1 AND MIN_TESTS_PER_RUN AND count LESS MIN_TESTS_PER_RUN)
    if(joined_count GREATER 0)
      string(APPEND joined_name "+")
      string(APPEND joined_filter ":")
    endif()
    string(APPEND joined_name "${suite}")
    string(APPEND joined_filter "${suite}.*")
    math(EXPR joined_count "${joined_count} + ${count}")
    if(NOT joined_count LESS MIN_TESTS_PER_RUN)
      add_joined_run()
    endif()
    continue()
  endif()
  if(parts LESS_EQUAL 1)
    add_run("${TEST_PREFIX}${suite}" "${suite}.*" ${count})
    continue()
  endif()
  # Parts of about equal size.
  math(EXPR per_part "(${count} + ${parts} - 1) / ${parts}")
  set(part 1)
  set(filter "")
  set(in_part 0)
  foreach(test IN LISTS tests_of_${suite})
    if(NOT filter STREQUAL "")
      string(APPEND filter ":")
    endif()
    string(APPEND filter "${suite}.${test}")
    math(EXPR in_part "${in_part} + 1")
    if(in_part EQUAL per_part)
      add_run("${TEST_PREFIX}${suite}[${part}/${parts}]" "${filter}" ${in_part})
      math(EXPR part "${part} + 1")
      set(filter "")
      set(in_part 0)
    endif()
  endforeach()
  if(in_part GREATER 0)
    add_run("${TEST_PREFIX}${suite}[${part}/${parts}]" "${filter}" ${in_part})
  endif()
endforeach()
add_joined_run()
file(WRITE ${SUITES_FILE} "${content}")
