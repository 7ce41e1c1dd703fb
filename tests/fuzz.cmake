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
