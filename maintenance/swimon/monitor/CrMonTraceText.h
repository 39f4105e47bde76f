#pragma once
// The text of the switch monitor's trace records: one line per record and
// the trace channel that carries it.

#include "CrMonTraceRecordC.h"

#include <string>

// False, and no line, when the record is too short for its layout.
bool crmon__traceLine(void const* record, unsigned size, std::string& line, unsigned char& channel);

// The forms of the record families, each appending to line.
void crmon__swiMgrText(CrMonTraceRecordC const& record, std::string& line);
void crmon__aceText(CrMonTraceRecordC const& record, std::string& line);
void crmon__connText(CrMonTraceRecordC const& record, std::string& line);
void crmon__connPathText(CrMonTraceRecordC const& record, std::string& line);
void crmon__noteText(CrMonTraceRecordC const& record, std::string& line);

char const* toneName(unsigned tone);
std::string crmon__format(char const* format, ...) __attribute__((format(printf, 1, 2)));
// "H8M h.sss" and the nibble mode's letter, of the time slot at offset.
std::string crmon__timeSlotText(CrMonTraceRecordC const& record, unsigned offset);
// The four bytes of an IPv4 address field, most significant first.
std::string crmon__ipText(unsigned address, char const* first, char const* rest);
