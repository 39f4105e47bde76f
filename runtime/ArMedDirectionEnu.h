#pragma once
// Media direction of an IP peer as its call signalling states it.

enum ArMedDirectionEnu : unsigned int {
    ArMedDirectionUndef = 0,
    ArMedDirectionSendOnly = 1,
    ArMedDirectionReceiveOnly = 2,
    ArMedDirectionSendReceive = 3,
    ArMedDirectionInactive = 4,
};
