#include "ruvoCliSerStr.h"

#include "ruvocliserbase.h"
#include "ruvoclisermemory.h"

#include <cstring>

namespace {

constexpr size_t adderMaxEntries = 24;

}  // namespace

char* ruvoCliSerStr__malloc(size_t size) { return static_cast<char*>(ruvoclisermemory__CLIB_malloc(size)); }

void ruvoCliSerStr__Free(void* p) { ruvoclisermemory__CLIB_free(p); }

char* ruvoCliSerStr__Adder(const char* const* list) {
  if (!list || !list[0]) return nullptr;
  size_t entries = 0;
  size_t total = 0;
  while (entries < adderMaxEntries && list[entries]) total += std::strlen(list[entries++]);
  // A list without its null within reach is taken as its first string only.
  const size_t copied = entries == adderMaxEntries ? 1 : entries;
  if (total == 0) return nullptr;
  char* result = ruvoCliSerStr__malloc(total + 1);
  if (!result) return nullptr;
  char* end = result;
  for (size_t i = 0; i < copied; ++i) end = stpcpy(end, list[i]);
  *end = '\0';
  return result;
}

char* ruvoCliSerStr__Add(const char* a, const char* b) {
  const char* list[] = {a, b, nullptr};
  return ruvoCliSerStr__Adder(list);
}

char* ruvoCliSerStr__CopyRemoveChar(const char* text, char c) {
  char* result = ruvoCliSerStr__malloc(std::strlen(text) + 1);
  if (!result) return nullptr;
  char* end = result;
  for (const char* p = text; *p; ++p) {
    if (*p != c) *end++ = *p;
  }
  *end = '\0';
  return result;
}

char* ruvocliserstr__copyString00(char* dst, size_t size, const char* src) {
  if (size < 2) ruvocliserbase__abort1WhileParaInvalid(__FILE_NAME__, __LINE__);
  if (!dst) ruvocliserbase__abort1WhilePtrIsNULL(__FILE_NAME__, __LINE__);
  if (!src) src = "\0";
  for (size_t i = 0; i < size; ++i) {
    dst[i] = src[i];
    if (i > 0 && src[i] == '\0' && src[i - 1] == '\0') break;
  }
  dst[size - 2] = '\0';
  dst[size - 1] = '\0';
  return dst;
}
