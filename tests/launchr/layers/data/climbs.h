// A data file that reaches up into the forms.
#pragma once
#include "launchr/base/shared_state.h"
#include "launchr/forms/window_stack.h"
