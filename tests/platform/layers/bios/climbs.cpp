// A BIOS file that reaches up into the console terminal.
#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/terminal/screen.h"
