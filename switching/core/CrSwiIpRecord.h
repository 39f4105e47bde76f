#pragma once
// The IP details of a switch object as the switching process of another node
// receives them in 0x6C05, both ways.

#include "CrIPInformationC.h"
#include "SwitchObjectRecords.h"

// Everything from byte 16 on; the texts are cut so that they end in a NUL.
void crswi__fillIpRecord(SwitchObjectIPRec& record, CrIPInformationC const& info);
// The details a request carries; texts without their NUL end at the field.
CrIPInformationC crswi__readIpRecord(SwitchObjectIPRec const& record);
