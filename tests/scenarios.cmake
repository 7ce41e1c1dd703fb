# Recorded games and the attract mode, played headless and held to their
# pinned checkpoints (tests/scenarios/*.json, checked by check_scenario.py).
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    file(GLOB VOQ_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.json)
    foreach(scenario ${VOQ_SCENARIOS})
      get_filename_component(name ${scenario} NAME_WE)
      add_test(NAME scenario.${name}
               COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/scenarios/check_scenario.py
                       --voq $<TARGET_FILE:voq> ${scenario})
      set_tests_properties(scenario.${name} PROPERTIES TIMEOUT 300 LABELS scenario)
    endforeach()
  else()
    message(WARNING "python3 not found: the recorded scenarios are not registered")
  endif()
endif()
