# kurvana_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [GUI])
# One GoogleTest executable registered with CTest test by test, or with
# KURVANA_TEST_EACH_CASE off as KURVANA_TEST_SHARDS shards of its cases.
#   QT  - the test needs Qt: its main() creates a QGuiApplication, offscreen
#         (tests/support/qt_test_main.cpp), so fonts and images work.
#   GUI - the test drives widgets: its main() creates a QApplication, and the
#         tests get the CTest label "gui".
# Without QT or GUI the plain gtest_main is used.
function(kurvana_add_test name)
  cmake_parse_arguments(ARG "QT;GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Test code is mostly tables and assertions: -O1 builds it about a third
  # faster than the release level and runs it hardly slower; the libraries
  # under test keep the release level.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  # With KURVANA_UNITY_BUILD the test files of one suite are compiled a few
  # to a unit, so that the headers of Qt and GoogleTest are read once per
  # unit instead of once per file. The files of a unit share one anonymous
  # namespace: two files of a suite cannot each define a helper of the same
  # name.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${KURVANA_UNITY_BUILD})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kurvana_test_main_gui)
    set(labels gui)
  elseif(ARG_QT)
    target_link_libraries(${name} PRIVATE kurvana_test_main_qt)
    set(labels unit)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    set(labels unit)
  endif()
  if(KURVANA_TEST_EACH_CASE)
    # Parameterised cases are named by their name generators; the values
    # themselves would put byte dumps and addresses into the test names.
    gtest_discover_tests(${name}
      NO_PRETTY_VALUES
      PROPERTIES LABELS "${labels}"
      DISCOVERY_TIMEOUT 60)
  else()
    # The suite in a few shards, each one process running its share of the
    # cases (GoogleTest's own sharding), so that the start of a process with
    # Qt and the sanitizers' run-time is paid a few times per suite rather
    # than once per case.
    foreach(index RANGE 1 ${KURVANA_TEST_SHARDS})
      math(EXPR shard "${index} - 1")
      add_test(NAME ${name}/shard-${index} COMMAND ${name})
      set_tests_properties(${name}/shard-${index} PROPERTIES
        LABELS "${labels}"
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${KURVANA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  endif()
endfunction()
