#include "CrAllMainProcC.h"

#include "CrCbmGeneralCallBell.h"
#include "CrSwiContTrace.h"

#include "ConstStr.h"
#include "CrDspInterfaceC.h"
#include "MaAllAsynchFacadeC.h"
#include "SignalT.h"
#include "oselsharedend.h"

namespace {

struct CrAllStartBellRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned short unused8;
    SignalT<unsigned short> code;
};

struct PgpReadTempSensorRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> process;
};

struct PgpWriteGPIORec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> value;
};

struct CrAllAnswerRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> done;
    unsigned char unused9[3];
};

void reportUnknown(unsigned short code, unsigned sender, unsigned family, unsigned operation)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, code, 0, sender, family, operation, ArNodeIdC());
}

}  // namespace

CrAllMainProcC::CrAllMainProcC()
    : ArPrcWatchDogC(ConstStr("crAllMainProc")), myTempSensorId(std::make_unique<CrDspResourceIdC>())
{
}

CrAllMainProcC::~CrAllMainProcC()
{
    CrDspResourceIdC* sensor = myTempSensorId.release();
    osel_deleteAfterAllThreads([sensor] { delete sensor; });
}

void crAllMainProc()
{
    CrAllMainProcC process;
    process.startup();
}

void CrAllMainProcC::init() { crCbmInitGeneralCallBellAdm(); }

void CrAllMainProcC::handleSig(SigRec*& sig)
{
    const unsigned family = sig->sigNo >> 8;
    const unsigned operation = sig->sigNo & 0xFF;
    switch (sig->sigNo) {
    case CrAllStartBellSig:
        if (crswi__holds(sig, sizeof(CrAllStartBellRec)))
            crCbmStartGeneralCallBellJob(reinterpret_cast<CrAllStartBellRec*>(sig)->code);
        return;
    case CrAllStopBellSig: crCbmStopGeneralCallBellJob(); return;
    case CrAllAllocTempSensorSig: answer(sig, allocTempSensor()); return;
    case CrAllDeallocTempSensorSig: answer(sig, deallocTempSensor()); return;
    case CrAllReadTempSensorSig: answer(sig, readTempSensor(sig)); return;
    case CrAllWriteGpioSig: answer(sig, writeGPIO(sig)); return;
    case CrCbmBellTmoSig: crCbmStartGeneralCallBellTmo(sig); return;
    default: break;
    }
    if (family == CrAllMainFamily)
        reportUnknown(20120, OsLibDeviceSynchFacadeC::sender(&sig), family, operation);
    else if (family == CrAllTimerFamily)
        reportUnknown(20119, OsLibDeviceSynchFacadeC::sender(&sig), family, operation);
    else
        ArPrcWatchDogC::handleSig(sig);
}

bool CrAllMainProcC::allocTempSensor()
{
    if (myTempSensorId->isValid()) return true;
    return CrDspInterfaceC::getInstance()->allocTempSensor(*myTempSensorId);
}

bool CrAllMainProcC::deallocTempSensor()
{
    if (!myTempSensorId->isValid()) return true;
    return CrDspInterfaceC::getInstance()->deallocResource(*myTempSensorId);
}

bool CrAllMainProcC::readTempSensor(SigRec* sig)
{
    if (!myTempSensorId->isValid() || !crswi__holds(sig, sizeof(PgpReadTempSensorRec))) return false;
    return CrDspInterfaceC::getInstance()->readTemperatureSensor(*myTempSensorId,
                                                                 reinterpret_cast<PgpReadTempSensorRec*>(sig)->process);
}

bool CrAllMainProcC::writeGPIO(SigRec* sig)
{
    if (!crswi__holds(sig, sizeof(PgpWriteGPIORec))) return false;
    return CrDspInterfaceC::getInstance()->writeToGPIO(reinterpret_cast<PgpWriteGPIORec*>(sig)->value);
}

void CrAllMainProcC::answer(SigRec* request, bool done)
{
    auto* reply = static_cast<CrAllAnswerRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(CrAllAnswerRec), CrAllAnswerSig));
    if (reply == nullptr) return;
    reply->done = done;
    OsLibDeviceSynchFacadeC::send(&reply, OsLibDeviceSynchFacadeC::sender(&request));
}
