#pragma once
// Finding a process by name (hunt), watching one (attach), and the link
// supervision setting. Processes are named by thread id; a process of
// another program by its phantom's.

#include <cstdint>

// Thread id of the process called name, 0 when none came within the limit.
// The hunt cache answers without asking the kernel when it can. A waiting
// hunt also ends on the shutdown signal.
uint32_t osel_hunt(const char* name);
uint32_t osel_huntWithTimeout(const char* name, int32_t milliseconds);
// Hands huntSig to the kernel, which returns it once name exists; 0 at once.
uint32_t osel_huntWithoutTimeout(const char* name, void** huntSig);

// The kernel returns sig when the process behind tid ends. Answers the
// attach reference, 0 without endpoint.
uint32_t osel_attachToThreadId(uint32_t tid, void** sig);
int osel_detach(uint32_t* reference);

// Sends the supervision setting (kind, value) to the process "osel_linx".
void osel_linx_setSupSetting(uint32_t kind, uint32_t value);
// Keeps a copy of the first name given.
void osel_linx_setSupervisionThreadName(const char* name);
