# The ranking file reader's fuzz target, run for a bounded time by ctest
# wherever clang++ (with libFuzzer) is installed.
find_program(VOQ_CLANGXX clang++)
if(VOQ_CLANGXX)
  add_test(NAME fuzz.ranking
           COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/fuzz-ranking 20 ranking_fuzz
                   --seed-program ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/ranking_seed.cpp
                   -- src/front/ranking_file.cpp)
  set_tests_properties(fuzz.ranking PROPERTIES TIMEOUT 240)
endif()

# The settings file's reader and writer, against inih as the game links it.
if(VOQ_CLANGXX)
  add_test(NAME fuzz.settings_file
           COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/fuzz-settings-file 20 settings_file_fuzz
                   --seed ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/settings_seed.ini --link -linih
                   -- src/settings/settings_text.cpp src/settings/settings.cpp
                   src/settings/setting_table.cpp src/files/quoted_field.cpp)
  set_tests_properties(fuzz.settings_file PROPERTIES TIMEOUT 240)
endif()
