#pragma once
// Where a fax-tone detector of an IP endpoint listens: its write (send) or
// its read (receive) time slot.

enum CrT38DirectionEnu : unsigned int {
    CrT38DirectionSend = 0,
    CrT38DirectionReceive = 1,
    CrT38DirectionUndef = 2,
};
