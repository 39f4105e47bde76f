// Placeholders of the FSK and analog-modem operations until the endpoint
// resources offer the DSP calls they need: each refuses.

#include "CrAceC.h"

bool CrAceC::startFskDemodulator(CrConErrorC&, unsigned, CrDspFskHookStateEnum, bool) { return false; }
bool CrAceC::stopFskDemodulator(CrConErrorC&) { return false; }
bool CrAceC::startFskModulatorRx(CrConErrorC&, SwitchFskModulatorRec*) { return false; }
bool CrAceC::startFskModulatorTx(CrConErrorC&, SwitchFskModulatorRec*) { return false; }
bool CrAceC::stopFskModulator(CrConErrorC&) { return false; }
bool CrAceC::startAnalogModem(CrConErrorC&, bool) { return false; }
bool CrAceC::stopAnalogModem(CrConErrorC&) { return false; }
bool CrAceC::analogModemUpdateDisconnectV42(CrConErrorC&) { return false; }
