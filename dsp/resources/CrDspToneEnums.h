#pragma once
// Plain enumerations of the DSP interface, carried as 32-bit values in
// requests, connection records and command words.

// The DSP's tone code: 0-15 the DTMF signs, the call-progress tones of the
// tone bank, 62 no tone.
enum crDspToneEnum : unsigned { crDspToneNone = 62 };

// A level passed to the DSP as level x 64 in word 0 of a set-up.
enum crDspAttenuationEnum : unsigned { crDspAttenuationDefault = 41 };

// The line state an FSK channel works in.
enum CrDspFskHookStateEnum : unsigned { CrDspFskOffHook = 0, CrDspFskOnHook = 1 };

// The FSK sender's modulation: ITU-T V.23 or Bell 202.
enum CrDspFskFrequencyEnum : unsigned { CrDspFskV23 = 0, CrDspFskBell202 = 1 };
