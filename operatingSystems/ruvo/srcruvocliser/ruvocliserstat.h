#pragma once
// The kernel server's status stream, as the server writes it and the status
// tool reads it. Signal 220 to "#RUVO#" asks; every answer is a signal 221
// from "#RUVO#" carrying one chunk of a status block. All fields in host order.

#include <cstdint>

// Chunk signals (221).
enum : uint32_t {
  ruvocliserstat__atMark = 4,
  ruvocliserstat__chunkMore = 0x33445501,
  ruvocliserstat__chunkLast = 0x33445502,
  // Marks the server does not send and the tool still reads.
  ruvocliserstat__textLine = 16,
  ruvocliserstat__endOfText = 17,
  // The block's head is copied to byte 8, its offset and length words
  // replaced by the chunk's own.
  ruvocliserstat__atBlockHead = 8,
  ruvocliserstat__atTotal = 8,
  ruvocliserstat__atType = 12,
  ruvocliserstat__atOffset = 24,
  ruvocliserstat__atLength = 28,
  ruvocliserstat__chunkData = 40,      // the data starts here
  ruvocliserstat__chunkOverhead = 48,  // a chunk is its data length and this long
  ruvocliserstat__chunkMaxData = 800,
};

// Block head (32 bytes) of every status block; records start behind it.
enum : uint32_t {
  ruvocliserstat__headSize = 32,
  ruvocliserstat__atSize = 0,
  ruvocliserstat__atBlockType = 4,
  ruvocliserstat__atHeadAndRecord = 8,
  ruvocliserstat__atRecordSize = 12,
  ruvocliserstat__atThreadIndex = 24,  // blocks 91 to 93: their process's record number, from 1
  ruvocliserstat__atCount = 28,
};

// Block types.
enum : uint32_t {
  ruvocliserstat__modules = 10,
  ruvocliserstat__signals = 20,
  ruvocliserstat__receivers = 30,
  ruvocliserstat__timeouts = 40,
  ruvocliserstat__attaches = 50,
  ruvocliserstat__hunts = 60,
  ruvocliserstat__threads = 90,
  ruvocliserstat__threadName = 91,
  ruvocliserstat__recvCtrl = 92,
  ruvocliserstat__recvList = 93,
  ruvocliserstat__end = 99,
};

// Record sizes by block type.
enum : uint32_t {
  ruvocliserstat__moduleSize = 64,
  ruvocliserstat__signalSize = 64,
  ruvocliserstat__receiverSize = 8,
  ruvocliserstat__timeoutSize = 48,
  ruvocliserstat__attachSize = 20,
  ruvocliserstat__huntSize = 284,
  ruvocliserstat__threadSize = 104,
  ruvocliserstat__queuedSize = 48,
  // Block 91: the name length (16 bits) at 32, the name from 34.
  ruvocliserstat__nameHead = 36,
  // Block 92: time limit and timer at 32 and 36, the filter's numbers from 40.
  ruvocliserstat__recvCtrlHead = 44,
  ruvocliserstat__filterSize = 4,
};
