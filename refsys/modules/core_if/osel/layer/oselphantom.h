#pragma once
// Phantom threads: a process of another program gets a local thread, and so
// a thread id, the first time one of its signals arrives. The phantom
// watches the remote process and ends when it ends.

// Run by the receive for every signal it hands out: makes the phantom of the
// signal's sender when the sender has no record yet.
void oselphantom__forSenderOf(void* sig);

// Builds "p_" + the remote name + "_0x" + the kernel id in eight upper-case
// hexadecimal digits; a long remote name is cut so that the whole stays
// within 127 characters.
void oselphantom__name(const char* remoteName, unsigned kernelId, char* buffer);

// Body of every phantom thread.
void osel_phantomThread();
