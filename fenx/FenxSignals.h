#pragma once
// Signals of family 0xDF: requests to the gateway and its answers. Word 0
// is the number (host order), fields begin at byte 8, multi-byte fields in
// network order.

enum FenxSigE : unsigned {
    FenxSigEnableTrace = 0xDF01,
    FenxSigDisableTrace = 0xDF02,
    FenxSigStartToLog = 0xDF03,
    FenxSigStopToLog = 0xDF04,
    FenxSigInitInterface = 0xDF05,
    FenxSigReInitInterface = 0xDF06,
    FenxSigNetworkGetRequest = 0xDF07,
    FenxSigNetworkGetResponse = 0xDF08,
    FenxSigCertificateGetRequest = 0xDF09,
    FenxSigCertificateGetResponse = 0xDF0A,
    FenxSigConnectionQuery = 0xDF0B,
    FenxSigConnectionState = 0xDF0C,
    FenxSigSensorGetRequest = 0xDF0D,
    FenxSigSensorSetRequest = 0xDF0E,
    FenxSigRebootConfirmation = 0xDF0F,
    FenxSigRebootConfirmationSent = 0xDF10,
    FenxSigShutdownConfirmation = 0xDF11,
    FenxSigShutdownConfirmationSent = 0xDF12,
    FenxSigEidGetRequest = 0xDF13,
    FenxSigEidGetResponse = 0xDF14,
    FenxSigDectIdGetRequest = 0xDF15,
    FenxSigDectIdGetResponse = 0xDF16,
    FenxSigMdBlockCalibGetRequest = 0xDF17,
    FenxSigMdBlockCalibGetResponse = 0xDF18,
    FenxSigNtpGetRequest = 0xDF19,
    FenxSigNtpGetResponse = 0xDF1A,
    FenxSigEventLogSetRequest = 0xDF1B,
    FenxSigTimezoneGetRequest = 0xDF1C,
    FenxSigTimezoneGetResponse = 0xDF1D,
    FenxSigDateTimeGetRequest = 0xDF1E,
    FenxSigDateTimeGetResponse = 0xDF1F,
    FenxSigSecurityFtpGetRequest = 0xDF20,
    FenxSigSecurityFtpGetResponse = 0xDF21,
    FenxSigCallBackEvent = 0xDF22,
    FenxSigConfigChangeRegister = 0xDF23,
    FenxSigConfigChangeDeRegister = 0xDF24,
    FenxSigConfigChanged = 0xDF25,
    FenxSigTeSuInterfaceTimeout = 0xDF26,
};

enum : unsigned { FenxFamily = 0xDF };

// Configuration items of the change registrations and notifications.
enum FenxConfigChangeItemEnu : int {
    FenxConfigAll = 0,
    FenxConfigNetwork = 1,
    FenxConfigNtp = 4,
    FenxConfigDateTime = 5,
    FenxConfigTimezone = 6,
    FenxConfigPlatformEvent = 7,
    FenxConfigPlatformEventOther = 8,
};

// Answer sizes.
enum : unsigned {
    FenxSizeBare = 8,
    FenxSizeConnectionState = 12,
    FenxSizeNetwork = 13672,
    FenxSizeCertificates = 2844,
    FenxSizeIdentity = 44,
    FenxSizeCalibration = 920,
    FenxSizeNtp = 76,
    FenxSizeTimezone = 112,
    FenxSizeDateTime = 20,
    FenxSizeFtp = 12,
    FenxSizeConfigChanged = 12,
    FenxSizeCallBackEvent = 16,
};

// Longest text a request carries.
enum : unsigned { FenxRequestTextMax = 100 };
