// Access to the PC's memory block.
//
// A program started by lnrpc finds the block's handle in the environment variable LNRPC_SHM and
// attaches to it on first use. Without the variable (unit tests, tools) the program works on a
// private block in its own memory, initialised as a freshly booted PC.
#pragma once

#include "platform/core/pc_memory.h"

namespace platform {

// Name of the environment variable that carries the shared block's handle.
inline constexpr const char* kPcMemoryEnv = "LNRPC_SHM";

// The block every service works on. Never fails: falls back to the private block.
PcMemory& Pc();

// True when Pc() is a block shared with a running lnrpc.
bool AttachedToPc();

// Fills a block as a freshly booted PC has it (text mode, empty key ring, Num Lock on, C: current,
// driver present, the program palette registers of a VGA BIOS).
void InitialisePcMemory(PcMemory& pc);

// Makes Pc() use `pc` (lnrpc, which creates the shared block, and tests). Pass nullptr to go back
// to the private block.
void UsePcMemory(PcMemory* pc);

}  // namespace platform
