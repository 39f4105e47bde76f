#pragma once
// The endpoints by port reference and channel: a list of ports in
// ascending order, each with its list of channels in ascending order.

#include <cstdint>

class RaloCoreC;
class RaloEndPointC;

class RaloEndPointListC {
public:
    static constexpr std::uint32_t shutDownMarkerSet = 0xDEAD1001u;

    class ListElementC {
    public:
        void initElementC(std::uint32_t id, void* value);
        ListElementC* getInList(std::uint32_t id);
        static void setInList(ListElementC** head, ListElementC* element);
        static ListElementC* delInList(ListElementC** head, std::uint32_t id);
        void** getvAdr() { return &vPtr; }
        void getvPtr(void** out) const { *out = vPtr; }
        void setvPtr(void* value) { vPtr = value; }
        std::uint32_t getId() const { return id; }

        std::uint32_t id;
        ListElementC* next;
        ListElementC* prev;
        void* vPtr;
    };

    RaloEndPointListC();
    ~RaloEndPointListC();

    RaloEndPointC* epNew(std::uint32_t portRef, std::uint32_t channel);
    RaloEndPointC* epGet(std::uint32_t portRef, std::uint32_t channel);
    int epDel(RaloCoreC& core, std::uint32_t portRef, std::uint32_t channel);
    void shutDown(RaloCoreC& core);

private:
    template <typename Function>
    void forEach(Function function);

    ListElementC* ports;
    std::uint32_t shutDownMarker;
};
