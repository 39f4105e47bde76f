#pragma once
// Values the endpoints take in their switching calls.

#include "CrDspToneEnums.h"

enum CrConDtmfEnum : unsigned { CrConDtmfDone = 3 };
enum CrBChanInfoEnum : unsigned {};
enum CrAnalogInfoEnum : unsigned {};
enum CrAceProtocolEnum : unsigned { CrAceProtocol1 = 1, CrAceProtocol2 = 2 };
