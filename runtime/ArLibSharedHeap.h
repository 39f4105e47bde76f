#pragma once
// The OS facade's shared heap for the runtime library. The facade sits above
// the runtime and installs its operations here at start-up; until then (and
// on this platform, which has no separate shared heap) the plain heap serves.

struct ArLibSharedHeapHooks {
    void* (*alloc)(unsigned size);
    void* (*realloc)(void* p, unsigned size);
    void (*free)(void* p);
};

// A null member keeps the default for that operation.
void arLibSetSharedHeapHooks(ArLibSharedHeapHooks const& hooks);

void* arLibSharedHeapAlloc(unsigned size);
void* arLibSharedHeapRealloc(void* p, unsigned size);
void arLibSharedHeapFree(void* p);
