// A service that keeps to the state and the files below it.
#pragma once
#include "command/redirect.h"
#include "command/shell_state.h"
