// A remote viewer's keys as the PC's keyboard: X keysyms, as the remote frame buffer protocol
// sends them, become the host key events the window translates, so both go through one table.
//
// A keysym names what a key types on the viewer's side, not where the key sits. Keys that type no
// character (arrows, F keys, Enter, the modifiers, the keypad) are taken at the PC/AT key of that
// name. A printable character with neither Ctrl nor Alt held is typed as the US-keyboard key that
// types it delivers it, whatever the viewer's own layout and Shift state, so "!" arrives as "!".
#pragma once

#include <cstdint>
#include <optional>

#include "pc/sdl_keys.h"

namespace pc {

// The host key event at a keysym's PC/AT position, for the window's translation; nothing for a
// keysym the PC has no key for. Letters come as their key whatever their case.
std::optional<SdlKeyEvent> SdlKeyFromKeysym(uint32_t keysym, bool down);

// The code page 437 character a keysym types (Latin-1 keysyms and the printable ASCII range),
// nothing for a keysym that types no character the PC has.
std::optional<uint8_t> CharacterFromKeysym(uint32_t keysym);

}  // namespace pc
