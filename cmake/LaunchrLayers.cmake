# LAUNCHR's folders from the bottom up, and for each one the folders below it that it may include
# and link. src/launchr/CMakeLists.txt links the libraries by this table and
# CheckLaunchrLayers.cmake checks the includes against it.
set(launchr_layers base data input graphics forms screens shell)
set(launchr_uses_base "")
set(launchr_uses_data base)
set(launchr_uses_input base)
set(launchr_uses_graphics input base)
set(launchr_uses_forms data graphics input base)
set(launchr_uses_screens forms data graphics input base)
set(launchr_uses_shell screens forms data graphics input base)

# The same table as CheckLayers.cmake reads it; main.cpp stands on everything.
set(layer_subject "A LAUNCHR folder")
set(layer_prefix "launchr/")
set(layer_below_all "platform only")
set(layer_names ${launchr_layers} main)
foreach(folder ${launchr_layers})
  set(layer_match_${folder} "^${folder}/")
  set(layer_uses_${folder} ${launchr_uses_${folder}})
endforeach()
set(layer_match_main "^main\\.cpp$")
set(layer_uses_main ${launchr_layers})
