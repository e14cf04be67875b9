# Shared build helpers for every component of the tree.

set(TARVELO_WARNINGS -Wall -Wextra)
if(TARVELO_WERROR)
  list(APPEND TARVELO_WARNINGS -Werror)
endif()

if(TARVELO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARVELO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARVELO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARVELO_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Adds each listed folder (relative to the source root) that has a CMakeLists.txt.
function(tarvelo_add_components)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory("${PROJECT_SOURCE_DIR}/${dir}" "${PROJECT_BINARY_DIR}/${dir}")
    endif()
  endforeach()
endfunction()

# Adds each listed folder relative to the current source folder that has a CMakeLists.txt.
function(tarvelo_add_local_components)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()

# tarvelo_add_library(NAME [SOURCES ...] [LIBS ...])
# A static library of the current folder. Without SOURCES it takes every .cpp of the folder.
# Headers are included by their path below Classes/ or platform/, e.g. "storage/SQLTable.h".
function(tarvelo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    "${PROJECT_SOURCE_DIR}/Classes"
    "${PROJECT_SOURCE_DIR}/platform")
  target_compile_options(${name} PRIVATE ${TARVELO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} Threads::Threads)
endfunction()

# tarvelo_add_gtest(NAME SOURCES ... [LIBS ...])
# A GoogleTest program whose cases ctest discovers when the tests run.
function(tarvelo_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${TARVELO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES TIMEOUT 300)
endfunction()

# tarvelo_add_benchmark(NAME SOURCES ... [LIBS ...])
# A Google Benchmark program; ctest runs it once, briefly, so that it keeps working.
function(tarvelo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TARVELO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main Threads::Threads)
  add_test(NAME bench.${name}.smoke COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(bench.${name}.smoke PROPERTIES LABELS bench TIMEOUT 300)
endfunction()
