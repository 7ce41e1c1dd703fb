# Scenario tests of the built game, headless: command-line errors, replays and
# recordings, determinism of dumps and screenshots, a run that ends by itself,
# the ranking messages in the player's language,
# the pacing report and a long run of the built-in player
# (tests/harness/scenario_test.py). Plus the input-log parser's fuzz target.
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case help_version bad_options malformed_log determinism record_replay
                 quits_by_itself ranking_messages screenshot pacing_report long_autoplay)
      add_test(NAME scenario.${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/harness/scenario_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(scenario.${case} PROPERTIES TIMEOUT 300 LABELS scenario)
    endforeach()
  else()
    message(WARNING "python3 not found: the scenario tests are not registered")
  endif()
endif()

# Its corpus starts from the replays kept beside the scenario test.
find_program(VOQ_CLANGXX clang++)
if(VOQ_CLANGXX)
  file(GLOB logs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/harness/*.log)
  set(VOQ_INPUT_LOG_SEEDS "")
  foreach(log ${logs})
    list(APPEND VOQ_INPUT_LOG_SEEDS --seed ${log})
  endforeach()
  add_test(NAME fuzz.input_log
           COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/fuzz-input-log 20 input_log_fuzz ${VOQ_INPUT_LOG_SEEDS}
                   -- src/replay/input_log.cpp src/replay/replay_header.cpp src/files/quoted_field.cpp
                   src/settings/command_line.cpp src/settings/setting_table.cpp
                   src/files/output_file.cpp src/loop/start_point.cpp
                   src/loop/input_handlers.cpp src/loop/sound_requests.cpp
                   src/loop/platform.cpp)
  set_tests_properties(fuzz.input_log PROPERTIES TIMEOUT 240)
endif()
