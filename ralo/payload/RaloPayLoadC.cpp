#include "RaloPayLoadC.h"

#include "RaloXOsSemaC.h"

namespace {

RaloXOsSemaStaticC sema(__FILE__, __LINE__, "S  sema");
RaloPayLoadC* emptyBufferQueueFirst = nullptr;
RaloPayLoadC* emptyBufferQueueLast = nullptr;
unsigned usedCounter = 0;
unsigned heartBeatCounter = 0;

} // namespace

RaloPayLoadC::RaloPayLoadC()
{
    setNewFL(__FILE__, __LINE__, "RaloPayLoadC");
}

RaloPayLoadC* RaloPayLoadC::getPayLoadBuffer(const char* file, int line)
{
    RaloPayLoadC* buffer = nullptr;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
        ++usedCounter;
        buffer = emptyBufferQueueFirst;
        if (buffer != nullptr) {
            emptyBufferQueueFirst = buffer->next;
            if (emptyBufferQueueFirst == nullptr) {
                emptyBufferQueueLast = nullptr;
            }
        }
    }
    if (buffer == nullptr) {
        buffer = new RaloPayLoadC();
        buffer->file = file;
        buffer->line = line;
    }
    buffer->next = nullptr;
    return buffer;
}

void RaloPayLoadC::retPayLoadBuffer(const char* file, int line, RaloPayLoadC** buffer)
{
    if (buffer == nullptr || *buffer == nullptr) {
        return;
    }
    RaloPayLoadC* returned = *buffer;
    returned->file = file;
    returned->line = line;
    returned->next = nullptr;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
        if (emptyBufferQueueLast == nullptr) {
            emptyBufferQueueFirst = returned;
        } else {
            emptyBufferQueueLast->next = returned;
        }
        emptyBufferQueueLast = returned;
    }
    *buffer = nullptr;
}

void RaloPayLoadC::heartBeat()
{
    RaloPayLoadC* released = nullptr;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
        if (++heartBeatCounter > 1) {
            heartBeatCounter = 0;
            if (usedCounter == 0 && emptyBufferQueueFirst != nullptr) {
                released = emptyBufferQueueFirst;
                emptyBufferQueueFirst = released->next;
                if (emptyBufferQueueFirst == nullptr) {
                    emptyBufferQueueLast = nullptr;
                }
            }
            usedCounter = 0;
        }
    }
    delete released;
}
