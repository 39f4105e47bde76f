#pragma once
// A satellite's equipment identifier as the system manager names it.

#include "ArFixedStrT.h"

class SmEquipmentIdStrC : public ArFixedStrT<64> {};
