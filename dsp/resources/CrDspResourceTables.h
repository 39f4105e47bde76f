#pragma once
// What the DSP manager wants of a DSP: the resource-minimum table (one row
// per kind of module, loaded when the DSP's data is built) and the
// function-resource table (resources per unit of a firmware function, added
// by each software-load request). A row ends at its first entry of no kind.

#include "CrDspValues.h"

struct CrDspResourceMinStruct {
    CrDspResourceEnumC type;
    unsigned char count = 0;
};

const unsigned crDspResMinRows = 7;
const unsigned crDspFuncResRows = 11;
const unsigned crDspTableColumns = 30;

extern const CrDspResourceMinStruct ResMinArray[crDspResMinRows][crDspTableColumns];
extern const CrDspResourceMinStruct FuncResArray[crDspFuncResRows][crDspTableColumns];
