# The game in a real window on a virtual X display: Xvfb with a window
# manager, driven through xdotool like a player (tests/window/window_test.py).
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    set(VOQ_WINDOW_TEST ${CMAKE_SOURCE_DIR}/tests/window/window_test.py)
    # On a 1280x1024 screen the largest scale that fits is 2.
    add_test(NAME window.default_scale
             COMMAND ${Python3_EXECUTABLE} ${VOQ_WINDOW_TEST} --voq $<TARGET_FILE:voq>
                     --expect-scale 2)
    add_test(NAME window.scale1
             COMMAND ${Python3_EXECUTABLE} ${VOQ_WINDOW_TEST} --voq $<TARGET_FILE:voq> --scale 1)
    add_test(NAME window.fullscreen_start
             COMMAND ${Python3_EXECUTABLE} ${VOQ_WINDOW_TEST} --voq $<TARGET_FILE:voq>
                     --fullscreen)
    add_test(NAME window.replay_ignores_pointer
             COMMAND ${Python3_EXECUTABLE} ${VOQ_WINDOW_TEST} --voq $<TARGET_FILE:voq> --replayed)
    add_test(NAME window.no_display
             COMMAND ${Python3_EXECUTABLE} ${VOQ_WINDOW_TEST} --voq $<TARGET_FILE:voq> --no-display)
    set_tests_properties(window.default_scale window.scale1 window.fullscreen_start
                         window.replay_ignores_pointer window.no_display
                         PROPERTIES TIMEOUT 180 LABELS window)
    # The picture the window shows, read back from the X server, against the
    # screenshot of the same frame scaled (tests/window/window_picture_test.py).
    foreach(case scale1 scale2 scale3 gpu_scale2 fullscreen fullscreen_4k scale_too_large resized fill_resized
                 gpu_fill fill_fullscreen)
      add_test(NAME window.picture_${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/window/window_picture_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(window.picture_${case} PROPERTIES TIMEOUT 180 LABELS window)
    endforeach()
  else()
    message(WARNING "python3 not found: the real-window tests are not registered")
  endif()
endif()
