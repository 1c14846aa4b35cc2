// A base file that keeps to the platform.
#pragma once
#include "platform/core/pc_memory.h"
