# A platform module is one or more folders of src/platform built as its own
# library, so that a module can be built and tested without the others.
# EXCLUDE names sub-folders (relative to src/platform) that are modules of
# their own. A DEVICE module talks to real devices: it stays out of
# holdout_platform, and only the programs that open devices link it. PCH
# names library headers to precompile beyond the engine's usual ones.
function(holdout_platform_module name)
  cmake_parse_arguments(M "DEVICE" "" "DIRS;DEPS;EXCLUDE;PCH" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS ${name})
  endif()
  set(srcs "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND srcs ${dir_srcs})
  endforeach()
  foreach(dir IN LISTS M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  # Modules do not link each other: every program links all of them, whole,
  # through holdout_platform. Platform-module DEPS only order the build.
  set(external "")
  set(internal "")
  foreach(dep IN LISTS M_DEPS)
    if(dep MATCHES "^holdout_platform_")
      list(APPEND internal ${dep})
    else()
      list(APPEND external ${dep})
    endif()
  endforeach()
  if(srcs)
    add_library(holdout_platform_${name} STATIC ${srcs})
    target_include_directories(holdout_platform_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(holdout_platform_${name} PUBLIC ${HOLDOUT_PLATFORM_COMMON_DEPS} ${external}
      PRIVATE holdout_warnings)
    holdout_precompile_headers(holdout_platform_${name} ${HOLDOUT_PCH_ENGINE} ${M_PCH})
    if(NOT M_DEVICE)
      set_property(GLOBAL APPEND PROPERTY HOLDOUT_PLATFORM_ARCHIVES holdout_platform_${name})
    endif()
  else()
    add_library(holdout_platform_${name} INTERFACE)
    target_include_directories(holdout_platform_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(holdout_platform_${name} INTERFACE ${HOLDOUT_PLATFORM_COMMON_DEPS} ${external})
  endif()
endfunction()

# A test suite is one folder of tests/ built as one GoogleTest program.
# WINDOWS names the tests (a GoogleTest filter) that open windows: they share
# the one display the tests run on, where a window mapped over another takes
# its pointer and focus, so they run one at a time.
function(holdout_test_suite name dir)
  cmake_parse_arguments(T "" "WINDOWS" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main holdout_warnings)
  holdout_precompile_headers(test_${name} ${HOLDOUT_PCH_TESTS})
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_compile_definitions(test_${name} PRIVATE
    HOLDOUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HOLDOUT_CONTENT_DIR="${HOLDOUT_CONTENT_DIR}"
    HOLDOUT_GENERATED_DIR="${HOLDOUT_GENERATED_DIR}"
    HOLDOUT_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
  if(T_WINDOWS)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_WINDOWS}"
      PROPERTIES LABELS ${name} RESOURCE_LOCK display)
    holdout_sanitizer_environment(test_${name} windows)
    if(NOT T_WINDOWS STREQUAL "*")
      gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${T_WINDOWS}"
        PROPERTIES LABELS ${name})
      holdout_sanitizer_environment(test_${name} others)
    endif()
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
    holdout_sanitizer_environment(test_${name} all)
  endif()
endfunction()

# Under the sanitizers every test, and every program a test starts, stops at
# the first fault, and LeakSanitizer leaves out what the system libraries
# (the GL driver, D-Bus) allocate and never free (tests/sanitizers/lsan.supp).
# The GL driver is unloaded before the leak check runs, and a leak from an
# unloaded library names no library a suppression could match: loading the
# driver up front keeps it until exit.
# The environment is set from a file ctest reads right after each set of
# discovered tests, as gtest_discover_tests cannot pass a property whose
# value is a list.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  find_file(HOLDOUT_GL_DRIVER swrast_dri.so
    PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri" NO_DEFAULT_PATH)
  find_library(HOLDOUT_GLX_VENDOR NAMES libGLX_mesa.so.0)
  set(HOLDOUT_SANITIZER_ENV
    "ASAN_OPTIONS=check_initialization_order=1:detect_leaks=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0")
  if(HOLDOUT_GL_DRIVER AND HOLDOUT_GLX_VENDOR)
    list(APPEND HOLDOUT_SANITIZER_ENV "LD_PRELOAD=${HOLDOUT_GL_DRIVER}:${HOLDOUT_GLX_VENDOR}")
  endif()
endif()

function(holdout_sanitizer_environment target part)
  if(NOT HOLDOUT_SANITIZER_ENV)
    return()
  endif()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_${part}_sanitizer_env.cmake")
  file(WRITE "${file}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${HOLDOUT_SANITIZER_ENV}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()
