#pragma once
// Console core: a tree of command words in levels and the walk of a received
// console line down that tree. The last matched word's work function runs and
// answers through ruvoc_con__outgoing.

#include <cstdarg>
#include <cstdint>

typedef void (*ruvoc_con__Func)();
// Gets the console reference of the line being handled, the answer kind, and
// the answer's format with its arguments.
typedef void (*ruvoc_con__OutputFunc)(void* consoleRef, uint8_t kind, const char* fmt, va_list args);

// Answer kinds of the work functions.
enum : uint8_t {
  ruvoc_con__answerOpen = 1,
  ruvoc_con__answerLine = 2,
  ruvoc_con__answerClose = 3,
};

struct ruvoc_con__Level;

struct ruvoc_con__Node {
  ruvoc_con__Node* next;
  ruvoc_con__Node* prev;
  ruvoc_con__Level* below;  // null until a word is registered under this one
  const char* word;         // copy, stored behind the node
  ruvoc_con__Func work;     // may be null
  ruvoc_con__Func help;     // kept for the console, not called here
};

// Nodes sorted by strcmp between the sentinels " " and "~".
struct ruvoc_con__Level {
  ruvoc_con__Node first;
  ruvoc_con__Node last;
};

// Empties the top level, then calls initFunction when given.
ruvoc_con__Level* ruvoc_con__init(ruvoc_con__Func initFunction);

// Registers word in the top level (parent null) or below parent. Null when
// the word's first character is outside '!'..'}' or the level has the word.
ruvoc_con__Node* ruvoc_con__setLevel(ruvoc_con__Node* parent, const char* word, ruvoc_con__Func work,
                                     ruvoc_con__Func help);

// Handles one console line of length bytes; blanks in it become zero bytes.
// Nothing beyond the length is read.
void ruvoc_con__incoming(ruvoc_con__OutputFunc output, void* consoleRef, int length, char* line);

// An answer piece to the console of the line being handled; nothing before a
// line has set the output function.
void ruvoc_con__outgoing(uint8_t kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
