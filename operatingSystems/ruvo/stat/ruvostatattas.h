#pragma once
// Attaches block: pending attaches by invoking and by supervised process.

#include "ruvostatblock.h"

void ruvostatattas__dataSet(RuvoStatBlockT block);
uint32_t ruvostatattas__getNoOfForSpidInvoker(uint32_t spid);
uint32_t ruvostatattas__getNoOfForSpidSupervise(uint32_t spid);
// Detail line of the n-th (from 0) counted attach.
void ruvostatattas__printForSpidInvoker(uint32_t spid, uint32_t n);
void ruvostatattas__printForSpidSupervise(uint32_t spid, uint32_t n);
