// Music-on-hold settings of a node (0x6C2B to 0x6C2D) and the registration
// of a satellite (0x6C40), none of them answered.

#include "CrSwiContC.h"

#include "CrMgrMusicOnHoldC.h"
#include "CrSwiContTrace.h"
#include "SwitchCmdRecords.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>
#include <string>

void CrSwiContC::executeMusicOnHoldCommand(SigRec*& sig)
{
    CrMgrMusicOnHoldC* music = CrMgrMusicOnHoldC::getInstance();
    switch (sig->sigNo) {
    case SwitchMusicSettingsSig: {
        if (!crswi__holds(sig, sizeof(SwitchMusicSettingsRec))) return;
        auto const& request = *reinterpret_cast<SwitchMusicSettingsRec const*>(sig);
        music->setMohSettings(ArNodeIdC(request.node), CrMusicSourceC(request.source),
                              CrMusicVolumeC(request.volume));
        break;
    }
    case SwitchMusicOnHoldFileNameSig: {
        const unsigned nameAt = offsetof(SwitchMusicOnHoldFileNameRec, name);
        if (!crswi__holds(sig, nameAt + 1)) return;
        // The name must end within the signal.
        char const* name = reinterpret_cast<char const*>(sig) + nameAt;
        const size_t length = strnlen(name, OsLibDeviceSynchFacadeC::bufSize(&sig) - nameAt);
        if (!crswi__holds(sig, unsigned(nameAt + length + 1))) return;
        auto const& request = *reinterpret_cast<SwitchMusicOnHoldFileNameRec const*>(sig);
        music->setMusicFileName(ArNodeIdC(request.node), std::string(name, length));
        break;
    }
    case SwitchMusicOnHoldForIPPhonesSig: {
        if (!crswi__holds(sig, sizeof(SwitchMusicOnHoldForIPPhonesRec))) return;
        auto const& request = *reinterpret_cast<SwitchMusicOnHoldForIPPhonesRec const*>(sig);
        music->setMohForIPPhones(ArNodeIdC(request.node), request.on);
        break;
    }
    default: break;
    }
}

void CrSwiContC::handleSatelliteRegistration(SigRec*& sig)
{
    if (myIsSatellite || !crswi__holds(sig, sizeof(SwitchSatRegistrationRec))) return;
    auto const& request = *reinterpret_cast<SwitchSatRegistrationRec const*>(sig);
    const ArNodeIdC node(request.node);
    CrMgrMusicOnHoldC* music = CrMgrMusicOnHoldC::getInstance();
    const unsigned registration = request.registration;
    switch (registration) {
    case SatRegistrationCreate: music->create(node); break;
    case SatRegistrationInit: music->init(node, false); break;
    case SatRegistrationDestroy: music->destroy(node); break;
    default: crswi__traceError("Unknown registration type %d", int(registration)); break;
    }
}
