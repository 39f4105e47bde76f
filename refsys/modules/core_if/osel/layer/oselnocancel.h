#pragma once
// Most calls into the kernel library are no cancellation points: a thread
// cancelled inside one would end holding the library's mutexes. Its wait for
// an answer is the exception (it gives the endpoint up when cancelled).

#include "ruvolibnocancel.h"

using OselNoCancel = RuvoLibNoCancel;
