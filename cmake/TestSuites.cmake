# veltaro_add_gtest_suite(NAME <executable> SOURCES <file>...
#                         [LIBRARIES <target>...] LABEL <label>
#                         [RESOURCE_LOCK <resource>] [TIMEOUT <seconds>])
# A GoogleTest executable whose tests ctest discovers one by one, on the offscreen Qt
# platform, with the suite's label (platform, kronel, veltaro, reliability, install or
# sound; select with ctest -L). One label only: the discovered tests' properties pass
# through a generated script that splits lists. Tests that share something of the
# machine name it as RESOURCE_LOCK, so that a parallel ctest runs them one at a time.
include(GoogleTest)

function(veltaro_add_gtest_suite)
  cmake_parse_arguments(PARSE_ARGV 0 SUITE "" "NAME;LABEL;RESOURCE_LOCK;TIMEOUT"
                        "SOURCES;LIBRARIES")
  if(NOT SUITE_NAME OR NOT SUITE_SOURCES OR NOT SUITE_LABEL)
    message(FATAL_ERROR "veltaro_add_gtest_suite needs NAME, SOURCES and LABEL")
  endif()
  add_executable(${SUITE_NAME} ${SUITE_SOURCES})
  target_link_libraries(${SUITE_NAME} PRIVATE ${SUITE_LIBRARIES} GTest::gtest)

  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${SUITE_LABEL})
  if(SUITE_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${SUITE_RESOURCE_LOCK})
  endif()
  if(SUITE_TIMEOUT)
    list(APPEND properties TIMEOUT ${SUITE_TIMEOUT})
  endif()
  gtest_discover_tests(${SUITE_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# veltaro_end_to_end: a script that drives the real program under an Xvfb of its own
# (-displayfd picks a free display), with a pseudo-terminal as COM1; exit 77 skips it.
# veltaro_end_to_end(<name> SCRIPT <script> TIMEOUT <seconds> [RESOURCE_LOCK <resource>]
#                    [ARGUMENTS <argument>...])
function(veltaro_end_to_end name)
  cmake_parse_arguments(PARSE_ARGV 1 E2E "" "SCRIPT;TIMEOUT;RESOURCE_LOCK" "ARGUMENTS")
  add_test(NAME ${name}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/${E2E_SCRIPT} $<TARGET_FILE:veltaro>
                   ${E2E_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${E2E_TIMEOUT}
                                          LABELS "veltaro;end-to-end")
  if(E2E_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${E2E_RESOURCE_LOCK})
  endif()
endfunction()
