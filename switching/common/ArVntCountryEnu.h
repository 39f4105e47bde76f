#pragma once
// The exchange's country as the system manager numbers it.

enum ArVntCountryEnu : unsigned { ArVntCountryUndef = 55 };
