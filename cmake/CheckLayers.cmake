# cmake -DTREE_DIR=<dir> -DTABLE=<layers.cmake> -DSTAMP=<file> -P CheckLayers.cmake
# Fails when a file under TREE_DIR includes a header of a layer that it may not use (a higher
# layer, or a sibling), or when a file or an included header belongs to no layer of the table;
# writes STAMP when every include is kept.
#
# The table sets, from the bottom up:
#   layer_subject         what a layer is called in the message ("A LAUNCHR folder")
#   layer_prefix          the include prefix of the tree's own headers ("launchr/"); "" for the
#                         whole source tree, whose top folders are its layers
#   layer_names           the layers, lowest first
#   layer_match_<name>    a regular expression for the paths (relative to TREE_DIR) of the layer
#   layer_uses_<name>     the layers below it that it may include
cmake_minimum_required(VERSION 3.25)
include(${TABLE})

# The layer of a path relative to the tree, or "" when none of the table's layers holds it.
function(layer_of path out)
  foreach(name ${layer_names})
    if(path MATCHES "${layer_match_${name}}")
      set(${out} ${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${TREE_DIR} ${TREE_DIR}/*.h ${TREE_DIR}/*.cpp)
list(SORT files)
foreach(path ${files})
  layer_of("${path}" folder)
  if(folder STREQUAL "")
    if(NOT layer_prefix STREQUAL "")
      string(APPEND faults "  ${path}: in no layer of ${TABLE}\n")
    endif()
    continue()
  endif()
  set(allowed ${folder} ${layer_uses_${folder}})
  file(STRINGS ${TREE_DIR}/${path} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${layer_prefix}")
  foreach(line ${lines})
    string(REGEX MATCH "\"${layer_prefix}([^\"]+)\"" _ "${line}")
    layer_of("${CMAKE_MATCH_1}" used)
    if(used STREQUAL "" AND layer_prefix STREQUAL "")
      continue()  # a header of no top folder (a generated one, or one beside the file)
    endif()
    if(NOT used IN_LIST allowed)
      string(STRIP "${line}" line)
      string(JOIN " " below ${layer_uses_${folder}})
      if(below STREQUAL "")
        set(below "${layer_below_all}")
      endif()
      string(APPEND faults "  ${path}: ${line}\n    ${folder} may include: ${below}\n")
    endif()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "${layer_subject} includes one above it or beside it:\n${faults}")
endif()
file(TOUCH ${STAMP})
