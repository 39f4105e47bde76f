#pragma once
// The system's time zone: the link "/etc/localtime" to a zone file below
// "/usr/share/zoneinfo/" (both under the product root).

#include <cstddef>

// The zone name from the link (its target without the zone directory).
// 0 with the name in buffer; -1 with an empty buffer when the name does not
// fit (with its zero) or the link does not point into the zone directory;
// 0 with the buffer unchanged when the file is no link; -1 when it is
// missing.
int osel_getTimezone(char* buffer, size_t size);
// Makes the link point at the zone file of name; 0, or -1 for an empty name,
// a name with "..", a zone file that cannot be read or a failed link.
int osel_setTimezone(const char* name);
