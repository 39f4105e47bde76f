#pragma once
// What the IP phone endpoint needs from the switching core above it: whether
// this node is a satellite, and whether IP phones hear the node's music on
// hold. Until the switching process installs them: the master, no music.

struct CrIpPhoneHooksS {
    bool (*localNodeIsSatellite)();
    bool (*mohForIpPhones)();
};

void cripphone__installHooks(CrIpPhoneHooksS const& hooks);
CrIpPhoneHooksS const& cripphone__hooks();
