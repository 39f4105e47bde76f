#pragma once
// Console connections: frames of 'R', 'U', four zero bytes, a big-endian
// 16-bit payload length and the payload, in both directions, over TCP on
// 127.0.0.1:19789.

#include <cstdint>

constexpr uint16_t RUVOCCCON__PORT = 19789;
constexpr uint32_t RUVOCCCON__HEADER = 8;

// Callbacks of a function set; connection: the socket layer's reference.
struct RuvOCCconFuncs {
  void (*connected)(uint32_t connection);
  void (*dataIn)(uint32_t connection, uint32_t length, uint8_t* payload);
  void (*closed)(uint32_t connection);
};

// Installs function set 0..5 (others are ignored).
void ruvOCCcon__setFuncs(int setNumber, const RuvOCCconFuncs& funcs);
// Writes one frame of length payload bytes.
void ruvOCCcon__dataWrite(uint32_t connection, const void* payload, uint16_t length);
// Opens the console listener; its connections use function set 1.
void ruvOCLcon__init();
// Connects to the console on this node; the connection uses function set openNumber.
void ruvOCCcon__clientOpen(int openNumber);

// The console level name ("sds") with "show": the socket-descriptor table.
void ruvOCsd__conInit(const char* name);

// The console server's function set and command tree.
RuvOCCconFuncs ruvOcon__getFuncs();
void ruvO_M__conInit();
