# The sound layer on SDL's disk audio driver (tests/sdl_audio), and the game
# itself playing sound with a corrupt music file beside it, and muted.
if(TARGET voq_platform)
  file(GLOB VOQ_SDL_AUDIO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl_audio/*.cpp)
  add_executable(voq_tests_sdl_audio ${VOQ_SDL_AUDIO_TEST_SOURCES})
  target_link_libraries(voq_tests_sdl_audio PRIVATE voq_platform voq_png voq_settings_file GTest::gtest GTest::gtest_main)
  target_include_directories(voq_tests_sdl_audio PRIVATE tests)
  gtest_discover_tests(voq_tests_sdl_audio TEST_PREFIX "sound." DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 LABELS sound)
endif()

if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    foreach(case corrupt_first_stage_file corrupt_later_stage_file mute)
      add_test(NAME sound.game_${case}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/sdl_audio/game_sound_test.py
                       --voq $<TARGET_FILE:voq> --case ${case})
      set_tests_properties(sound.game_${case} PROPERTIES TIMEOUT 120 LABELS sound)
    endforeach()
  endif()
endif()
