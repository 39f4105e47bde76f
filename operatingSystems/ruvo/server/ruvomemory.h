#pragma once
// The server's memory module: registers the server with the checked memory
// and the balanced trees of the client/server base.

#include "ruvoclisermemory.h"

constexpr int RUVOMEMORY__MODULE = ruvoclisermemory__moduleServer;

void ruvomemory__init();

void ruvomemory__fatalFunc(const char* file, int line, int moduleNo, int errNo, const char* text);
void ruvomemory__errorFunc(const char* file, int line, int moduleNo, int errNo, const char* text);
void ruvomemory__debugFunc(const char* file, int line, int moduleNo, int errNo, const char* text);
