#pragma once
// The file-and-line forms of new and delete, for code of the targets that
// link the replacement operators (the program): there every new and delete
// meets the tracking allocator, so the forms always pair up.

#include <cstddef>

void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;
