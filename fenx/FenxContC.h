#pragma once
// The gateway: serves the 0xDF requests of the exchange's processes through
// the platform-management library, keeps who waits for which answer, three
// answer caches and the change registrations. Everything here runs on
// fenxContProc's thread; the library's thread reaches it only through the
// call-back pipe (FenxCallBack.h).

#include "ArLibTimerC.h"
#include "FenxCallBack.h"

#include <atomic>
#include <map>
#include <memory>

struct SigRec;

class FenxContC {
public:
    enum FenxItemEnum : int {
        ItemEid = 1,
        ItemDectId = 2,
        ItemMdBlockCalib = 3,
        ItemNtp = 4,
        ItemTimezone = 5,
        ItemNetwork = 6,
        ItemDateTime = 7,
        ItemCertificates = 8,
        ItemSecurityFtp = 9,
    };
    enum FenxRequestEnum : int {
        RequestMdBlock = 1,
        RequestNtp = 2,
        RequestTimezone = 3,
        RequestNetwork = 4,
        RequestDateTime = 5,
        RequestCertificates = 6,
        RequestSecurityFtp = 7,
    };

    // Waiting entries kept per item; the oldest goes first.
    static const unsigned maxWaitingPerItem = 32;

    FenxContC();
    virtual ~FenxContC();
    FenxContC(FenxContC const&) = delete;
    FenxContC& operator=(FenxContC const&) = delete;

    // True when the signal was dealt with (the caller frees what is left).
    bool handleSig(SigRec*& sig);

    // Set by the login answer on the library's thread.
    static std::atomic<bool> myGatewaysSupported;
    static std::atomic<bool> myFtpDeactivationSupported;

    // The library's call-back (library thread): pre-decodes and passes the
    // event on through the pipe.
    static void eventCallback(unsigned short type, void* data);

    bool storeRequesterAndItem(unsigned pid, int item);
    bool storeRequesterAndItem(SigRec** sig, int item);
    void removeRequesterAndItem(unsigned pid, int item);
    void removeRequesterAndItem(SigRec** sig, int item);
    bool attach(int item, unsigned pid);
    void detach(int item, unsigned pid);
    void sendConfigChangedNotificationToRegisteredClients(int item);

private:
    class ReInitTimerC : public ArLibTimerC {
    public:
        ReInitTimerC() : ArLibTimerC(reInitShortMs) {}
        void handleExpiry() override;
    };
    struct CacheS {
        std::unique_ptr<char[]> copy;
        bool valid = false;
    };

    static const unsigned reInitShortMs = 3000;
    static const unsigned reInitLongMs = 15000;

    // Requests (FenxContC.cpp).
    void handleRequest(unsigned operation, SigRec*& sig, unsigned size);
    void handleDaemonRequest(unsigned operation, SigRec*& sig, unsigned size);
    void handleCachedRequest(SigRec** sig, int item, CacheS const& cache, int (*request)());
    void handleStoredRequest(SigRec** sig, int item, int (*request)());
    void handleSensorSetRequest(unsigned char const* request, unsigned size);
    void handleEventLogSetRequest(unsigned char const* request, unsigned size);
    void handleConfirmation(SigRec** sig, unsigned size, unsigned answer);
    void handleSecurityFtpGetRequest(SigRec** sig);
    void handleCallBackEventSignal(SigRec** sig, unsigned size);
    static int mapCallServerToDwupSeverity(unsigned char letter);

    // Library connection and call-back events (FenxContCConnection.cpp).
    void initDwupcom();
    void createCallBackThread();
    void handleReInitInterfaceRequest();
    void handleFenxCallBackEvent(CallbackS* item);
    void handleLibDisconnect();
    void handleAndDecodeUuidResponse();
    void handleLoginResponse();
    void handleAndDecodeConfirmationEvent(CallbackS* item);
    void handleAndDecodeErrorEvent(CallbackS* item);
    void handleAndDecodeMessageTypeCallBack(CallbackS* item);
    void handleCallbackEventCodeHwFanFailure(int& value);
    void handleCallbackEventCodeCpuOverheatFailure(int& value);
    void dropAllRequesters();

    // Answers, caches and notifications (FenxContCAnswers.cpp).
    void initRequestItemContainer();
    void answerWaiting(FenxRequestEnum request, void const* record);
    void sendAnswer(int item, void const* record, unsigned pid) const;
    void updateFenxCache(int item, void const* record);
    void handleAndDecodeConfigurationEvent(CallbackS* item);
    void handleTeSuInterfaceTimeout(int item);
    void requery(int item, int (*request)());

    bool isOwn(unsigned pid) const;
    void replyWithNetworkData(void const* record, unsigned pid) const;
    void replyWithNtpData(void const* record, unsigned pid) const;
    void replyWithTimezoneData(void const* record, unsigned pid) const;

    ReInitTimerC reInitTimer_;
    std::multimap<int, unsigned> requesters_;
    std::multimap<int, int> requestItems_;
    CacheS ntpCache_;
    CacheS timezoneCache_;
    CacheS networkCache_;
    std::multimap<int, unsigned> observers_;
};
