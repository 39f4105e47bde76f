#pragma once
// The exchange's localisation files ("localisation_" country "_1.txt" and
// the like in the localisation directory) and the customised file whose
// values are merged over them in memory.

#include "ArLibKeyValueLines.h"

// Whether path begins with the localisation directory and "localisation".
bool arLibIsLocalisationFile(char const* path);
// Whether path begins with the customised file's name without ".txt".
bool arLibIsCustomisedLocalisationFile(char const* path);

// Gives the keys that the customised file sets the customised values, in
// the sections of the same header; adds nothing. Without the customised
// file nothing changes.
void arLibMergeCustomisedLocalisation(ArLibKvpLines& lines);
