#include "CrConMgrLocalConnections.h"

#include "CrConConnAnnouncementC.h"
#include "CrConConnOneWayC.h"
#include "CrConConnTwoWayC.h"

CrConConnectionC* crcon__newLocalConnection(CrConErrorC& result, ConnectionEnum type, unsigned partId, CrAceC* a,
                                            CrAceC* b)
{
    CrConConnectionC* connection = nullptr;
    if (type == ConnectionTwoWay)
        connection = new CrConConnTwoWayC(partId);
    else if (type == ConnectionOneWay)
        connection = new CrConConnOneWayC(partId);
    else if (type == ConnectionAnnouncement)
        connection = new CrConConnAnnouncementC(partId);
    if (connection == nullptr) {
        result.setError(CrConErrorC::InternalError);
        return nullptr;
    }
    if (connection->create(result, a, b)) return connection;
    // Its destructor gives back whatever the failed create still holds.
    delete connection;
    return nullptr;
}
