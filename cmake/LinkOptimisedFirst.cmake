# Puts the objects of the given static libraries on a target's link line before the target's
# own objects. An inline function that both define (a template instance, a member defined in a
# header) is kept from the first object that has it, so the library's optimised copy then serves
# the library and the target alike; otherwise a test binary built at -O0 hands the library the
# -O0 copies, and library code runs several times slower in the tests than in the process.
function(tovin_link_optimised_first target)
  set(archives "")
  foreach(library IN LISTS ARGN)
    string(APPEND archives " $<TARGET_FILE:${library}>")
  endforeach()
  target_link_options(${target} PRIVATE
                      "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
endfunction()
