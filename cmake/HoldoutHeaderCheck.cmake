# Every header of ours compiles on its own. A header included first by its
# own .cpp is checked by that file's compile, but only for what no PCH or
# earlier include brings in, and a header without a .cpp not at all. Here
# each header is a translation unit of its own (read twice, which also checks
# its include guard), built without a PCH and without optimisation: only
# parsing is wanted. Off by default (a few CPU minutes for a clean build,
# next to nothing with ccache): cmake -DHOLDOUT_CHECK_HEADERS=ON, then build
# the check_headers target.
option(HOLDOUT_CHECK_HEADERS "Compile every header of src/ and tests/ on its own" OFF)

function(holdout_check_headers name root)
  if(NOT HOLDOUT_CHECK_HEADERS)
    return()
  endif()
  cmake_parse_arguments(C "" "" "LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${root}" "${root}/*.h")
  set(srcs "")
  foreach(header IN LISTS headers)
    set(out "${CMAKE_BINARY_DIR}/header_check/${name}/${header}.cpp")
    file(CONFIGURE OUTPUT "${out}" CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND srcs "${out}")
  endforeach()
  add_library(check_headers_${name} OBJECT ${srcs})
  target_link_libraries(check_headers_${name} PRIVATE ${C_LIBS} holdout_warnings)
  target_include_directories(check_headers_${name} PRIVATE "${root}" ${C_INCLUDES})
  target_compile_definitions(check_headers_${name} PRIVATE ${C_DEFINITIONS})
  target_compile_options(check_headers_${name} PRIVATE -O0)
  set_target_properties(check_headers_${name} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  add_dependencies(check_headers check_headers_${name})
endfunction()

# The targets are made where their headers' libraries are known (src/ and
# tests/); check_headers builds them all.
if(HOLDOUT_CHECK_HEADERS)
  add_custom_target(check_headers ALL)
endif()
