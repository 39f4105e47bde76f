#pragma once
// Random bytes from the system's cryptographically secure source, for key
// material. Answers false when the source fails: the bytes are then not to be
// used (no fallback to a weaker source).
bool arLibRandom(unsigned char* buf, unsigned char n);
