// The test daemon as a program for run.sh: it logs fenx in (version 2.0)
// and answers every query with fixed board settings. Its socket is the
// first argument; it runs until it is ended.

#include "dwupcomdaemon.h"

#include "qavdwupcom.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

volatile sig_atomic_t ending = 0;

void end(int) { ending = 1; }

std::vector<DwupcomFrameS> one(const DwupcomRecordC& record) { return {record.frame()}; }

void answerQueries(DwupcomDaemonC& daemon)
{
    daemon.onRequest(REQUEST_CODE_NETWORK_GET, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_NETWORK_GET_RESPONSE, DWUPCOM_NETWORK_GET_RESPONSE_SIZE)
                       .word(104, 1)
                       .text(108, "192.0.2.53")
                       .word(308, 1)
                       .text(312, "eth0")
                       .word(412, 1)
                       .text(420, "192.0.2.10")
                       .text(6532, "pbx")
                       .text(6632, "example.net")
                       .word(6732, 1)
                       .text(6736, "192.0.2.1"));
    });
    daemon.onRequest(REQUEST_CODE_NTP_SERVER_GET, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE, DWUPCOM_NTP_SERVER_GET_RESPONSE_SIZE)
                       .word(104, 1)
                       .text(108, "pool.ntp.org")
                       .word(508, 1));
    });
    daemon.onRequest(REQUEST_CODE_TIMEZONE_GET, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_TIMEZONE_GET_RESPONSE, DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE)
                       .text(104, "Europe/Berlin")
                       .word(204, 1));
    });
    daemon.onRequest(REQUEST_CODE_DATETIME_GET, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_DATETIME_GET_RESPONSE, DWUPCOM_DATETIME_GET_RESPONSE_SIZE)
                       .word(104, 14)
                       .word(108, 12)
                       .word(112, 2026)
                       .word(116, 12)
                       .word(120, 0)
                       .word(124, 0));
    });
    daemon.onRequest(REQUEST_CODE_MDBLOCK_GET, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_MDBLOCK_RESPONSE, DWUPCOM_MDBLOCK_RESPONSE_SIZE)
                       .text(204, "DECT-0001")
                       .text(304, "EID-0001")
                       .text(1804, "calibration"));
    });
    daemon.onRequest(REQUEST_CODE_FTP_GET, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_FTP_GET_RESPONSE, DWUPCOM_FTP_GET_RESPONSE_SIZE).word(104, 1));
    });
    daemon.onRequest(REQUEST_CODE_CERTIFICATE_GET_ACTIVE_FILES, [](const DwupcomFrameS&) {
        return one(DwupcomRecordC(MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE,
                                  DWUPCOM_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE_SIZE)
                       .word(104, 1)
                       .text(108, "server.pem"));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <socket>\n", argv[0]);
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGINT, end);
    signal(SIGTERM, end);
    DwupcomDaemonC daemon(argv[1]);
    answerQueries(daemon);
    if (!daemon.start()) {
        fprintf(stderr, "dwupcomdaemon: cannot listen on %s\n", argv[1]);
        return 1;
    }
    printf("dwupcomdaemon: listening on %s\n", argv[1]);
    size_t logged = 0;
    while (!ending) {
        usleep(200 * 1000);
        const std::vector<DwupcomFrameS> requests = daemon.requests();
        for (; logged < requests.size(); ++logged) {
            printf("dwupcomdaemon: request %u (%zu bytes)\n", requests[logged].code, requests[logged].bytes.size());
        }
    }
    daemon.stop();
    return 0;
}
