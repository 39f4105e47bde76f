#pragma once
// Link handler: joins this kernel server to the servers of other nodes. A
// program creates a connection (the peer's address) and a link over it (the
// link's name); processes of the peer then become local remote proxies named
// "<link>/<name>", hunts and signals cross the link, and names are withdrawn
// when their processes close.

#include <cstdint>

struct RuvoThreadData;

// Requests CS_CREATECONNECTION, CS_CREATELINK, CS_DB_LIST and
// CS_REMOVELINKANDCONNECTIONS: (socket, message, length).
int ruvolhd__createConnection(int socket, uint8_t* message, uint32_t length);
int ruvolhd__createLink(int socket, uint8_t* message, uint32_t length);
int ruvodb__list(int socket, uint8_t* message, uint32_t length);
int ruvolhd__removeLinkAndConnections(int socket, uint8_t* message, uint32_t length);

// A signal of at least 4 bytes to a remote proxy goes to the peer; bytes (the
// server's copy of the signal) are taken.
void ruvolhd__sendToRemote(const RuvoThreadData* sender, const RuvoThreadData* proxy, uint32_t sigNo,
                           uint8_t** bytes, uint32_t size);
// A hunt for "<link>/<name>" (lastSlash: position of the last '/'): the
// requester is published to the peer and the name asked for.
void ruvolhd__newHuntRemote(uint32_t huntRef, uint32_t requesterSpid, const char* requesterName, const char* name,
                            uint16_t lastSlash);
// A hunt made for a peer's process found its name: the found process is
// published to that peer.
int ruvolhd__recvQueryNameReady(int* err, uint32_t lhdConnRef, uint32_t proxySpid, uint32_t foundSpid,
                                uint16_t nameLength, const char* name);
// First step of every close: the process is withdrawn from every peer; links
// it created are removed.
void ruvolhd__closeLocal(char type, uint32_t spid, const char* name);
