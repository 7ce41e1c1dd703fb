# The layer stack of src/README.md: the real tree held to it, and the check
# itself on small trees of its own (tests/layers/check_layers_test.py).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME layers.stack
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py
                   --root ${CMAKE_SOURCE_DIR})
  add_test(NAME layers.check
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_test.py)
  set_tests_properties(layers.stack layers.check PROPERTIES TIMEOUT 60 LABELS layers)
else()
  message(WARNING "python3 not found: the layer check is not registered")
endif()
