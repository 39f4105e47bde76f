#pragma once
// A path name built step by step; its text lives in the tracking allocator
// and is replaced whole on every change.

#include "RaloObjIdC.h"

class RaloPathNameC : public RaloObjIdC {
public:
    RaloPathNameC();
    ~RaloPathNameC() override;

    void setBaseName(const char* path);
    void expandBaseName(const char* name);
    void setFileName(const char* name) { expandBaseName(name); }
    const char* getPathName() const { return path ? path : ""; }

private:
    void replace(const char* first, const char* second);

    unsigned length;
    char* path;
};
