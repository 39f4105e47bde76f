#pragma once
// Block checksums: CRC-16/XMODEM, CRC-32 of IEEE 802.3 and a one-byte sum.

class String;

// Polynomial 0x1021, start 0, not reflected, no final inversion.
unsigned short arLibBlockCRC16(const unsigned char* data, unsigned short length);

// The same over the bytes the text spells in hexadecimal, two digits a byte
// (a last single digit is a byte by itself); 0 when a pair is not hexadecimal.
unsigned short arLibBlockCRC16(const String& hex);

// Continues from start: 0 for a new checksum, else the result over the
// preceding bytes. A null data pointer gives 0.
unsigned arLibBlockCRC32(unsigned start, const unsigned char* data, unsigned short length);

// Stores the two's complement of the byte sum behind the first length bytes
// (length taken modulo 65536), so that all length + 1 bytes sum to 0.
void arLibCrcCalculateCrc(unsigned char* buf, unsigned length);

// True when length is not 0 and the bytes sum to 0 modulo 256.
bool arLibCrcCheckCrc(const unsigned char* buf, unsigned short length);
