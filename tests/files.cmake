# The player's files kept by the built game (tests/files/player_files_test.py):
# where they live, the ranking's carry-over, and outputs and ranking paths that
# are not the game's own to replace or remove.
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case data_folder carry_over outputs_on_devices outputs_that_cannot_be_made
                 outputs_without_a_display outputs_kept_until_frame_1 replay_inputs)
      add_test(NAME files.${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/files/player_files_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(files.${case} PROPERTIES TIMEOUT 120 LABELS files)
    endforeach()
  endif()
endif()
