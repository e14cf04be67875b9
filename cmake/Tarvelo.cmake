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

# Debian's JDK 17 of the architecture built for (the JNI headers and the JVM a test starts) and of the
# build machine (javac). They differ only in a cross build. JAVA_HOME, when set, names the former.
function(_tarvelo_debian_arch processor out)
  if(processor MATCHES "^(aarch64|arm64|ARM64)$")
    set(${out} arm64 PARENT_SCOPE)
  elseif(processor MATCHES "^(x86_64|amd64|AMD64)$")
    set(${out} amd64 PARENT_SCOPE)
  else()
    set(${out} "${processor}" PARENT_SCOPE)
  endif()
endfunction()
_tarvelo_debian_arch("${CMAKE_SYSTEM_PROCESSOR}" _tarvelo_target_arch)
_tarvelo_debian_arch("${CMAKE_HOST_SYSTEM_PROCESSOR}" _tarvelo_host_arch)
set(TARVELO_TARGET_JDK "/usr/lib/jvm/java-17-openjdk-${_tarvelo_target_arch}")
set(TARVELO_HOST_JDK "/usr/lib/jvm/java-17-openjdk-${_tarvelo_host_arch}")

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
# Headers are included by their path below Classes/ or platform/, e.g. "storage/SQLTable.h". Layers point
# down only: a library whose folder is under platform/ sees only the platform/ headers, so a platform file
# that includes an app header does not compile, and it may link no library of the folders above it.
function(tarvelo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  set(platform_dir "${PROJECT_SOURCE_DIR}/platform")
  cmake_path(IS_PREFIX platform_dir "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE in_platform)
  if(in_platform)
    target_include_directories(${name} PUBLIC "${platform_dir}")
    set_property(GLOBAL APPEND PROPERTY TARVELO_PLATFORM_LIBRARIES ${name})
  else()
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Classes" "${platform_dir}")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVELO_LIBRARIES ${name})
  target_compile_options(${name} PRIVATE ${TARVELO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} Threads::Threads)
endfunction()

# Run once every folder is configured: a platform library linking one of the libraries above it would
# also inherit the app's include directory, and the include rule above would quietly stop holding.
function(tarvelo_check_layers)
  get_property(libraries GLOBAL PROPERTY TARVELO_LIBRARIES)
  get_property(platform_libraries GLOBAL PROPERTY TARVELO_PLATFORM_LIBRARIES)
  foreach(lib IN LISTS platform_libraries)
    get_target_property(linked ${lib} LINK_LIBRARIES)
    get_target_property(interface_linked ${lib} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS linked interface_linked)
      if(dep IN_LIST libraries AND NOT dep IN_LIST platform_libraries)
        message(FATAL_ERROR "${lib} is a platform library and links ${dep}, which is not: "
                            "libraries under platform/ may link only platform libraries")
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL tarvelo_check_layers)

# The thread sanitizer's options for programs that run GLib's threads (GStreamer): GLib's reader-writer
# locks, taken recursively while it starts, make the sanitizer's own deadlock detector fail a check, so it
# is off there; races are still reported (tests/tsan.supp lists the libraries' own).
set(TARVELO_TSAN_GLIB_OPTIONS
  "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 detect_deadlocks=0 suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")

# The labels of tests that need more than the program under test, so that a build which lacks it leaves
# them out by label (scripts/test --arch arm64, whose programs run under qemu-user, leaves out all four):
#   chromium   starts Debian's browser
#   gstreamer  plays a stream through GStreamer's plugins
#   scenario   drives the desktop runner from Python as a child process
#   script     a Python or CMake check of the sources, the pack or the service stand-in: no program of
#              the build runs

# tarvelo_add_gtest(NAME SOURCES ... [LIBS ...] [GLIB_THREADS] [LABELS ...] [PREFIX text])
# A GoogleTest program whose cases ctest discovers when the tests run. GLIB_THREADS: it runs GStreamer.
# LABELS: the ctest labels of its cases (see above). PREFIX goes before each case's name. The programs of tests/platform also carry the label
# platform and build with the target tarvelo_platform_tests (scripts/test --platform).
function(tarvelo_add_gtest name)
  cmake_parse_arguments(ARG "GLIB_THREADS" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(platform_tests_dir "${PROJECT_SOURCE_DIR}/tests/platform")
  cmake_path(IS_PREFIX platform_tests_dir "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE in_platform_tests)
  if(in_platform_tests)
    list(APPEND ARG_LABELS platform)
    if(NOT TARGET tarvelo_platform_tests)
      add_custom_target(tarvelo_platform_tests)
    endif()
    add_dependencies(tarvelo_platform_tests ${name})
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${TARVELO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  set(environment "")
  if(TARVELO_SANITIZE STREQUAL "address")
    set(environment ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  elseif(TARVELO_SANITIZE STREQUAL "thread" AND ARG_GLIB_THREADS)
    set(environment ENVIRONMENT "${TARVELO_TSAN_GLIB_OPTIONS}")
  endif()
  set(labels "")
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${ARG_PREFIX}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES TIMEOUT 300 ${environment} ${labels})
endfunction()

# tarvelo_add_unsigned_char_gtest(NAME SOURCES ... [LIBS ...])
# A GoogleTest program built with char unsigned, as arm64 has it, for a reader of outside input whose own
# sources are listed among SOURCES: the everyday x86-64 run then catches a byte compared as a signed char
# without the emulator. Nothing is added where char is unsigned already (check with if(TARGET NAME)).
function(tarvelo_add_unsigned_char_gtest name)
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    return()
  endif()
  tarvelo_add_gtest(${name} ${ARGN} PREFIX unsigned_char.)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/Classes" "${PROJECT_SOURCE_DIR}/platform")
  target_compile_options(${name} PRIVATE -funsigned-char)
endfunction()

# tarvelo_add_benchmark(NAME SOURCES ... [LIBS ...])
# A Google Benchmark program; ctest runs it once, briefly, so that it keeps working.
function(tarvelo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${name} PRIVATE ${TARVELO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main Threads::Threads)
  add_test(NAME bench.${name}.smoke COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(bench.${name}.smoke PROPERTIES LABELS bench TIMEOUT 300)
endfunction()

# tarvelo_add_fuzz_target(NAME FEED function SOURCES ... [LIBS ...])
# A libFuzzer program over one feed function, built only in a clang build with TARVELO_FUZZ=ON. Its seeds
# and past findings live in fuzz/NAME/corpus and fuzz/NAME/regressions beside the tests; the tests run
# them through the same feed in every build, and `scripts/fuzz NAME SECONDS` fuzzes for longer.
function(tarvelo_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "FEED" "SOURCES;LIBS" ${ARGN})
  if(NOT TARVELO_FUZZ)
    return()
  endif()
  add_executable(${name} "${PROJECT_SOURCE_DIR}/tests/support/FuzzMain.cpp" ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE FUZZ_FEED=${ARG_FEED})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${TARVELO_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Threads::Threads)
endfunction()

# tarvelo_add_scenarios(NAME MODULE [TIMEOUT seconds] [PYTHON program] [SCREENSHOTS variable]
#                       [ENVIRONMENT entries...])
# A Python scenario module of the folder's scenarios/: the desktop runner driven headless against a
# service stand-in the module starts itself. The module learns the runner and the source tree from
# TARVELO_RUNNER and TARVELO_SOURCE_DIR, and where to keep its screenshots from SCREENSHOTS (default
# TARVELO_SCREENSHOTS), the build folder's screenshots/. Nothing is added without the runner.
function(tarvelo_add_scenarios name module)
  cmake_parse_arguments(ARG "" "TIMEOUT;PYTHON;SCREENSHOTS" "ENVIRONMENT" ${ARGN})
  if(NOT TARGET tarvelo_desktop)
    return()
  endif()
  if(NOT ARG_PYTHON)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(ARG_PYTHON "${Python3_EXECUTABLE}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_SCREENSHOTS)
    set(ARG_SCREENSHOTS TARVELO_SCREENSHOTS)
  endif()
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/screenshots")
  add_test(NAME ${name}
    COMMAND "${ARG_PYTHON}" -m unittest -v ${module}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/scenarios")
  set(environment
    "TARVELO_RUNNER=$<TARGET_FILE:tarvelo_desktop>"
    "TARVELO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "SDL_VIDEODRIVER=dummy"
    "PYTHONDONTWRITEBYTECODE=1"
    "${ARG_SCREENSHOTS}=${CMAKE_CURRENT_BINARY_DIR}/screenshots"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}" LABELS scenario)
endfunction()
