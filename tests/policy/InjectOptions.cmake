# Included right after project() by the compiler-policy tests (CMAKE_PROJECT_INCLUDE):
# once every folder is read, gives the render core a target option or one of its
# sources an option of its own, as a careless edit could.
if(SPEKLOR_TEST_TARGET_OPTION)
  cmake_language(DEFER CALL set_property TARGET speklor_render APPEND PROPERTY
                 COMPILE_OPTIONS ${SPEKLOR_TEST_TARGET_OPTION})
endif()
if(SPEKLOR_TEST_SOURCE_OPTION)
  cmake_language(DEFER CALL set_property SOURCE ${CMAKE_SOURCE_DIR}/render/RenderFront.cpp
                 TARGET_DIRECTORY speklor_render APPEND PROPERTY COMPILE_OPTIONS ${SPEKLOR_TEST_SOURCE_OPTION})
endif()
