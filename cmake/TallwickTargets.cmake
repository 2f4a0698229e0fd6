# Helpers that declare the dependency graph: one call per folder library, one per test.

set(TALLWICK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# tallwick_add_library(<name> SOURCES ... [DEPENDS ...] [PCH ...])
# Declares the library target tallwick_<name> for src/<name>.
function(tallwick_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PCH" ${ARGN})
  set(target tallwick_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(ARG_PCH)
    tallwick_precompile(${target} ${ARG_PCH})
  endif()
endfunction()

# Two precompiled headers serve nearly every library: one of the core types for the logic libraries
# and one with the widget classes for the views. Each costs a large compile and a large file; one per
# library made them the most expensive part of a full build.
set(TALLWICK_CORE_PCH <QString> <QStringList> <QList> <QHash> <QVariant> <QObject> <QUuid> <QByteArray>
  <memory> <optional> <functional> <vector> <variant>)
set(TALLWICK_WIDGETS_PCH ${TALLWICK_CORE_PCH} <QWidget> <QPainter>)

function(tallwick_add_shared_pch)
  file(WRITE ${PROJECT_BINARY_DIR}/shared_pch.cpp "// Carries the shared precompiled headers.\n")
  add_library(tallwick_pch_core OBJECT ${PROJECT_BINARY_DIR}/shared_pch.cpp)
  target_link_libraries(tallwick_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(tallwick_pch_core PRIVATE ${TALLWICK_CORE_PCH})
  add_library(tallwick_pch_widgets OBJECT ${PROJECT_BINARY_DIR}/shared_pch.cpp)
  target_link_libraries(tallwick_pch_widgets PRIVATE Qt6::Widgets)
  target_precompile_headers(tallwick_pch_widgets PRIVATE ${TALLWICK_WIDGETS_PCH})
  set_target_properties(tallwick_pch_core tallwick_pch_widgets PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
endfunction()

# A library whose headers all lie in a shared set uses that set; any other keeps its own.
function(tallwick_precompile target)
  set(headers ${ARGN})
  set(core_only TRUE)
  set(widgets_only TRUE)
  foreach(header IN LISTS headers)
    if(NOT header IN_LIST TALLWICK_CORE_PCH)
      set(core_only FALSE)
    endif()
    if(NOT header IN_LIST TALLWICK_WIDGETS_PCH)
      set(widgets_only FALSE)
    endif()
  endforeach()
  if(core_only)
    target_precompile_headers(${target} REUSE_FROM tallwick_pch_core)
  elseif(widgets_only)
    target_precompile_headers(${target} REUSE_FROM tallwick_pch_widgets)
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# The optimisation of test code: every test target and the test support libraries use one level,
# since they share a precompiled header, which must be compiled as its users are.
set(TALLWICK_TEST_OPTIMISATION -O0)

# Test code is compiled by clang where it is installed: unoptimised, GCC spends twice clang's time on
# the objects of a test program, and they were nearly half of a full build. The libraries, the
# application and the benchmarks stay GCC's, so that what the tests and benchmarks run is what a user
# runs. Without clang the tests are GCC's too.
option(TALLWICK_CLANG_TESTS "Compile the test code with clang when it is installed" ON)
if(TALLWICK_CLANG_TESTS)
  find_program(TALLWICK_TEST_CXX NAMES clang++-14 clang++)
endif()

# The headers every test program precompiles.
set(TALLWICK_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <QString> <QVariant> <QList> <memory>)

# tallwick_compile_as_test(<target> [PROJECT_COMPILER])
# Test code: unoptimised, and compiled by the test compiler. Every target that shares the tests'
# precompiled header calls this, since the header must be compiled as its users are. With
# PROJECT_COMPILER the target stays GCC's: qpdf's headers do not compile with clang 14 in C++20.
function(tallwick_compile_as_test target)
  cmake_parse_arguments(ARG "PROJECT_COMPILER" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${TALLWICK_TEST_OPTIMISATION})
  if(TALLWICK_TEST_CXX AND NOT ARG_PROJECT_COMPILER)
    # The compiler cache runs as for the project's own units, with the same settings.
    set(launcher ${TALLWICK_CMAKE_DIR}/test-compiler - ${TALLWICK_TEST_CXX})
    if(CCACHE_PROGRAM)
      set(launcher ${CMAKE_COMMAND} -E env ${TALLWICK_CCACHE_ENV} ${TALLWICK_CMAKE_DIR}/test-compiler
        ${CCACHE_PROGRAM} ${TALLWICK_TEST_CXX})
    endif()
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()

# tallwick_run_tmpdir(<run> <variable>)
# The temporary folder of one test run, made at configuration: every run has its own, so that runs
# side by side never share a store file or folder, nor the clean-up of a temporary folder.
function(tallwick_run_tmpdir run variable)
  string(MD5 tree "${PROJECT_BINARY_DIR}/${run}")
  string(SUBSTRING ${tree} 0 10 tree)
  file(MAKE_DIRECTORY /tmp/tw-${tree})
  set(${variable} /tmp/tw-${tree} PARENT_SCOPE)
endfunction()

# tallwick_add_test(<name> LABEL <folder> SOURCES ... [DEPENDS ...] [ENVIRONMENT ...] [WIDGETS]
#   [PROJECT_COMPILER])
# One GoogleTest executable registered with CTest under the folder's label. PROJECT_COMPILER: its
# code includes qpdf's headers and is compiled by GCC, with a precompiled header of its own.
function(tallwick_add_test name)
  cmake_parse_arguments(ARG "WIDGETS;PROJECT_COMPILER" "LABEL;TIMEOUT" "SOURCES;DEPENDS;ENVIRONMENT" ${ARGN})
  if(ARG_WIDGETS)
    # A widget application instead of a core one; the file only registers a factory.
    list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/WidgetApplication.cpp)
    list(APPEND ARG_DEPENDS Qt6::Widgets tallwick_widgettestsupport tallwick_ui_views)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock tallwick_testsupport)
  # Test code is compiled without optimisation: it is nearly half of a full build's compiling and
  # compiles a quarter faster so, and a test spends its time in the libraries' optimised code.
  set(compiler)
  if(ARG_PROJECT_COMPILER)
    set(compiler PROJECT_COMPILER)
  endif()
  tallwick_compile_as_test(${name} ${compiler})
  if(ARG_PROJECT_COMPILER AND TALLWICK_TEST_CXX)
    target_precompile_headers(${name} PRIVATE ${TALLWICK_TEST_PCH})
  else()
    target_precompile_headers(${name} REUSE_FROM tallwick_testsupport)
  endif()
  set(env ${ARG_ENVIRONMENT})
  # Each test program keeps its temporary files, received receipts among them, in a folder of its
  # own, so that the start-up clean-up of another test running beside it cannot take them away.
  # The folder lies under /tmp, not in the build tree: the single-instance sockets of the homes
  # the app tests make in it must stay within the 107 bytes a local socket's path may have,
  # wherever the tree was checked out.
  tallwick_run_tmpdir(${name} tmp)
  list(APPEND env TMPDIR=${tmp})
  if(ARG_WIDGETS)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${env}")
  tallwick_set_expected_cost(${name})
endfunction()

# A fresh checkout keeps no record of how long each test program ran, so ctest would start them in
# the order they were added and a long one could start last, the other cores idle meanwhile. The
# test folder lists the longest (TALLWICK_TEST_COSTS, name:seconds); they start first. Once a run
# has recorded its own times, ctest goes by those.
function(tallwick_set_expected_cost name)
  foreach(entry IN LISTS TALLWICK_TEST_COSTS)
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 listed)
    if(listed STREQUAL name)
      list(GET pair 1 seconds)
      set_tests_properties(${name} PROPERTIES COST ${seconds})
    endif()
  endforeach()
endfunction()

# moc costs a scan per target and a compile of its collected output with the target's precompiled
# header, even when there is nothing to collect. Called once at the end of the top-level list: a
# target whose files declare no Q_OBJECT, Q_GADGET or Q_NAMESPACE runs no moc at all.
function(tallwick_tune_autogen dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(declares_meta_objects FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
      if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
        continue()
      endif()
      file(STRINGS ${path} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hits)
        set(declares_meta_objects TRUE)
        break()
      endif()
    endforeach()
    if(NOT declares_meta_objects)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tallwick_tune_autogen(${subdir})
  endforeach()
endfunction()

# Runs a test program once more under an English, a French and a Swiss German session: what the
# program shows must not follow the session's language or number forms, and a server it talks to may
# answer in that language. The programs whose output could follow the locale call this. The runs
# leave out the tests that are there for their pictures (a name beginning "Pictures", a suite named
# "…PicturesTest"): they draw screens that other tests of the program read back, they were a sixth
# of these runs' time, and three runs side by side would write the same picture files at once.
function(tallwick_add_locale_runs name)
  get_test_property(${name} LABELS labels)
  get_test_property(${name} TIMEOUT timeout)
  get_test_property(${name} ENVIRONMENT env)
  if(NOT env)
    set(env)
  endif()
  set(runs ${name})
  foreach(locale en_US fr_FR de_CH)
    set(locale_env ${env})
    list(APPEND locale_env LANG=${locale}.UTF-8 LC_ALL=${locale}.UTF-8 LANGUAGE=${locale})
    # Each run keeps its temporary files, its stores among them, in a folder of its own.
    tallwick_run_tmpdir(${name}_${locale} tmp)
    list(FILTER locale_env EXCLUDE REGEX "^TMPDIR=")
    list(APPEND locale_env TMPDIR=${tmp})
    add_test(NAME ${name}_${locale} COMMAND ${name} --gtest_filter=-*.Pictures*:*PicturesTest.*)
    set_tests_properties(${name}_${locale} PROPERTIES LABELS ${labels} TIMEOUT ${timeout}
      ENVIRONMENT "${locale_env}")
    tallwick_set_expected_cost(${name}_${locale})
    list(APPEND runs ${name}_${locale})
  endforeach()
  # Tests besides the picture tests save what they show to the same files in every run: the runs of
  # such a program take turns, so that no picture is left with two writers' bytes.
  get_target_property(definitions ${name} COMPILE_DEFINITIONS)
  if(definitions MATCHES "TALLWICK_PNG_DIR")
    set_tests_properties(${runs} PROPERTIES RESOURCE_LOCK ${name}_pictures)
  endif()
endfunction()
