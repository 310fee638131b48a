# Run as a build step of the host (cmake -P): fails when a source or header under HOST_DIR
# names a header of LIBRARY_DIR other than its public ones, LIBRARY_DIR/include/tovin/. The
# public headers forward to the library's own headers, so LIBRARY_DIR/src is on the host's
# include path too and the compiler cannot tell the two apart: this check does. A name counts
# as the library's when it is a file there read relative to the including file or to either
# include directory, so neither a bare "value/x.h" nor a "../" path gets past. On success it
# touches STAMP.
file(GLOB_RECURSE host_files LIST_DIRECTORIES false "${HOST_DIR}/*.h" "${HOST_DIR}/*.cpp")
cmake_path(SET library "${LIBRARY_DIR}")
cmake_path(SET public "${LIBRARY_DIR}/include/tovin")

set(refused "")
foreach(file IN LISTS host_files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  cmake_path(GET file PARENT_PATH file_dir)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    foreach(base IN ITEMS "${file_dir}" "${LIBRARY_DIR}/src" "${LIBRARY_DIR}/include")
      cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE path)
      if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
        cmake_path(IS_PREFIX library "${path}" NORMALIZE in_library)
        cmake_path(IS_PREFIX public "${path}" NORMALIZE in_public)
        if(in_library AND NOT in_public)
          file(RELATIVE_PATH shown "${HOST_DIR}/.." "${file}")
          file(RELATIVE_PATH header "${LIBRARY_DIR}/.." "${path}")
          list(APPEND refused "  ${shown}: #include \"${name}\" names ${header}")
          break()
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(refused)
  list(JOIN refused "\n" refused_lines)
  message(FATAL_ERROR "The host includes the library only through its public headers "
                      "(tovin/..., in ${LIBRARY_DIR}/include):\n${refused_lines}")
endif()
file(TOUCH "${STAMP}")
