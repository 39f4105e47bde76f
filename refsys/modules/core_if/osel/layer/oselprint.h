#pragma once
// What main "prints": standard output and, once it is set, the error output.

void oselprint__printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
