// A base file that keeps to the platform.
#pragma once
#include "platform/pc_memory.h"
