#pragma once
// Program-wide object identifiers: objects named across threads carry one,
// and a lookup by identifier fails safely once the object is gone, since
// every reuse of a table entry gives the identifier a new generation.
//
// Identifier: bits 0-15 table index + 1, bits 16-30 generation (1-0x7FFF),
// bit 31 set while the entry is free.

class RaloObjIdC {
public:
    static constexpr unsigned OBJIDANZ = 2048;

    RaloObjIdC();
    virtual ~RaloObjIdC();
    RaloObjIdC(RaloObjIdC const&) = delete;
    RaloObjIdC& operator=(RaloObjIdC const&) = delete;

    unsigned getObjId() const { return objId; }
    void setNewFL(const char* file, int line, const char* name);
    const char* getObjName() const { return objName; }

    // The object, or null for a stale, foreign or out-of-range identifier;
    // reads the table without locking (only the manager thread looks up).
    static RaloObjIdC* getObjPtr(unsigned id, bool report);
    static void status(int console);
    // 0 marks every entry in use; 1 counts and 2 lists the unmarked ones.
    static void list(unsigned type);
    static int getObjectCounter();

private:
    unsigned objId;
    const char* objName;
    const char* objFile;
    int objLine;
};
