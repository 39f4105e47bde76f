#include "ruvocliserconsole.h"

#include "ruvoclisermemory.h"
#include "ruvocliserthread.h"

#include <cstring>

namespace {

ruvoc_con__Level topLevel;
ruvoc_con__OutputFunc currentOutput = nullptr;
void* currentRef = nullptr;

void initLevel(ruvoc_con__Level& level) {
  level.first = ruvoc_con__Node{&level.last, nullptr, nullptr, " ", nullptr, nullptr};
  level.last = ruvoc_con__Node{nullptr, &level.first, nullptr, "~", nullptr, nullptr};
}

// The memory module of the calling thread's base record; the server's for a
// thread without one.
int memoryModule() { return ruvOCPtr ? ruvOCPtr->memoryModule : ruvoclisermemory__moduleServer; }

ruvoc_con__Level* newLevel() {
  auto* level = static_cast<ruvoc_con__Level*>(
      ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, memoryModule(), sizeof(ruvoc_con__Level)));
  initLevel(*level);
  return level;
}

ruvoc_con__Node* newNode(const char* word, ruvoc_con__Func work, ruvoc_con__Func help) {
  const size_t wordSize = std::strlen(word) + 1;
  auto* node = static_cast<ruvoc_con__Node*>(
      ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, memoryModule(), sizeof(ruvoc_con__Node) + wordSize));
  char* copy = reinterpret_cast<char*>(node + 1);
  std::memcpy(copy, word, wordSize);
  *node = ruvoc_con__Node{nullptr, nullptr, nullptr, copy, work, help};
  return node;
}

// The node of the level whose word is the wordLength bytes at word.
ruvoc_con__Node* find(ruvoc_con__Level* level, const char* word, size_t wordLength) {
  for (ruvoc_con__Node* n = level->first.next; n != &level->last; n = n->next) {
    if (std::strlen(n->word) == wordLength && std::memcmp(n->word, word, wordLength) == 0) return n;
  }
  return nullptr;
}

}  // namespace

ruvoc_con__Level* ruvoc_con__init(ruvoc_con__Func initFunction) {
  initLevel(topLevel);
  if (initFunction) initFunction();
  return &topLevel;
}

ruvoc_con__Node* ruvoc_con__setLevel(ruvoc_con__Node* parent, const char* word, ruvoc_con__Func work,
                                     ruvoc_con__Func help) {
  if (word == nullptr) return nullptr;
  const unsigned char first = static_cast<unsigned char>(word[0]);
  if (first < '!' || first > '}') return nullptr;
  if (topLevel.first.next == nullptr) initLevel(topLevel);
  ruvoc_con__Level* level = &topLevel;
  if (parent) {
    if (parent->below == nullptr) parent->below = newLevel();
    level = parent->below;
  }
  ruvoc_con__Node* at = level->first.next;
  while (at != &level->last) {
    const int order = std::strcmp(at->word, word);
    if (order == 0) return nullptr;
    if (order > 0) break;
    at = at->next;
  }
  ruvoc_con__Node* node = newNode(word, work, help);
  node->next = at;
  node->prev = at->prev;
  at->prev->next = node;
  at->prev = node;
  return node;
}

void ruvoc_con__incoming(ruvoc_con__OutputFunc output, void* consoleRef, int length, char* line) {
  currentOutput = output;
  currentRef = consoleRef;
  if (line == nullptr || length <= 0 || topLevel.first.next == nullptr) return;
  const size_t n = static_cast<size_t>(length);
  for (size_t i = 0; i < n; ++i)
    if (line[i] == ' ') line[i] = '\0';

  ruvoc_con__Level* level = &topLevel;
  size_t offset = 0;
  while (offset < n) {
    size_t wordLength = 0;
    while (offset + wordLength < n && line[offset + wordLength] != '\0') ++wordLength;
    ruvoc_con__Node* hit = find(level, line + offset, wordLength);
    if (hit == nullptr) return;
    offset += wordLength + 1;
    if (hit->below == nullptr) {
      if (hit->work) hit->work();
      return;
    }
    level = hit->below;
  }
}

void ruvoc_con__outgoing(uint8_t kind, const char* fmt, ...) {
  if (currentOutput == nullptr) return;
  va_list args;
  va_start(args, fmt);
  currentOutput(currentRef, kind, fmt, args);
  va_end(args);
}
