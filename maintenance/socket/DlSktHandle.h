#pragma once
// A layer object as the socket processes know it: its address, only ever
// compared, sent or looked up.

#include <cstdint>

using DlSktHandle = std::uint64_t;

inline DlSktHandle dlSktHandleOf(void const* object) { return reinterpret_cast<std::uintptr_t>(object); }
