#pragma once
// Server logger and message traces. Log levels: 'd' failed step or "already
// free" note, 'w' warning, 'e' fatal (the line is written, then the server
// ends with status 1); '.' and 'f' lines are dropped.

#include <cstdint>

void ruvologger__init();
void ruvologger__server(char level, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

#define RUVOLOG(level, ...) ruvologger__server((level), __FILE_NAME__, __LINE__, __VA_ARGS__)

// Trace masks, one bit per message kind, tested by the request handlers.
constexpr uint32_t ruvologger__TRA_SC = 0x0020000C;
constexpr uint32_t ruvologger__TRA_CS = 0x0000001C;

// One trace line for a message from a client (type in byte 3) or to a client
// (type word at bytes 4..7); length is the message's length in bytes; name is
// the process name of open and close answers.
void ruvologger__tra_cs(const char* file, int line, const uint8_t* message, uint32_t length);
void ruvologger__tra_sc(const char* file, int line, const uint8_t* message, uint32_t length,
                        const char* name = "");

int ruvologger__in_mesg(const char* name, int (*handler)(int socket, uint8_t* message, uint32_t length),
                        int socket, uint8_t* message, uint32_t length);
uint64_t ruvologger__in_timo_update(const char* name, uint64_t (*function)(uint64_t nanoseconds),
                                    uint64_t nanoseconds);
