# The compiler cache, where it is installed: every unit, the tests' included (cmake/test-compiler).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers are cacheable only with these sloppiness settings. The depend mode takes a
  # unit's headers from the compiler's own dependency list: a miss, every unit of a fresh clone,
  # costs no extra preprocessor run over the unit's ten megabytes of headers.
  set(TALLWICK_CCACHE_ENV
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" CCACHE_DEPEND=true)
  set(launcher ${CMAKE_COMMAND} -E env ${TALLWICK_CCACHE_ENV} ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

