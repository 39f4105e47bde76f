#include "RaloEndPointListC.h"

#include "RaloCoreC.h"
#include "RaloEndPointC.h"
#include "RaloEnvC.h"

#include <vector>

using ListElementC = RaloEndPointListC::ListElementC;

namespace {

void fatal(const char* text) { RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "%s", text); }

bool checkedHead(ListElementC** head) {
    if (head == nullptr) {
        fatal("check parameter: (epNewObjAdr == 0)");
        return false;
    }
    if (*head == nullptr) {
        fatal("check parameter: (epObjPtr == 0)");
        return false;
    }
    return true;
}

ListElementC* newElement(std::uint32_t id, void* value) {
    auto* element = new ListElementC;
    element->initElementC(id, value);
    return element;
}

// Inserts, making the list when there is none.
void insert(ListElementC** head, ListElementC* element) {
    if (*head == nullptr) {
        *head = element;
    } else {
        ListElementC::setInList(head, element);
    }
}

}  // namespace

void ListElementC::initElementC(std::uint32_t idOf, void* value) {
    id = idOf;
    next = nullptr;
    prev = nullptr;
    vPtr = value;
}

ListElementC* ListElementC::getInList(std::uint32_t wanted) {
    ListElementC* element = this;
    while (element->prev != nullptr) element = element->prev;
    for (; element != nullptr; element = element->next) {
        if (element->id == wanted) return element;
    }
    return nullptr;
}

void ListElementC::setInList(ListElementC** head, ListElementC* element) {
    if (!checkedHead(head)) return;
    ListElementC* last = nullptr;
    for (ListElementC* at = *head; at != nullptr; last = at, at = at->next) {
        if (at->id == element->id) {
            fatal("check parameter: (epNewObjPtr->id== epObjPtr->id)");
            return;
        }
        if (at->id > element->id) {
            element->next = at;
            element->prev = at->prev;
            if (at->prev != nullptr) at->prev->next = element;
            at->prev = element;
            if (at == *head) *head = element;
            return;
        }
    }
    last->next = element;
    element->prev = last;
}

ListElementC* ListElementC::delInList(ListElementC** head, std::uint32_t wanted) {
    if (!checkedHead(head)) return nullptr;
    for (ListElementC* at = *head; at != nullptr; at = at->next) {
        if (at->id != wanted) continue;
        if (at->vPtr != nullptr) return at;
        if (at->prev != nullptr) at->prev->next = at->next;
        if (at->next != nullptr) at->next->prev = at->prev;
        if (at == *head) *head = at->next;
        at->next = nullptr;
        at->prev = nullptr;
        return at;
    }
    fatal("check parameter: ?!?!");
    return nullptr;
}

RaloEndPointListC::RaloEndPointListC() : ports(nullptr), shutDownMarker(0) {}

RaloEndPointListC::~RaloEndPointListC() = default;

RaloEndPointC* RaloEndPointListC::epGet(std::uint32_t portRef, std::uint32_t channel) {
    ListElementC* port = ports != nullptr ? ports->getInList(portRef) : nullptr;
    if (port == nullptr || port->vPtr == nullptr) return nullptr;
    ListElementC* element = static_cast<ListElementC*>(port->vPtr)->getInList(channel);
    return element != nullptr ? static_cast<RaloEndPointC*>(element->vPtr) : nullptr;
}

RaloEndPointC* RaloEndPointListC::epNew(std::uint32_t portRef, std::uint32_t channel) {
    if (shutDownMarker != 0) return nullptr;
    if (epGet(portRef, channel) != nullptr) {
        fatal("check parameter: (epObjPtr != NULL)");
        return nullptr;
    }
    auto* endPoint = new RaloEndPointC(portRef, channel);
    ListElementC* channelElement = newElement(channel, endPoint);
    ListElementC* port = ports != nullptr ? ports->getInList(portRef) : nullptr;
    if (port == nullptr) {
        insert(&ports, newElement(portRef, channelElement));
    } else {
        insert(reinterpret_cast<ListElementC**>(port->getvAdr()), channelElement);
    }
    return endPoint;
}

template <typename Function>
void RaloEndPointListC::forEach(Function function) {
    for (ListElementC* port = ports; port != nullptr; port = port->next) {
        for (auto* channel = static_cast<ListElementC*>(port->vPtr); channel != nullptr; channel = channel->next) {
            if (channel->vPtr != nullptr) function(static_cast<RaloEndPointC*>(channel->vPtr));
        }
    }
}

int RaloEndPointListC::epDel(RaloCoreC& core, std::uint32_t portRef, std::uint32_t channel) {
    RaloEndPointC* endPoint = epGet(portRef, channel);
    if (endPoint == nullptr) return 0;
    endPoint->resetIncomingData();
    endPoint->setIncomingAllTrue();
    endPoint->handleNewData(core);
    // The endpoints that send into it lose it as their target now, not at
    // their next command: their slots must not keep its socket.
    std::vector<unsigned> senders;
    forEach([&](RaloEndPointC* other) {
        if (other != endPoint && other->forget(endPoint)) senders.push_back(other->getObjId());
    });
    ListElementC* port = ports->getInList(portRef);
    ListElementC* channelElement = port != nullptr ? static_cast<ListElementC*>(port->vPtr)->getInList(channel) : nullptr;
    if (port == nullptr || channelElement == nullptr) return 0;
    delete endPoint;
    channelElement->setvPtr(nullptr);
    delete ListElementC::delInList(reinterpret_cast<ListElementC**>(port->getvAdr()), channel);
    if (port->vPtr == nullptr) delete ListElementC::delInList(&ports, portRef);
    for (unsigned id : senders) {
        if (auto* sender = dynamic_cast<RaloEndPointC*>(RaloObjIdC::getObjPtr(id, false))) sender->handleNewData(core);
    }
    return 1;
}

void RaloEndPointListC::shutDown(RaloCoreC& core) {
    shutDownMarker = shutDownMarkerSet;
    while (ports != nullptr) {
        auto* firstChannel = static_cast<ListElementC*>(ports->vPtr);
        epDel(core, ports->id, firstChannel->id);
    }
}
