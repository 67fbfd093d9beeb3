# Checks the native layers when the build is configured:
#   base <- platform (interface) <- framework <- product,
# with the platform's two backends beside one another above the interface.
# A library may reach (link, directly or through what it links) only the
# layers below its own, never a backend; only the programs and the tests
# choose a backend. The GTK backend links the toolkit PRIVATE, so no other
# library of ours sees GTK's headers.

set(_rdz_layered rdz_base rdz_platform rdz_platform_gtk rdz_platform_fake rdz_framework rdz_test_control
  rdz_product rdz_app_files)

# The libraries `target` links, with what they pass on, as a flat list.
# With `compile` set, only those whose headers and flags reach `target`:
# the private links of a static library (LINK_ONLY) are left out.
function(_rdz_reached target compile out)
  set(seen "")
  set(queue "")
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
  foreach(list_name direct passed)
    if(${list_name})
      list(APPEND queue ${${list_name}})
    endif()
  endforeach()
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      if(compile)
        continue()
      endif()
      set(item "${CMAKE_MATCH_1}")
    endif()
    if(item STREQUAL "" OR item MATCHES "^::@" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(TARGET "${item}")
      get_target_property(more "${item}" INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND queue ${more})
      endif()
    endif()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# `target` may reach only the layered libraries listed after ALLOWS.
function(_rdz_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALLOWS")
  _rdz_reached(${target} FALSE reached)
  foreach(item IN LISTS reached)
    if(item IN_LIST _rdz_layered AND NOT item IN_LIST arg_ALLOWS)
      message(FATAL_ERROR "layers: ${target} links ${item}, which is not below it "
        "(base <- platform <- framework <- product; backends only in programs and tests)")
    endif()
  endforeach()
endfunction()

_rdz_layer(rdz_base)
_rdz_layer(rdz_platform ALLOWS rdz_base)
_rdz_layer(rdz_platform_gtk ALLOWS rdz_base rdz_platform)
_rdz_layer(rdz_platform_fake ALLOWS rdz_base rdz_platform)
_rdz_layer(rdz_framework ALLOWS rdz_base rdz_platform)
_rdz_layer(rdz_app_files)
_rdz_layer(rdz_test_control ALLOWS rdz_base rdz_platform rdz_framework)
_rdz_layer(rdz_product ALLOWS rdz_base rdz_platform rdz_framework)

# GTK's include paths reach the GTK backend and nothing that builds on it.
foreach(target IN LISTS _rdz_layered)
  if(target STREQUAL "rdz_platform_gtk")
    get_target_property(passed rdz_platform_gtk INTERFACE_LINK_LIBRARIES)
    set(reached "")
    foreach(item IN LISTS passed)
      if(NOT item MATCHES "^\\$<LINK_ONLY:")
        list(APPEND reached "${item}")
      endif()
    endforeach()
  else()
    _rdz_reached(${target} TRUE reached)
  endif()
  if("PkgConfig::GTK" IN_LIST reached)
    message(FATAL_ERROR "layers: ${target} passes GTK on or sees its headers; only the GTK backend may")
  endif()
endforeach()
