# Pause and the volume keys in a real window under Xvfb, driven by xdotool
# (tests/window/pause_test.py).
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case pause driven volume layout click replay)
      add_test(NAME window.${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/window/pause_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(window.${case} PROPERTIES TIMEOUT 180 LABELS window)
    endforeach()
  endif()
endif()
