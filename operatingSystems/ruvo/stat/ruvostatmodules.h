#pragma once
// Modules and receivers blocks: held only for their (muted) dumps.

#include "ruvostatblock.h"

void ruvostatmodules__dataSet(RuvoStatBlockT block);
void ruvostatrecvs__dataSet(RuvoStatBlockT block);
