# Precompiled headers: most of a translation unit's compile time here is
# parsing the same library headers (the JSON library, glm, GoogleTest, the
# standard library they pull in) again. Only headers from outside the project
# are precompiled, so editing our own headers does not rebuild a PCH, and a
# PCH cannot stand in for one of our includes. What it can hide is a missing
# #include of one of these library headers; the gcc builds (ci among them)
# use no PCH and still catch that, and the headers check
# (cmake/HoldoutHeaderCheck.cmake) compiles every header on its own.
# On by default with clang only: gcc 12 forgets, for code it reads from a
# PCH, that the code came from a system header, so its optimiser's warnings
# on the standard library's own inlined code (-Warray-bounds on string
# concatenation) are no longer held back, and warnings as errors fail.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(holdout_pch_default ON)
else()
  set(holdout_pch_default OFF)
endif()
option(HOLDOUT_PCH "Precompile the library headers the engine, game and tests include" ${holdout_pch_default})

set(HOLDOUT_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <sstream> <string> <string_view> <unordered_map> <utility> <vector>)
set(HOLDOUT_PCH_ENGINE ${HOLDOUT_PCH_STD} <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
set(HOLDOUT_PCH_TESTS ${HOLDOUT_PCH_ENGINE} <gtest/gtest.h>)

# Building a PCH costs about as much as compiling one of the target's files:
# a target of one or two files is better off without.
function(holdout_precompile_headers target)
  if(NOT HOLDOUT_PCH)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH srcs count)
  if(count LESS 3)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# ccache caches compiles that use a PCH only when told to ignore what a PCH
# changes in the preprocessed text (and, with gcc, when the preprocessed
# output names the PCH): set for builds that run through ccache only.
if(HOLDOUT_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endif()
