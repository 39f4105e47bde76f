#pragma once
// Trace lines and error reports of the connectable objects. The texts go
// to the switch monitor only while their tracing is on; the reports always
// go to the error process.

#include <string>

void cracs__note(std::string const& text);
void cracs__error(std::string const& text);
void cracs__aceNote(unsigned short objId, std::string const& text);
void cracs__aceError(unsigned short objId, std::string const& text);
void cracs__record(unsigned type, unsigned short objId, unsigned value = 0);
void cracs__report(char severity, unsigned short code, unsigned p1 = 0, unsigned p2 = 0, unsigned p3 = 0);
