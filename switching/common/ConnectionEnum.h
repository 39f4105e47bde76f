#pragma once
// The kind of a connection; 7 marks a held party, 8 no kind set.

enum ConnectionEnum : unsigned {
    ConnectionOneWay = 0,
    ConnectionTwoWay = 1,
    ConnectionIntrusion = 2,
    ConnectionSilentIntrusion = 3,
    ConnectionCallWaiting = 4,
    ConnectionConference = 5,
    ConnectionAnnouncement = 6,
    ConnectionHeld = 7,
    ConnectionUndef = 8,
};
