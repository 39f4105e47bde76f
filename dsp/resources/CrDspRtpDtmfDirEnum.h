#pragma once
// Where an RTP channel sends the DTMF tone a caller asks for.

enum CrDspRtpDtmfDirEnum : unsigned {
    CrDspRtpDtmfToTdm = 0,
    CrDspRtpDtmfToNetwork = 1,
};
