#pragma once
// The wave player's answers to the switching process (0x3C04 to 0x3C06).

// portRef and channel as the request gave them.
void crwpl__answerSwitching(unsigned sigNo, unsigned short portRef, unsigned short channel, unsigned value);

// Sends a filled buffer to a process; an unsent buffer is freed.
void crwpl__send(void* sig, unsigned to);
