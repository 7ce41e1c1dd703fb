# Gamepads through the SDL platform in one process (tests/sdl_pad): SDL's
# virtual joystick plays the pad on an Xvfb display.
if(TARGET voq_platform)
  find_program(VOQ_XVFB_RUN xvfb-run)
  if(VOQ_XVFB_RUN)
    file(GLOB VOQ_SDL_PAD_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl_pad/*.cpp)
    add_executable(voq_tests_sdl_pad ${VOQ_SDL_PAD_TEST_SOURCES})
    target_link_libraries(voq_tests_sdl_pad PRIVATE voq_platform GTest::gtest GTest::gtest_main)
    target_include_directories(voq_tests_sdl_pad PRIVATE tests)
    add_test(NAME pad.sdl_gamepad
             COMMAND ${VOQ_XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp"
                     $<TARGET_FILE:voq_tests_sdl_pad>)
    set_tests_properties(pad.sdl_gamepad PROPERTIES TIMEOUT 120 LABELS window
                         ENVIRONMENT "SDL_VIDEODRIVER=x11")
  else()
    message(WARNING "xvfb-run not found: the gamepad test is not registered")
  endif()
endif()
