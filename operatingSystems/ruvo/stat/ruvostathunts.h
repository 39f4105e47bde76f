#pragma once
// Hunts block: pending hunts made by or on behalf of a process.

#include "ruvostatblock.h"

void ruvostathunts__dataSet(RuvoStatBlockT block);
uint32_t ruvostathunts__getNoOfForSpid(uint32_t spid);
// Detail line of the n-th (from 0) counted hunt.
void ruvostathunts__printForSpid(uint32_t spid, uint32_t n);
