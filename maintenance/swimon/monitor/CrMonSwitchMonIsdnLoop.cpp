// "il": every in-service B channel of the ISDN ports looped back to itself,
// or, when loops are set, all of them removed. The loops belong to the
// program and stay until "il" is given again.

#include "CrMonSwitchMonC.h"

#include "CrAceFactoryC.h"
#include "CrAceIsdnC.h"
#include "CrConConnPathC.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "HdPrtPortNrC.h"
#include "SmAllAsynchFacadeC.h"

namespace {

struct LoopS {
    LoopS* next;
    CrAceIsdnC* endpoint;
    CrConConnPathC* path;
};
LoopS* ourLoops = nullptr;

const unsigned loopConnectionKind = 1;

unsigned channelsOf(unsigned char portType)
{
    switch (portType) {
    case 16:
    case 17: return 30;
    case 19: return 23;
    case 20:
    case 21: return 2;
    default: return 0;
    }
}

void loop(LoopS& entry, HdPrtPortNrC port, unsigned channel)
{
    const SmPortReferenceC portRef =
        SmAllAsynchFacadeC::sendAndWaitGetPortRef(SmAbsolutePortNrC(HdPrtPortDeviceSynchFacadeC::getAbsFromIsdn(port)));
    if (!portRef.isValid() || !SmAllAsynchFacadeC::sendAndWaitGetPortInService(portRef)) return;
    entry.endpoint = CrAceFactoryC::getInstance().createIsdn(portRef, channel, SmCountryEnum(static_cast<unsigned char>(0)));
    if (entry.endpoint == nullptr) return;
    CrConConnPathC* path = nullptr;
    if (!CrConConnPathC::evaluatePath(loopConnectionKind, entry.endpoint, entry.endpoint, path) || path == nullptr)
        return;
    CrConErrorC result;
    path->allocate(result);
    path->connectSend(result, nullptr, 1);
    entry.path = path;
}

}  // namespace

void CrMonSwitchMonC::isdnLoop()
{
    if (ourLoops != nullptr) {
        while (LoopS* entry = ourLoops) {
            ourLoops = entry->next;
            if (entry->path != nullptr) {
                CrConErrorC result;
                entry->path->disconnectSend(result);
                entry->path->deallocate(result);
                delete entry->path;
            }
            delete entry->endpoint;
            delete entry;
        }
        printLn("\r\n LOOP's disconnected\r\n");
        return;
    }
    for (HdPrtPortNrC port(0); port < HdPrtPortDeviceSynchFacadeC::getNumberOfIsdnPorts(); port++) {
        const long long device = HdPrtPortDeviceSynchFacadeC::findUniqueIsdnPort(port);
        const unsigned channels = channelsOf(HdPrtPortDeviceSynchFacadeC::getPortType(device));
        for (unsigned channel = 0; channel < channels; ++channel) {
            ourLoops = new LoopS{ourLoops, nullptr, nullptr};
            loop(*ourLoops, port, channel);
        }
    }
    printLn("\r\n isdn LOOP's connected\r\n");
}
