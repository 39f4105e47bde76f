#pragma once
// Gives the connectable objects below the switching core what they ask of
// it: country, music on hold, FSK signal kind.

void crswi__installEndpointHooks();
