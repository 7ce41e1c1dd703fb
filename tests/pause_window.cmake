# Pause, the volume keys and the menu in a real window under Xvfb, driven by
# xdotool (tests/window/pause_test.py, menu_test.py).
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case pause driven volume layout click replay kept_game replays_list)
      add_test(NAME window.${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/window/pause_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(window.${case} PROPERTIES TIMEOUT 180 LABELS window)
    endforeach()
    # The window's menu: opening it holds the run, options kept, quitting
    # (tests/window/menu_test.py).
    foreach(case menu options quit driven notes)
      add_test(NAME window.menu_${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/window/menu_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(window.menu_${case} PROPERTIES TIMEOUT 180 LABELS window)
    endforeach()
  endif()
endif()
