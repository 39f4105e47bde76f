#pragma once
// Constant initialisation of thread-local pointers, so no file needs a
// thread-local init call to reach them: GCC spells it __constinit before
// C++20, clang as an attribute.
#if defined(__clang__)
#define RUVO_CONSTINIT __attribute__((require_constant_initialization))
#else
#define RUVO_CONSTINIT __constinit
#endif
