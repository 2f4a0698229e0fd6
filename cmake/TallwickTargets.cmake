# Helpers that declare the dependency graph: one call per folder library, one per test.

# tallwick_add_library(<name> SOURCES ... [DEPENDS ...] [PCH ...])
# Declares the library target tallwick_<name> for src/<name>.
function(tallwick_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PCH" ${ARGN})
  set(target tallwick_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(ARG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# tallwick_add_test(<name> LABEL <folder> SOURCES ... [DEPENDS ...] [ENVIRONMENT ...] [WIDGETS])
# One GoogleTest executable registered with CTest under the folder's label.
function(tallwick_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "LABEL;TIMEOUT" "SOURCES;DEPENDS;ENVIRONMENT" ${ARGN})
  if(ARG_WIDGETS)
    # A widget application instead of a core one; the file only registers a factory.
    list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/WidgetApplication.cpp)
    list(APPEND ARG_DEPENDS Qt6::Widgets)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock tallwick_testsupport)
  # Test programs compile much faster with light optimisation and run just as well.
  target_compile_options(${name} PRIVATE -O1)
  target_precompile_headers(${name} REUSE_FROM tallwick_testsupport)
  set(env ${ARG_ENVIRONMENT})
  if(ARG_WIDGETS)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${env}")
endfunction()
