# Compiles a target's sources in groups: the files under one top-level directory of base_dir
# (with its subdirectories; the files directly in base_dir form one more) make one unit, or
# several of at most max_files each; directories of a few files share units. Most of a unit's
# compile time goes to the headers and to the templates and inline functions they bring,
# which every unit parses and emits anew, so few large units cost a fraction of many small
# ones. A file edited alone recompiles its group only. Files of one group share a translation
# unit, so their file-local names (anonymous namespaces, statics, macros) must not collide
# within a top-level directory, nor across the small ones.
#
# -DTOVIN_UNITY=OFF compiles every file on its own, which shows whether each file includes
# what it uses.
option(TOVIN_UNITY "Compile the sources of each directory as one or a few units" ON)

function(tovin_unity_groups target base_dir max_files)
  if(NOT TOVIN_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)

  # The files under each top-level directory, in order.
  set(dirs "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    file(RELATIVE_PATH relative ${base_dir} ${source})
    set(dir "")
    if(relative MATCHES "^([^/]+)/")
      set(dir "${CMAKE_MATCH_1}")
    endif()
    string(MAKE_C_IDENTIFIER "dir_${dir}" key)
    if(NOT DEFINED files_${key})
      list(APPEND dirs ${key})
    endif()
    list(APPEND files_${key} ${source})
  endforeach()

  # Directories of fewer than a quarter of max_files files are pooled into groups of their
  # own, so that a directory of one or two files does not pay for a unit's headers alone.
  math(EXPR small "${max_files} / 4")
  set(groups_of "")
  set(files_small "")
  foreach(key IN LISTS dirs)
    list(LENGTH files_${key} count)
    if(count LESS small)
      list(APPEND files_small ${files_${key}})
    else()
      list(APPEND groups_of ${key})
    endif()
  endforeach()
  if(files_small)
    list(APPEND groups_of small)
  endif()

  # Each directory in as few groups as max_files allows, of about equal size.
  foreach(key IN LISTS groups_of)
    list(LENGTH files_${key} count)
    math(EXPR groups "(${count} + ${max_files} - 1) / ${max_files}")
    math(EXPR per_group "(${count} + ${groups} - 1) / ${groups}")
    set(index 0)
    foreach(source IN LISTS files_${key})
      math(EXPR group "${index} / ${per_group}")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${target}_${key}_${group}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
