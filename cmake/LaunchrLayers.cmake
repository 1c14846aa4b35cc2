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
