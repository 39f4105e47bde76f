#include "ArLibSharedHeap.h"

#include <cstdlib>

namespace {

void* plainAlloc(unsigned size)
{
    return std::malloc(size);
}

void* plainRealloc(void* p, unsigned size)
{
    return std::realloc(p, size);
}

void plainFree(void* p)
{
    std::free(p);
}

constexpr ArLibSharedHeapHooks defaultHooks{&plainAlloc, &plainRealloc, &plainFree};

ArLibSharedHeapHooks installed = defaultHooks;

}  // namespace

void arLibSetSharedHeapHooks(ArLibSharedHeapHooks const& hooks)
{
    installed.alloc = hooks.alloc ? hooks.alloc : defaultHooks.alloc;
    installed.realloc = hooks.realloc ? hooks.realloc : defaultHooks.realloc;
    installed.free = hooks.free ? hooks.free : defaultHooks.free;
}

void* arLibSharedHeapAlloc(unsigned size)
{
    return installed.alloc(size);
}

void* arLibSharedHeapRealloc(void* p, unsigned size)
{
    return installed.realloc(p, size);
}

void arLibSharedHeapFree(void* p)
{
    installed.free(p);
}
