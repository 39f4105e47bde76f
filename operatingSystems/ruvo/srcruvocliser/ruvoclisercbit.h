#pragma once
// Height-balanced (AVL) trees with their own mutex, mapping process names to
// identifiers. Type 1 trees have a 64-bit key; type 2 trees a name key whose
// node carries a list of 64-bit identifiers (one name, several identifiers).
// Nodes come from the module's memory and, once removed, are recycled within
// their tree. Faults of use end the program through the module's fatal
// callback.

#include "ruvoclisermemory.h"

#include <cstdint>
#include <pthread.h>

enum : int {
  ruvoclisercbit__type1 = 1,
  ruvoclisercbit__type2 = 2,
};

// Results.
enum : int {
  ruvoclisercbit__keyExists = 647,
  ruvoclisercbit__removeEmpty = 744,
  ruvoclisercbit__removeAbsentLeft = 765,
  ruvoclisercbit__removeAbsentRight = 793,
  ruvoclisercbit__searchEmpty = 1002,
  ruvoclisercbit__searchAbsentLeft = 1017,
  ruvoclisercbit__searchAbsentRight = 1022,
};

// Node balance (low two bits of the balance byte).
enum : uint8_t {
  ruvoclisercbit__leftHigher = 0,
  ruvoclisercbit__equal = 1,
  ruvoclisercbit__rightHigher = 2,
};

// Type 1: key1 the key, key2 points to the caller's record, data the caller's.
// Type 2: key1 low 16 bits the name length with its NUL, key2 the name, data
// an identifier list (ruvoclisercbit__IdList).
struct ruvoclisercbit__KeyRecord {
  uint64_t key1;
  uint64_t key2;
  uint64_t data;
};

// A 32-bit count, then from byte 8 count 64-bit identifiers.
struct ruvoclisercbit__IdList {
  uint32_t count;
  uint32_t spare;
};
inline uint64_t* ruvoclisercbit__ids(ruvoclisercbit__IdList* list) { return reinterpret_cast<uint64_t*>(list + 1); }

struct ruvoclisercbit__Node {
  ruvoclisercbit__Node* left;  // also the link of the recycled list
  ruvoclisercbit__Node* right;
  uint8_t balance;
  ruvoclisercbit__KeyRecord rec;
};

struct ruvoclisercbit__Module;

struct ruvoclisercbit__Tree {
  ruvoclisercbit__Tree* nextInModule;
  ruvoclisercbit__Module* moduleEntry;
  int32_t module;
  int32_t type;
  pthread_mutex_t mutex;
  ruvoclisercbit__Node* recycledFirst;
  ruvoclisercbit__Node* recycledLast;
  ruvoclisercbit__Node* root;
};

// Registers the module's callbacks once; later calls do nothing.
void ruvoclisercbit__init(int flag, int module, ruvoclisermemory__Callback fatal, ruvoclisermemory__Callback error,
                          ruvoclisermemory__Callback debug);

int ruvoclisercbit__createTree(int module, ruvoclisercbit__Tree** out, int type);
int ruvoclisercbit__removeTree(ruvoclisercbit__Tree* tree);  // trees live until the process ends

// 0 added (type 2: added or merged into the name's list), 647 type-1 key
// exists. Type 2: the tree takes the name (key2, module memory) and copies the
// identifier list.
int ruvoclisercbit__insert(ruvoclisercbit__Tree* tree, ruvoclisercbit__KeyRecord* rec);
// 0 removed (type 2: the caller's identifiers left the list; the node goes
// with its last one), 744 empty tree, 765/793 absent.
int ruvoclisercbit__remove(ruvoclisercbit__Tree* tree, ruvoclisercbit__KeyRecord** rec);
// 0 found, the record filled with the node's content; 1002 empty, 1017/1022 absent.
int ruvoclisercbit__search(ruvoclisercbit__Tree* tree, ruvoclisercbit__KeyRecord** rec);

// Type-2 wrappers with one identifier; any failure ends the program.
void ruvoclisercbit__insertType2(ruvoclisercbit__Tree* tree, uint32_t id, uint16_t length, const char* name);
void ruvoclisercbit__removeType2(ruvoclisercbit__Tree* tree, uint32_t id, uint16_t length, const char* name);

// Lists the tree in order on channel '2'.
int ruvoclisercbit__stat(ruvoclisercbit__Tree* tree);
// Self-test entry; nothing to do.
void ruvoclisercbit__test(int module);
