#pragma once
// Socket-descriptor base: sockets opened and accepted with a trace line, and
// closed late through a ring of parked descriptors.

#include <sys/socket.h>

int ruvOCsd_Base__socket(const char* file, int line, int family, int type, int protocol);
int ruvOCsd_Base__accept(const char* file, int line, int listenSd, struct sockaddr* address,
                         socklen_t* addressLength);
// Shuts *sd down, parks it in the ring and sets *sd to -1.
void ruvOCsd_Base__free(const char* file, int line, int* sd);
// Every 120 seconds one parked descriptor is closed.
void ruvOCsd_Base__addSeconds(unsigned seconds);
// Registers the console command token with its sub-command "show".
void ruvOCsd_Base__conInit(const char* token);

// "sd=%4i/0x%03X" text of a descriptor, in the calling thread's base record.
const char* ruvOCsd_Base__sdText(int sd);
