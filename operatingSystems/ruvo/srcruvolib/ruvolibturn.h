#pragma once
// Whose turn it is to read a module's connection. A thread that waits for
// its answer reads the connection itself while nobody else does, so that no
// other thread has to read its answer and wake it; one that finds the turn
// taken follows, and whoever reads hands it its answer. The module's reader
// thread takes a free turn at once for followers, and otherwise after a
// pause, for the messages nobody waits for (pings, process news, the end of
// the stream).

#include "ruvolibmodule.h"

#include <cstdint>

// A new connection: the turn free, nobody following, the stream open.
void ruvolibturn__reset(ruvolibmodule__Slot& slot);

// Under the endpoint's mutex: takes the turn when it is free (true); else the
// endpoint follows until its wait ends.
bool ruvolibturn__takeOrFollow(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint);
// Under the endpoint's mutex, once its wait ended: it follows no longer.
void ruvolibturn__stopFollowing(RuvoLibEndpoint* endpoint);
// Gives the turn back; the reader thread takes it at once when endpoints follow.
void ruvolibturn__give(ruvolibmodule__Slot& slot);

// The reader thread: waits until the turn is free and endpoints follow, or
// is free after pauseMs, and takes it. False once the stream is over.
bool ruvolibturn__awaitReaderTurn(ruvolibmodule__Slot& slot, uint32_t pauseMs);
// The thread that read the end of the stream: nobody reads any more.
void ruvolibturn__endStream(ruvolibmodule__Slot& slot);
