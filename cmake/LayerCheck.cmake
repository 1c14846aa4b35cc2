# lnr_layer_check(NAME TREE TABLE): a target NAME that fails the build when a file under TREE
# includes a layer the table (cmake/*Layers.cmake) does not let it use. The check runs again
# whenever a file of the tree changes; the libraries of the tree wait for it.
function(lnr_layer_check name tree table)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${tree}/*.h ${tree}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTREE_DIR=${tree} -DTABLE=${table} -DSTAMP=${stamp} -P
            ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake ${table}
    COMMENT "Checking that ${tree} includes only the layers below each file"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stamp})
endfunction()
