#pragma once
// Codecs a DSP wave-file player or recorder handles.

enum CrConCodecListEnum : unsigned {
    CrConCodecListG711 = 1,
    CrConCodecListG729 = 2,
    CrConCodecListG729OrG711 = 3,
};
