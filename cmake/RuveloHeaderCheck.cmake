# Headers that stand alone: every header of src/ compiled on its own, without
# the precompiled header (which would hide a missing standard or Qt include),
# so a unit that includes it first never depends on what came before. Each
# header gets a unit of two lines, the header included twice: the second
# include fails where the header has no include guard. The units of a folder
# form an object library with the folder library's include folders and links,
# all of them together the target headercheck. They are left out of the
# default build: compiled cold, they cost a third of the whole build (each
# parses Qt's headers anew), so the test command compiles only the units of
# the headers that changed (scripts/headercheck.sh; `--all` builds every one).
# A header's unit compiles again only when the header or one it includes
# changes, and ccache keeps its object.
option(RUVELO_HEADER_CHECK "Compile each header of src/ on its own" ${RUVELO_TESTS})

# ruvelo_add_header_check(<name> <headers>...), for the library ruvelo_<name>.
function(ruvelo_add_header_check name)
  if(NOT RUVELO_HEADER_CHECK)
    return()
  endif()
  set(units)
  foreach(header ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
    string(REGEX REPLACE "\\.h$" ".cpp" unit ${CMAKE_BINARY_DIR}/headercheck/${rel})
    # Written only when its text changes, so a new configure compiles nothing.
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n#include \"${rel}\"\n")
    list(APPEND units ${unit})
  endforeach()
  if(NOT units)
    return()
  endif()
  set(check ruvelo_headercheck_${name})
  add_library(${check} OBJECT ${units})
  # The library's usage requirements (its own and those of everything it
  # links), without a link: the check need not wait for the libraries.
  set(lib ruvelo_${name})
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>)
  # The units hold only declarations: no debug information to write.
  target_compile_options(${check} PRIVATE ${RUVELO_WARNINGS} -g0)
  set_target_properties(${check} PROPERTIES
    AUTOMOC OFF UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON EXCLUDE_FROM_ALL ON)
  if(NOT TARGET headercheck)
    add_custom_target(headercheck)
  endif()
  add_dependencies(headercheck ${check})
endfunction()
