#pragma once
// The board model, read once at start from "/proc/device-tree/model".

#include <cstdint>

enum : uint32_t {
  oseldrzsocModelUnknown = 0,
  oseldrzsocModelCn81xx = 1,
  oseldrzsocModelCn9130 = 2,
  oseldrzsocModelCn9130TestBoard = 3,
};

// Status of a program ended on a board model it does not know.
enum : int { oseldrzsocExitUnknownModel = 214 };

// Reads the model; a missing or unreadable file counts as an empty model
// text, that is an unknown board.
void oseldrzsoc__doStaticInitialisaion();

// True for the CN9130 boards. An unknown board ends the program with
// oseldrzsocExitUnknownModel after its ramlog lines.
bool oseldrzsoc__checkIf9130();

uint32_t oseldrzsoc__modelType();
