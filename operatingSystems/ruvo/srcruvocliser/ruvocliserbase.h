#pragma once
// Abort routines of the kernel libraries. A broken invariant ends the program
// abnormally so that a core dump is written; nothing is printed. The file and
// line arguments name the caller for a debugger only.

[[noreturn]] void ruvocliserbase__sigsegvOnDemand();

[[noreturn]] void ruvocliserbase__abort2CantAllocMemory(const char* file, int line, const char* callerFile,
                                                        int callerLine);
[[noreturn]] void ruvocliserbase__abort1WhileParaInvalid(const char* file, int line);
[[noreturn]] void ruvocliserbase__abort1WhilePtrIsNULL(const char* file, int line);
[[noreturn]] void ruvocliserbase__abort1WrongClockGetTime(const char* file, int line);
[[noreturn]] void ruvocliserbase__abort1WhileEndmarkUnCorrect(const char* file, int line);
[[noreturn]] void ruvocliserbase__abort1WhileMayNotBeHappen(const char* file, int line);
