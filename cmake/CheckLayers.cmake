# The layering of the program's code, checked on its includes (cmake -DSOURCE_DIR=<repo> -P this file).
#
# The layers, one folder each: platform at the bottom; the class library (classlib) over it, the
# components over that, the program's windows (app) over those; the command line (cli) over the
# platform alone; the exes' entry points (entry) over everything. A unit includes headers of its own
# layer and of the layers it stands on only (the table below). Inside the class library the units are
# ranked as well (the second table): a unit includes only units of a lower rank, so that no cycle can
# form between them. Any include against these rules is reported and the build fails.

cmake_minimum_required(VERSION 3.20) # IN_LIST below

set(LAYERS platform classlib components cli app entry)

# What each layer may include besides itself.
set(USES_platform "")
set(USES_classlib platform)
set(USES_components platform classlib)
set(USES_cli platform)
set(USES_app platform classlib components cli)
set(USES_entry platform classlib components cli app)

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

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: SOURCE_DIR is not set")
endif()

# The layer (a name of LAYERS) of a path relative to the repository, or "" outside the layers.
function(layer_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  list(FIND LAYERS "${top}" index)
  if(index EQUAL -1)
    set(top "")
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/classlib/*.h ${SOURCE_DIR}/classlib/*.cpp
     ${SOURCE_DIR}/components/*.h ${SOURCE_DIR}/components/*.cpp ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp
     ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/entry/*.h ${SOURCE_DIR}/entry/*.cpp)

set(failures "")
foreach(source ${sources})
  layer_of("${source}" layer)
  get_filename_component(folder "${source}" DIRECTORY)
  get_filename_component(unit "${source}" NAME_WE)
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(included STREQUAL "BuildInfo.h")
      set(included_path cli/BuildInfo.h) # generated from app/BuildInfo.h.in, for the command line and up
    elseif(included MATCHES "/")
      set(included_path "${included}")
    else()
      set(included_path "${folder}/${included}") # beside the including file
    endif()
    layer_of("${included_path}" included_layer)
    if(included_layer STREQUAL "" OR included_layer STREQUAL layer)
      # outside the layers (the standard library, the system's headers), or the unit's own layer
    elseif(NOT included_layer IN_LIST USES_${layer})
      string(APPEND failures "  ${source} (${layer}) includes ${included_path} (${included_layer}, a layer it may not use)\n")
    endif()
    if(layer STREQUAL "classlib" AND included_layer STREQUAL "classlib")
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
  message(FATAL_ERROR "Includes against the layers (entry -> app -> components -> classlib -> platform, "
                      "entry and app -> cli -> platform):\n${failures}")
endif()
