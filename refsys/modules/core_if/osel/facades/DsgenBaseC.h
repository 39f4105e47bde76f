#pragma once
// Interface classes of the exchange's data-store library. Nothing here makes
// objects of them; they are declared so that code built against them links.

#include <cstddef>

class DsgenBaseC {
public:
    virtual ~DsgenBaseC();
    // The memory comes from the shared heap.
    static void operator delete(void* p);
};

class DsobjIface : public DsgenBaseC {
public:
    ~DsobjIface() override;
};

class DstrnIface : public DsobjIface {
public:
    ~DstrnIface() override;
};

class DslckIface : public DstrnIface {
public:
    ~DslckIface() override;
};

class DsblkIface : public DslckIface {
public:
    ~DsblkIface() override;
};

class DstrnLog {
public:
    virtual ~DstrnLog();
};
