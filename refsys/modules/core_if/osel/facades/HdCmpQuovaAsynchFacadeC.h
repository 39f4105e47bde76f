#pragma once
// Dump and tracing commands to the switching-device driver
// "hdCmpSwitchingProc" and the PRI driver "hdCmpQuovaProc".

class HdCmpSwitchingDeviceAsynchFacadeC {
public:
    static bool sendDumpConnection(unsigned char selector, bool flag);
};

class HdCmpQuovaAsynchFacadeC {
public:
    static bool sendDumpConnection(unsigned char selector, bool flag);
    static bool sendSetTracing(bool on);
};
