#pragma once
// The country's localisation file, as the switching process and the
// auxiliary process read it.

#include <string>

// "/home/orbalin/data/localisation/localisation_" + country name + "_1.txt",
// under the test root when one is set.
std::string crswi__localisationPath();

// Characters 4 x index to 4 x index + 3 of a value as a word, the first
// character in the low-order byte (how reports quote a bad value).
unsigned crswi__textWord(char const* text, unsigned index);
