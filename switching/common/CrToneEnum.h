#pragma once
// A tone of the switching requests; 0 is no tone.

enum CrToneEnum : unsigned { CrToneNone = 0 };
