#pragma once
// Text files of sections ("[" name "]") and key-value lines, such as the
// exchange's localisation files. Keys and values are taken as they are:
// blanks around them belong to them. The separator is the caller's (the
// system uses '=').

// Results of the look-ups and of the path operations.
enum ArLibKeyValueResult : int {
    arLibKvpOk = 0,
    arLibKvpNoKey = 1,
    arLibKvpNoFile = 2,  // file-id operations: bad id
    arLibKvpNoSection = 3,
    arLibKvpValueTooLong = 4,
    arLibKvpNotRegular = 5,
    arLibKvpLocalisation = 6,
    arLibKvpBadLine = 7,  // key or value missing, or CR or LF in section, key or value
    arLibKvpNoSlot = 24,
    arLibKvpTextBusy = 26,
};

// Section and key searches over a text; an empty (or null) section searches
// the whole text. The value is copied with a terminating zero when it has at
// most valueSize - 1 characters.
int arLibGetAttributeValueFromBuffer(char const* text, unsigned length, char separator,
                                     char const* section, char const* key, char* value,
                                     unsigned valueSize);

// The same over a whole file: also 2 when it cannot be opened, 5 when it is
// not a regular file, 1 when it cannot be read whole or is empty.
int arLibGetAttributeValue(char const* path, char separator, char const* section,
                           char const* key, char* value, unsigned valueSize);

// Sets the key (adding the section when missing) and replaces the file
// whole: 0 done, 2 file neither opened nor created, 5 not a regular file or
// the new file could not be written, 1 file not read whole, 7 bad line
// (see arLibKvpBadLine).
int arLibSetAttributeValue(char const* path, char separator, char const* section,
                           char const* key, char const* value);

// File-id operations: the file is kept in memory, shared between the
// program's threads and counted per open.
//
// 0 and the id; 1 the customised localisation file (refused); 2 missing and
// not created; 24 no slot left or too many opens of the file; 26 text file
// busy. The id is 0xFFFF unless the answer is 0.
int arLibKeyValueFileOpen(char const* path, int* id, int create);
// 1 done (a changed file written back), 0 unknown id or write failed.
int arLibKeyValueFileClose(short id);
// 0 found, 1 no key, 2 bad id, 3 no section, 4 value too long.
int arLibGetAttributeByFileId(int id, char separator, char const* section, char const* key,
                              char* value, unsigned valueSize);
// 0 set, 2 bad id, 6 localisation file (refused), 7 bad line.
int arLibSetAttributeByFileId(int id, char separator, char const* section, char const* key,
                              char const* value);
