#pragma once
// The connection manager of one connection identifier, as the switch
// manager holds it: owned, deleted when its identifier is freed (which
// closes the connection), and dumped to the switch monitor.

class HeapStr;

class CrConMgrC {
public:
    virtual ~CrConMgrC() = default;
    // Appends the short (one line) or detailed dump.
    virtual void dumpConnection(HeapStr& text, bool detailed) const = 0;
};
