# The command interpreter's files from the bottom up, for CheckLayers.cmake: what every part uses
# (lines, messages, output, parsing, expansion, the environment, file patterns, the prompt,
# redirection, volume labels), the interpreter's state, DOS programs handed to DOSBox, the services
# on it (programs, the typed line), the
# interpreter itself (the command line loop and the built-ins, which run command lines in turn),
# and the program's main().
set(layer_subject "A command interpreter file")
set(layer_prefix "command/")
set(layer_below_all "platform only")
set(layer_names base state dos_programs services interpreter main)
set(layer_match_base "^(line_source|batch_file|messages|output|parse|expand|environment|file_match|\
prompt|redirect|volume)\\.")
set(layer_uses_base "")
set(layer_match_state "^shell_state\\.")
set(layer_uses_state base)
set(layer_match_dos_programs "^dos_program\\.")
set(layer_uses_dos_programs state base)
set(layer_match_services "^(program|line_editor)\\.")
set(layer_uses_services dos_programs state base)
set(layer_match_interpreter "^(shell|builtins|command_table|cmd_[a-z]+)\\.")
set(layer_uses_interpreter services dos_programs state base)
set(layer_match_main "^main\\.cpp$")
set(layer_uses_main interpreter services dos_programs state base)
