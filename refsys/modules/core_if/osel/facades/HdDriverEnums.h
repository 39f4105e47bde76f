#pragma once
// Enumerations of the hardware drivers' interface. Their values are the
// drivers' own; the programs pass them through as numbers.

enum HdAllModuleTypeEnum : unsigned char {};

class HdCmpSwitchingDeviceDriverSpecC {
public:
    enum HdCmpSwitchingTransModeEnum : unsigned {};
    enum HdCmpSwitchingDirEnum : unsigned {};
};

class HdCmpDspDeviceSpecC {
public:
    enum HdCmpDspDpiBufferTypeEnum : unsigned {};
};

enum HdPrtAnaLineStateEnu : unsigned {};
enum HdPrtAnaAttEnu : unsigned {};
enum HdPrtAnaSubscPortModeEnu : unsigned {};
enum HdPrtAnaSubscPortStateEnu : unsigned {};
enum L2ModeEnum : unsigned {};
enum BusConfigEnu : unsigned {};
enum L3M1ProtocolEnu : unsigned {};
enum IsdnCtrlMinorEnu : unsigned {};
enum L2MonFalcModeEnu : unsigned {};

namespace XaTrunk {
class ReleaseSignalTypeC {
public:
    enum Values : unsigned {};
};
class ImpedanceC {
public:
    enum Values : unsigned {};
};
}  // namespace XaTrunk
