# The browser page in headless Chromium against the native program
# (tests/web/page_test.py). `make test` builds the page first (make web);
# without emscripten or Chromium the test reports itself skipped.
set(VOQ_WEB_PAGE ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "The built page the web test serves")
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME web.page
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/page_test.py
                     --page ${VOQ_WEB_PAGE} --voq $<TARGET_FILE:voq>
                     --logs ${CMAKE_SOURCE_DIR}/tests/scenarios)
    set_tests_properties(web.page PROPERTIES TIMEOUT 240 LABELS web SKIP_RETURN_CODE 77)
  else()
    message(WARNING "python3 not found: the browser page's test is not registered")
  endif()
endif()
