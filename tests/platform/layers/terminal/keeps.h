// A terminal file that keeps to the folders below it.
#pragma once
#include "platform/bios/keyboard.h"
#include "platform/core/cp437.h"
