# The installed game, staged below a temporary DESTDIR: the files it brings,
# the desktop entry and metainfo through their validators, the icons, the
# manual page, and the uninstall (tests/packaging/install_test.py).
if(TARGET voq)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME packaging.install
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.py
                     --build ${CMAKE_BINARY_DIR} --source ${CMAKE_SOURCE_DIR})
    set_tests_properties(packaging.install PROPERTIES TIMEOUT 120 LABELS packaging)
  else()
    message(WARNING "python3 not found: the install test is not registered")
  endif()
endif()
