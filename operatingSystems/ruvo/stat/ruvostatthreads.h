#pragma once
// Threads block with each thread's name, receive-control and receive-list
// sub-blocks, and the printed table.

#include "ruvostatargs.h"
#include "ruvostatblock.h"

// Takes the threads block over; every thread starts without sub-blocks.
void ruvostatthreads__dataSet(RuvoStatBlockT block);
// Attach a sub-block to the thread its head names (1-based index at +24).
// Moved out of block when attached; false (block untouched) when no threads
// block is held or the index is outside it.
bool ruvostatthreads__dataSetName(RuvoStatBlockT& block);
bool ruvostatthreads__dataSetRecvCtrl(RuvoStatBlockT& block);
bool ruvostatthreads__dataSetRecv(RuvoStatBlockT& block);

void ruvostatthreads__dataPrint(const RuvoStatArgsS& args);
