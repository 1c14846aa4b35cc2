// The interpreter's state reaching up into the programs it runs.
#pragma once
#include "command/line_source.h"
#include "command/program.h"
