# The SDL platform itself: its sound on SDL's disk audio driver and its pads
# on a virtual display (tests/sdl), and the game playing sound with a corrupt
# music file beside it, and muted.
if(TARGET voq_sdl)
  set(VOQ_SDL_TEST_LIBRARIES voq_sdl voq_png voq_core GTest::gtest GTest::gtest_main)
  add_executable(voq_tests_sdl_audio ${CMAKE_CURRENT_SOURCE_DIR}/sdl/audio_test.cpp)
  target_link_libraries(voq_tests_sdl_audio PRIVATE ${VOQ_SDL_TEST_LIBRARIES})
  target_include_directories(voq_tests_sdl_audio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(voq_tests_sdl_audio TEST_PREFIX "sound." DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 LABELS sound)

  add_executable(voq_tests_sdl_pad ${CMAKE_CURRENT_SOURCE_DIR}/sdl/pad_test.cpp)
  target_link_libraries(voq_tests_sdl_pad PRIVATE ${VOQ_SDL_TEST_LIBRARIES})
  target_include_directories(voq_tests_sdl_pad PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()

if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME pad.sdl_gamepad
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/support/on_virtual_display.py
                     $<TARGET_FILE:voq_tests_sdl_pad>)
    set_tests_properties(pad.sdl_gamepad PROPERTIES TIMEOUT 120 LABELS window)
    foreach(case corrupt_first_stage_file corrupt_later_stage_file mute)
      add_test(NAME sound.game_${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/sdl/game_sound_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(sound.game_${case} PROPERTIES TIMEOUT 120 LABELS sound)
    endforeach()
  else()
    message(WARNING "python3 not found: the SDL platform's game tests are not registered")
  endif()
endif()
