# Scenario tests of the built game, headless: command-line errors, replays and
# recordings, determinism of dumps and screenshots, a run that ends by itself,
# the pacing report and a long run of the built-in player
# (tests/harness/scenario_test.py). Plus the input-log parser's fuzz target.
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case help_version bad_options malformed_log determinism record_replay
                 quits_by_itself screenshot pacing_report long_autoplay)
      add_test(NAME scenario.${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/harness/scenario_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(scenario.${case} PROPERTIES TIMEOUT 300 LABELS scenario)
    endforeach()
  else()
    message(WARNING "python3 not found: the scenario tests are not registered")
  endif()
endif()

find_program(VOQ_CLANGXX clang++)
if(VOQ_CLANGXX)
  add_test(NAME fuzz.input_log
           COMMAND ${CMAKE_SOURCE_DIR}/tests/harness/run_input_log_fuzz.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/fuzz-input-log 20)
  set_tests_properties(fuzz.input_log PROPERTIES TIMEOUT 240)
endif()
