# A platform module is one or more folders of src/platform built as its own
# library, so that a module can be built and tested without the others.
# EXCLUDE names sub-folders (relative to src/platform) that are modules of
# their own. A DEVICE module talks to real devices: it stays out of
# holdout_platform, and only the programs that open devices link it.
function(holdout_platform_module name)
  cmake_parse_arguments(M "DEVICE" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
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
function(holdout_test_suite name dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main holdout_warnings)
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_compile_definitions(test_${name} PRIVATE
    HOLDOUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HOLDOUT_CONTENT_DIR="${HOLDOUT_CONTENT_DIR}"
    HOLDOUT_GENERATED_DIR="${HOLDOUT_GENERATED_DIR}"
    HOLDOUT_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
