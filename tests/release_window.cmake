# The game window through what players do to windows, under Xvfb: focus
# moving away and back with keys and buttons held, minimising and restoring,
# full screen and back in every scene, closing from every scene
# (tests/window/release_window_test.py).
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case focus minimise front_scenes ending_scenes lost_game close)
      add_test(NAME window.release_${case}
               COMMAND ${Python3_EXECUTABLE}
                       ${CMAKE_SOURCE_DIR}/tests/window/release_window_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(window.release_${case} PROPERTIES TIMEOUT 180 LABELS window)
    endforeach()
  else()
    message(WARNING "python3 not found: the release window tests are not registered")
  endif()
endif()
