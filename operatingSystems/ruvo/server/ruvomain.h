#pragma once
// Start-up stages of the server and the entry of client requests.

#include <cstdint>

// Mode bits: built in, or from the test setting OSEL_RUVO_MODE_BITS.
enum : uint32_t {
  RUVOCLM__LISTENERS = 0x100,
  RUVOCLM__CONSOLE_SERVER = 0x200,
  RUVOCLM__CONSOLE_CLIENT = 0x400,
  RUVOCLM__NOT_READY = 0x800,
  RUVOCLM__CONSOLE_COMMANDS = 0x1000,
};
extern uint32_t ruvoclm__bits;

int ruvomain__();
int ruvomain__loop();
void ruvO_M__forEver();

// Dispatch of one request from a module connection.
void ruvomain__recvdata(int socket, void* user, uint8_t* message);
// A module connection has ended.
void ruvomain__recvClosed(int socket);
