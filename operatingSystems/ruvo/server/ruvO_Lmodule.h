#pragma once
// The two module listeners: the Unix-domain socket and, when
// "ServerBindToIpV4Addr" is configured, TCP on "ClientConnectToPortNo".

#include <cstdint>

struct RuvOLmoduleState {
  uint32_t value;  // the listener's control bits while open, else 0
  int sd;
  int error;
};

void ruvO_Lmodule__init();
uint32_t ruvO_Lmodule_tcpip__open(RuvOLmoduleState* state);
uint32_t ruvO_Lmodule_uds__open(RuvOLmoduleState* state);
void ruvO_Lmodule__postSelect();

int ruvO_Lmodule__OpenReady(int sd, void* state, uint32_t ctrlBits, int error);
void ruvO_Lmodule__Accept(int listenSd, void* state, int newSd, uint32_t ctrlBits, void* spare);
void ruvO_Lmodule__Closed(int sd, void* state);
