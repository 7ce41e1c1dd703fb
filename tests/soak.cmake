# A short soak of the built-in player: 30 000 headless frames, game after
# game, with the ranking file rewritten after each and resident memory
# watched (tests/soak/soak.py). `make soak` runs the long form.
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME soak.short
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/soak/soak.py
                     --voq $<TARGET_FILE:voq> --frames 30000 --min-games 1)
    set_tests_properties(soak.short PROPERTIES TIMEOUT 120 LABELS soak)
  else()
    message(WARNING "python3 not found: the soak test is not registered")
  endif()
endif()
