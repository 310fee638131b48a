# Every header of the library and of the host compiles on its own: the target header_check
# runs one syntax-only pass per header, over a generated unit that includes that header alone,
# with the project's include path. No other build compiles a header alone, and the unity build
# hides a header that leans on what its includer happened to include first. Each pass is a
# custom command with its depfile: a header is checked again only when it or one of the files
# it includes changes. tools/check builds the target; the default build leaves it out, so that
# it costs the normal build nothing.
#
# Ninja starts the jobs that are ready in the order it reads them, and it reads a directory's
# targets before those of the directories below it: the checks are defined in a directory of
# their own, added after every other, so that they run last, on the cores that the end of the
# build leaves idle, and never hold up its longest units.
if(NOT DEFINED tovin_header_check_here)
  set(tovin_header_check_here ON)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/header_check ${PROJECT_BINARY_DIR}/header_check)
  unset(tovin_header_check_here)
  return()
endif()

file(GLOB_RECURSE tovin_checked_headers CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/compiler/include/*.h ${PROJECT_SOURCE_DIR}/compiler/src/*.h ${PROJECT_SOURCE_DIR}/scss/src/*.h)
list(SORT tovin_checked_headers)

set(tovin_header_check_dir ${CMAKE_CURRENT_BINARY_DIR})
set(tovin_header_check_flags -std=gnu++20
    -I${PROJECT_SOURCE_DIR}/compiler/include -I${PROJECT_SOURCE_DIR}/compiler/src -I${PROJECT_SOURCE_DIR}/scss/src)
set(tovin_check_header ${CMAKE_CURRENT_LIST_DIR}/header_check/check_header.sh)

# Nearly every header brings <string> and most bring a few more standard headers, whose parse
# was half of each pass: they are precompiled once, in prefixes of the sets that groups of
# headers share. A unit reads the first prefix, largest first, all of whose files it includes
# anyway (see check_header.sh), so it sees nothing it would not see alone.
set(tovin_header_prefixes_std
    # The host's protocol messages.
    "string,vector,variant,array,tuple,functional,unordered_map,memory,algorithm,deque,tsl/ordered_map.h"
    # The callable types and the built-in tables.
    "string,vector,array,tuple,functional,unordered_map,atomic"
    # Selectors and @extend.
    "string,vector,optional,variant,array,span,tuple,unordered_map"
    # Values and the output tree.
    "string,vector,optional,variant"
    "string,vector"
    "string")
set(tovin_header_prefixes "")
set(tovin_header_prefix_outputs "")
set(i 0)
foreach(std_headers IN LISTS tovin_header_prefixes_std)
  string(REPLACE "," ";" std_headers "${std_headers}")
  set(prefix ${tovin_header_check_dir}/prefix_${i})
  set(text "")
  foreach(std IN LISTS std_headers)
    string(APPEND text "#include <${std}>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${prefix}.h CONTENT "${text}" @ONLY)
  add_custom_command(
    OUTPUT ${prefix}.h.gch ${prefix}.files
    COMMAND ${tovin_check_header} --prefix ${prefix} -- ${CMAKE_CXX_COMPILER} ${tovin_header_check_flags}
    DEPENDS ${prefix}.h ${tovin_check_header}
    COMMENT "Precompiling the standard headers of header_check's prefix ${i}"
    VERBATIM)
  list(APPEND tovin_header_prefixes ${prefix})
  list(APPEND tovin_header_prefix_outputs ${prefix}.h.gch ${prefix}.files)
  math(EXPR i "${i} + 1")
endforeach()

set(tovin_header_stamps "")
foreach(header IN LISTS tovin_checked_headers)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
  string(MAKE_C_IDENTIFIER ${relative} name)
  set(unit ${tovin_header_check_dir}/${name}.cpp)
  set(stamp ${tovin_header_check_dir}/${name}.checked)
  # Written only when its text changes, so that reconfiguring checks nothing again.
  file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n" @ONLY)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${tovin_check_header} ${stamp} ${unit} ${tovin_header_prefixes} --
            ${CMAKE_CXX_COMPILER} ${tovin_header_check_flags}
    DEPENDS ${unit} ${tovin_check_header} ${tovin_header_prefix_outputs}
    DEPFILE ${stamp}.d
    COMMENT "Checking that ${relative} compiles alone"
    VERBATIM)
  list(APPEND tovin_header_stamps ${stamp})
endforeach()
add_custom_target(header_check DEPENDS ${tovin_header_stamps})
