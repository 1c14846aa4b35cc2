# The source tree's top folders, for CheckLayers.cmake: the platform library under everything, the
# programs on the PC (the command interpreter, LAUNCHR) and the PC itself on the platform, and the
# tools, which may use LAUNCHR's file readers.
set(layer_subject "A source folder")
set(layer_prefix "")
set(layer_below_all "nothing of the project")
set(layer_names platform command launchr pc tools)
set(layer_match_platform "^platform/")
set(layer_uses_platform "")
set(layer_match_command "^command/")
set(layer_uses_command platform)
set(layer_match_launchr "^launchr/")
set(layer_uses_launchr platform)
set(layer_match_pc "^pc/")
set(layer_uses_pc platform)
set(layer_match_tools "^tools/")
set(layer_uses_tools launchr platform)
