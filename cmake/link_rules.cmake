# Link rules checked at configure time over each executable's whole link
# closure (docs/ARCHITECTURE.md): the content tools link no library of the
# runtime, and the runner links nothing of the tools.

# Every project target that `target` links, directly or through others.
function(m3_linked_targets target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    # $<LINK_ONLY:x> is how a static library records its private x.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" t "${t}")
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS direct interface)
      if(l AND NOT l MATCHES "-NOTFOUND$" AND NOT l MATCHES "^::@")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when `target` links one of the given libraries.
function(m3_forbid_links target why)
  if(NOT TARGET ${target})
    return()
  endif()
  m3_linked_targets(${target} linked)
  foreach(library IN LISTS ARGN)
    if(library IN_LIST linked)
      message(FATAL_ERROR "${target} links ${library}: ${why}")
    endif()
  endforeach()
endfunction()

set(M3_RUNTIME_LIBRARIES m3_scripting m3_library m3_tween m3_host m3_assets m3_luabridge m3_boot
                         m3_skeleton m3_ui m3_board m3_net m3_platform m3_packages m3_app m3_runner
                         m3_snapshot)
foreach(tool m3pack m3cdn m3gems)
  m3_forbid_links(${tool} "a content tool links no library of the runtime" ${M3_RUNTIME_LIBRARIES})
endforeach()
m3_forbid_links(m3shell "the runner links nothing of the content tools" m3_tools m3_pack m3_devcdn)
