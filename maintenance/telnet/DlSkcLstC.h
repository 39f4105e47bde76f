#pragma once
// The listener of one application port: it owns the port's server sockets,
// counts their sessions against a limit and keeps one spare socket, opened
// but not listening, while the limit is reached.

#include "DlSktAsyncSocketC.h"

#include "ArLibMutex.h"

#include <set>

class DlSkcServerSocketC;
struct SigRec;

class DlSkcLstC {
public:
    DlSkcLstC(DlTypApplicationPortC const& port, unsigned char srvNbrMax, DlTypFamily family, DlTypSocketType type,
              unsigned int options);
    DlSkcLstC(DlSkcLstC const&) = delete;
    DlSkcLstC& operator=(DlSkcLstC const&) = delete;

    virtual bool handleArSktSig(SigRec* signal) = 0;
    virtual char const* getObjectName() const { return "DlSkcLstC"; }
    virtual ~DlSkcLstC();
    virtual void newConnection(DlSkcServerSocketC* socket) = 0;
    virtual bool forwardToServer(SigRec** signal, unsigned short serverId) = 0;
    virtual void forwardToAllServers(SigRec** signal) = 0;

    // The owning process's dispatch of family 0x5A and of socket signals;
    // true when the signal was taken care of.
    bool handleSig(SigRec*& signal);
    void setUpListenerSocket(DlSkcServerSocketC* socket);
    void startListeningOnListenerSocket();
    // From the server sockets: a connection came, a counted socket went.
    void connectionAccepted(DlSkcServerSocketC* socket);
    void serverSocketGone(DlSkcServerSocketC* socket);

    void storeServer(DlSkcServerSocketC* socket);
    void removeServer(DlSkcServerSocketC* socket);
    bool findServer(DlSkcServerSocketC const* socket) const;
    bool findServer(unsigned short serverId, DlSkcServerSocketC*& found);
    bool serverExist(unsigned short serverId);
    unsigned char getNumberOfServer() const;
    void incNumberOfServer();
    void decNumberOfServer();
    unsigned char getSrvNbrMax() const { return mySrvNbrMax; }
    DlTypApplicationPortC const& getPort() const { return myPort; }
    void mutexLock() const { ourMutexProtection.lock(); }
    // Holds the shared mutex for a scope.
    struct LockS {
        explicit LockS(DlSkcLstC const& listener) : listener_(listener) { listener_.mutexLock(); }
        ~LockS() { listener_.mutexUnlock(); }
        LockS(LockS const&) = delete;
        LockS& operator=(LockS const&) = delete;
        DlSkcLstC const& listener_;
    };
    void mutexUnlock() const { ourMutexProtection.unlock(); }
    // 'E' 28406 with the three numbers.
    void sktError(unsigned long long p1, unsigned long long p2, unsigned long long p3) const;

protected:
    // The socket of the set whose handle this is; null for any other.
    DlSkcServerSocketC* serverOfHandle(DlSktHandle handle) const;
    // Erases, with a report each, entries that name another listener.
    void dropForeignServers();

    std::set<DlSkcServerSocketC*> myServers;

private:
    unsigned char myNumberOfServer;
    unsigned char mySrvNbrMax;
    DlTypApplicationPortC myPort;
    DlSkcServerSocketC* myListenerSocket;
    // The socket listening now, kept only to be deleted with the listener.
    DlSkcServerSocketC* myListening;
    bool myClosing;

    // Shared by every listener of the program.
    static ArLib::MutexC ourMutexProtection;
};
