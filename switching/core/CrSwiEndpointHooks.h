#pragma once
// Gives the connectable objects below the switching core what they ask of
// it: country, music on hold, FSK signal kind, the calls on connection
// paths and slot administrators, the wave player's start of a call
// recording.

void crswi__installEndpointHooks();
