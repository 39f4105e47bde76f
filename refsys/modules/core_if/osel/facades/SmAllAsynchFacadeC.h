#pragma once
// Requests to the exchange's system manager "smSysServerProc".

#include "SmNwkServiceReqSigS.h"

#include "ArIpAddressC.h"
#include "ArMacAddressC.h"
#include "ArNodeIdC.h"
#include "HeapStr.h"
#include "SmAbsolutePortNrC.h"
#include "SmCircuitBoardIdC.h"
#include "SmCountryEnum.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"
#include "SmRelativePortNrC.h"
#include "SmVirtualPortNrC.h"

struct SmServiceCmdSigS;
class SmEquipmentIdStrC;

class SmAllAsynchFacadeC {
public:
    // A 0x9E03 of the type with the initial values; null without buffer.
    static SmNwkServiceReqSigS* allocServiceReqSig(SmNwkServiceReqTypeEnu type);
    // Sends it and waits up to 20 s for its 0x9E04, the one that echoes its
    // request type and input fields: the reply, or null. Other 0x9E04 that
    // come meanwhile are freed with a ramlog line.
    static SmNwkServiceReqSigS* sendAndWaitForReply(SmNwkServiceReqSigS* sig);
    // The own node; 0xFFFF (reported) when the system manager has none.
    static unsigned short sendAndWaitGetLocalNodeId();

    // Service requests: the answer, or the default without a reply. Those
    // taking an identifier ask nothing when it is undefined.
    static bool sendAndWaitGetPortInService(SmPortReferenceC const& port);
    static SmAbsolutePortNrC sendAndWaitGetAbsolutePortNr(SmPortReferenceC const& port);
    static SmPortReferenceC sendAndWaitGetPortRef(SmAbsolutePortNrC const& port);
    static SmPortReferenceC sendAndWaitGetPortRef(SmPortInterfaceTypeC const& type, ArNodeIdC const& node);
    static SmPortReferenceC sendAndWaitGetVirtualPortRef(SmVirtualPortNrC const& port);
    static SmPortInterfaceTypeC sendAndWaitGetPortInterfaceType(SmPortReferenceC const& port);
    static ArNodeIdC sendAndWaitGetNodeId(SmPortReferenceC const& port);
    static SmSysNodeStatusEnu sendAndWaitGetNodeStatus();
    static bool sendAndWaitGetLocalNodeIsSatellite();
    static bool sendAndWaitGetLocalNodeIsMaster();
    // name (at least smCountryNameSize bytes) gets the country's name.
    static SmCountryEnum sendAndWaitGetCountry(char* name);
    static SmCountryEnum sendAndWaitGetCountry(char* name, bool& flag);
    static ArVntProductEnu sendAndWaitGetProduct();
    static ArMacAddressC sendAndWaitGetMacAddress();
    static SmCircuitBoardIdC sendAndWaitGetCircuitBoardId(SmPortReferenceC const& port);
    static SmRelativePortNrC sendAndWaitGetRelativePortNr(SmPortReferenceC const& port);
    static ArVntProductEnu sendAndWaitGetProductForNodeId(unsigned short node);

    // Commands: whether sent; the prepare commands wait up to 5 s for the
    // confirmation and answer its flag.
    static SmServiceCmdSigS* allocServiceCmdSig(SmCommandEnu command);
    static bool sendFirstStart();
    static bool sendExecuteEmergencyUpload();
    static bool sendRestartCPU1();
    static bool sendRestartCPU2();
    static bool sendPreBarAllCards();
    static bool sendExecuteFactoryMode();
    static bool sendFanTest();
    static bool sendShutdownCPU1();
    static bool sendShutdownCPU2();
    static bool sendShutdownAll();
    static bool sendStartCPU2();
    static bool sendSetDefaultIP();
    static bool sendEnableFreeSystemAccess();
    static bool sendDisableFreeSystemAccess();
    static bool sendEnablePPPLANRouting();
    static bool sendDisablePPPLANRouting();
    static bool sendAndWaitPrepareRestartCPU1();
    static bool sendAndWaitPrepareShutdownCPU1();
    static bool sendAndWaitPrepareShutdownAll();
    static bool sendHostRestartRequest();

    // Other requests (waits of 5 s; the defaults without a reply).
    static bool sendChangeIP(unsigned a, unsigned b, unsigned c);
    static bool sendAndWaitGetIpParameters(unsigned& p1, unsigned& p2, unsigned& p3, ArMacAddressC& mac,
                                           unsigned& p5, unsigned& p6, bool& flag, HeapStr& text);
    static bool sendAndWaitGetAinState(HeapStr& state);
    static bool sendAndWaitGetFileSystemInfo(float& first, float& second);
    static bool sendAndWaitIsNodeMaster();
    static bool sendAndWaitIsNodeOnlineSatellite();
    static bool sendAndWaitIsNodeOfflineSatellite();
    static bool sendAndWaitIsCpu2CardPresent();
    static unsigned sendAndWaitGetMasterIpAddress();
    static bool sendAndWaitGetProductInfo(HeapStr& t1, HeapStr& t2, HeapStr& t3, HeapStr& t4);
    static bool sendAndWaitCreateSatellite(ArNodeIdC const& node, SmEquipmentIdStrC const& equipmentId,
                                           ArIpAddressC const& ip);
    static bool sendAndWaitDestroySatellite(ArNodeIdC const& node);
    static bool sendWriteSVMModeResponse(bool flag);
};
