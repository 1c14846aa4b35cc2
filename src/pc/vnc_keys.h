// A remote viewer's keys as the PC's keyboard: X keysyms, as the remote frame buffer protocol
// sends them, become PC key events for the keyboard's one way in (pc_keyboard.h).
//
// A keysym names what a key types on the viewer's side, not where the key sits. Keys that type no
// character (arrows, F keys, Enter, the modifiers, the keypad) are taken at the PC/AT key of that
// name. A printable character with neither Ctrl nor Alt held is typed as the US-keyboard key that
// types it delivers it, whatever the viewer's own layout and Shift state, so "!" arrives as "!".
#pragma once

#include <cstdint>
#include <optional>

#include "pc/pc_keyboard.h"

namespace pc {

// The PC/AT key a keysym names, pressed or let go; nothing for a keysym the PC has no key for.
// Letters come as their key whatever their case.
std::optional<PcKeyEvent> PcKeyFromKeysym(uint32_t keysym, bool down);

// The code page 437 character a keysym types (Latin-1 keysyms and the printable ASCII range),
// nothing for a keysym that types no character the PC has.
std::optional<uint8_t> CharacterFromKeysym(uint32_t keysym);

}  // namespace pc
