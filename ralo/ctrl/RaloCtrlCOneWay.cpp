// The open-one-way commands: their parameter record travels to the
// manager, which frees it (from the ordinary heap).

#include "RaloCtrlC.h"

#include "RaloCryptoC.h"
#include "RaloCtrlMainC.h"
#include "RaloEnvC.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* trueFalse(bool value) { return value ? "true" : "false"; }

const char* suiteLine(std::uint32_t suite) {
    switch (suite) {
        case RaloCtrlRTPCIPHER_NO_SECURITY:
            return "/* RALO Test */   para.dataCipher.RtpCipher = RaloCtrlRTPCIPHER_NO_SECURITY;";
        case RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80:
            return "/* RALO Test */   para.dataCipher.RtpCipher = RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80;";
        case RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32:
            return "/* RALO Test */   para.dataCipher.RtpCipher = RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32;";
        default:
            return "/* RALO Test */   para.dataCipher.RtpCipher = RaloCtrlRTPCIPHER_<unknown>;";
    }
}

void cn(int line, const char* text) { RaloEnvC::trace(__FILE__, line, RaloEnvTraceCN, "%s", text); }

// The call as a block of a test program; never the key, salt or text.
void traceOpenBlock(unsigned requester, const RaloCtrlIpOpenOneWayPara& para) {
    cn(__LINE__, "/* RALO Test */ {");
    cn(__LINE__, "/* RALO Test */   RaloCtrlIpOpenOneWayPara para =");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */       { %s, %u, %u, 0x%08X, %u, 0x%08X, %u };",
                    trueFalse(para.direction != 0), para.portRef, para.channel, para.remoteAddr, para.remotePort, para.localAddr,
                    para.localPort);
    cn(__LINE__, "/* RALO Test */ ");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */   para.dataCipher.SecureStringLen = %u;",
                    para.dataCipher.SecureStringLen);
    cn(__LINE__, "/* RALO Test */   para.dataCipher.SecureString[0] = '\\0';");
    cn(__LINE__, suiteLine(para.dataCipher.RtpCipher));
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN,
                    "/* RALO Test */   para.dataCipher.MasterKeyLength = (unsigned short) %i;", para.dataCipher.MasterKeyLength);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */   para.dataCipher.SaltLength = (unsigned short) %i;",
                    para.dataCipher.SaltLength);
    cn(__LINE__, "/* RALO Test */ ");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN,
                    "/* RALO Test */   retInt = RaloCtrlC::IpOpenOneWayV2( 0x%08X, false, &para );", requester);
    cn(__LINE__, "/* RALO Test */ }");
}

// A record nobody takes over: its key goes with it.
void discard(RaloCtrlIpOpenOneWayPara* para) {
    para->wipeKey();
    std::free(para);
}

int sendOpen(unsigned requester, RaloCtrlIpOpenOneWayPara* para) {
    RaloCtrlCmdMan1IpOpenOneWayS record;
    std::memset(&record, 0, sizeof record);
    record.head.len = sizeof record;
    record.head.cmd = RaloCtrlCmdMan1IpOpenOneWay;
    record.requester = requester;
    record.para = para;
    RaloCtrlCmdS* head = &record.head;
    const int result = RaloCtrlManagerCtrl->SendCmd(&head);
    // A record that did not go out stays with the sender.
    if (result != 0) discard(para);
    RaloCtrlC::waitForReady(RaloCtrlCmdMan2IpOpenOneWay);
    return result;
}

}  // namespace

int RaloCtrlC::IpOpenOneWay(unsigned requester, bool send, unsigned portRef, unsigned channel, unsigned remoteAddr,
                            unsigned remotePort, unsigned localAddr, unsigned localPort) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN,
                    "/* RALO Test */ retInt = RaloCtrlC::IpOpenOneWay( 0x%08X, %s, %u, %u, 0x%08X, %u, 0x%08X, %u );", requester,
                    trueFalse(send), portRef, channel, remoteAddr, remotePort, localAddr, localPort);
    if (RaloCtrlManagerCtrl == nullptr) return 552;
    auto* para = static_cast<RaloCtrlIpOpenOneWayPara*>(std::calloc(1, RaloCtrlIpOpenOneWayParaSize));
    if (para == nullptr) return -1;
    para->direction = send ? 1 : 0;
    para->portRef = portRef;
    para->channel = channel;
    para->remoteAddr = remoteAddr;
    para->remotePort = static_cast<std::uint16_t>(remotePort);
    para->localAddr = localAddr;
    para->localPort = static_cast<std::uint16_t>(localPort);
    para->dataCipher.RtpCipher = RaloCtrlRTPCIPHER_NO_SECURITY;
    para->dataCipher.SecureStringLen = 0;
    para->dataCipher.SecureStringPtr = nullptr;
    para->dataCipher.SecureString()[0] = '\0';
    return sendOpen(requester, para);
}

int RaloCtrlC::IpOpenOneWayV2(unsigned requester, bool owned, RaloCtrlIpOpenOneWayPara* para) {
    if (para == nullptr) return 615;
    RaloCtrlIpOpenOneWayPara* record = para;
    if (!owned) {
        const char* const text = para->dataCipher.SecureStringPtr;
        const std::size_t length = text ? std::strlen(text) : 0;
        record = static_cast<RaloCtrlIpOpenOneWayPara*>(std::malloc(length + RaloCtrlIpOpenOneWayParaSize + 1));
        if (record == nullptr) return -1;
        std::memcpy(record, para, sizeof *para);
        record->dataCipher.SecureStringLen = static_cast<std::uint32_t>(length);
        if (length != 0) std::memcpy(record->dataCipher.SecureString(), text, length);
        record->dataCipher.SecureString()[length] = '\0';
    }
    if (record->dataCipher.SecureStringLen != 0) {
        RaloCryptoC::decodeSipCryptoAttribut(&record->dataCipher);
    } else {
        record->dataCipher.RtpCipher = RaloCtrlRTPCIPHER_NO_SECURITY;
    }
    traceOpenBlock(requester, *record);
    if (RaloCtrlManagerCtrl == nullptr) {
        discard(record);
        return 688;
    }
    return sendOpen(requester, record);
}
