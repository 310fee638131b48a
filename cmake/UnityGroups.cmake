# Compiles a target's sources in groups: the files of one directory (under base_dir) form one
# unit, or several of at most max_files each, so that the headers and the templates they
# instantiate are compiled once per group rather than once per file. A file edited alone
# recompiles its group only. Files of one group share a translation unit, so their file-local
# names (anonymous namespaces, statics, macros) must not collide.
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

  # The files of each directory, in order.
  set(dirs "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH relative ${base_dir} ${source})
    get_filename_component(dir "${relative}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "dir_${dir}" key)
    if(NOT DEFINED files_${key})
      list(APPEND dirs ${key})
    endif()
    list(APPEND files_${key} ${source})
  endforeach()

  # Each directory in as few groups as max_files allows, of about equal size.
  foreach(key IN LISTS dirs)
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
