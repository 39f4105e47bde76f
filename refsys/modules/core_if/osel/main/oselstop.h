#pragma once
// The orderly stop: the shutdown signal to every thread that asks for one
// and a bounded join of each, then cancellation and bounded joins of the
// rest, and last the deletes the ended threads handed over
// (oselsharedend.h). Run once by main, from the main thread (its endpoint
// sends).

void oselapi_gracefulThreadTermination();
