# The platform library's folders from the bottom up, and for each one the folders below it that it
# may include and link: the PC block and what every part shares, the BIOS devices, the console
# terminal a host program runs in, and DOS. src/platform/CMakeLists.txt links the libraries by this
# table and CheckLayers.cmake checks the includes against it. testing/ holds the hooks only the
# unit tests link.
set(platform_layers core bios terminal dos)
set(platform_uses_core "")
set(platform_uses_bios core)
set(platform_uses_terminal bios core)
set(platform_uses_dos terminal bios core)

set(layer_subject "A platform folder")
set(layer_prefix "platform/")
set(layer_below_all "the C++ and host libraries only")
set(layer_names ${platform_layers} testing)
foreach(folder ${platform_layers})
  set(layer_match_${folder} "^${folder}/")
  set(layer_uses_${folder} ${platform_uses_${folder}})
endforeach()
set(layer_match_testing "^testing/")
set(layer_uses_testing ${platform_layers})
