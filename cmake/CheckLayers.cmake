# The layering of the program's code, checked on its includes (cmake -DSOURCE_DIR=<repo> -P this file).
#
# The layers, lowest first: platform, classlib, components, app. A unit includes headers of its own
# layer and of the layers below it only. Inside the class library the units are ranked as well (the
# table below): a unit includes only units of a lower rank, so that no cycle can form between them.
# The exes' entry points (they start the program) and the generated build information are outside
# the layers. Any include against these rules is reported and the build fails.

set(LAYERS platform classlib components app)

# The class library's units and their ranks: each may include only units of a lower rank.
set(CLASSLIB_RANK_Classes 0)
set(CLASSLIB_RANK_SysUtils 0)
set(CLASSLIB_RANK_OwnedHandle 0)
set(CLASSLIB_RANK_Graphics 1)
set(CLASSLIB_RANK_Menus 1)
set(CLASSLIB_RANK_Clipbrd 1)
set(CLASSLIB_RANK_Controls 2)
set(CLASSLIB_RANK_StdCtrls 3)
set(CLASSLIB_RANK_ExtCtrls 3)
set(CLASSLIB_RANK_Forms 3)
set(CLASSLIB_RANK_ComCtrls 3)

set(ENTRY_POINTS platform/win32/WinMain.cpp platform/win32/CommandEntry.cpp
    platform/win32/Win32WindowedHost.cpp)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: SOURCE_DIR is not set")
endif()

# The layer (index into LAYERS) of a path relative to the repository, or -1 outside the layers.
function(layer_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  list(FIND LAYERS "${top}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/classlib/*.h ${SOURCE_DIR}/classlib/*.cpp
     ${SOURCE_DIR}/components/*.h ${SOURCE_DIR}/components/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)

set(failures "")
foreach(source ${sources})
  list(FIND ENTRY_POINTS "${source}" entry)
  if(NOT entry EQUAL -1)
    continue()
  endif()
  layer_of("${source}" layer)
  get_filename_component(folder "${source}" DIRECTORY)
  get_filename_component(unit "${source}" NAME_WE)
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(included STREQUAL "BuildInfo.h")
      set(included_path app/BuildInfo.h) # generated from app/BuildInfo.h.in
    elseif(included MATCHES "/")
      set(included_path "${included}")
    else()
      set(included_path "${folder}/${included}") # beside the including file
    endif()
    layer_of("${included_path}" included_layer)
    if(included_layer GREATER layer)
      list(GET LAYERS ${layer} name)
      list(GET LAYERS ${included_layer} included_name)
      string(APPEND failures "  ${source} (${name}) includes ${included_path} (${included_name}, a higher layer)\n")
    elseif(layer EQUAL 1 AND included_layer EQUAL 1)
      get_filename_component(included_unit "${included_path}" NAME_WE)
      set(rank "${CLASSLIB_RANK_${unit}}")
      set(included_rank "${CLASSLIB_RANK_${included_unit}}")
      if(rank STREQUAL "" OR included_rank STREQUAL "")
        string(APPEND failures "  ${source} or ${included_path}: a class-library unit without a rank in cmake/CheckLayers.cmake\n")
      elseif(NOT unit STREQUAL included_unit AND NOT included_rank LESS rank)
        string(APPEND failures "  ${source} (rank ${rank}) includes ${included_path} (rank ${included_rank}, not a lower unit)\n")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the layers (app -> components -> classlib -> platform):\n${failures}")
endif()
