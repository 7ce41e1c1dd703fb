# Gamepads through the SDL platform in one process (tests/sdl_pad): SDL's
# virtual joystick plays the pad on an Xvfb display.
if(TARGET voq_platform)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    file(GLOB VOQ_SDL_PAD_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl_pad/*.cpp)
    add_executable(voq_tests_sdl_pad ${VOQ_SDL_PAD_TEST_SOURCES})
    target_link_libraries(voq_tests_sdl_pad PRIVATE voq_platform voq_png voq_settings_file GTest::gtest GTest::gtest_main)
    target_include_directories(voq_tests_sdl_pad PRIVATE tests)
    add_test(NAME pad.sdl_gamepad
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/support/on_virtual_display.py
                     $<TARGET_FILE:voq_tests_sdl_pad>)
    set_tests_properties(pad.sdl_gamepad PROPERTIES TIMEOUT 120 LABELS window)
  else()
    message(WARNING "python3 not found: the gamepad test is not registered")
  endif()
endif()
