// A core file that reaches up into DOS.
#pragma once
#include "platform/core/pc_memory.h"
#include "platform/dos/file.h"
