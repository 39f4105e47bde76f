#pragma once
// The end of a socket, whatever its family.

#include "DlTypSocketValues.h"
#include "HeapStr.h"

class DlTypAddressC {
public:
    virtual ~DlTypAddressC() = default;
    virtual DlTypFamily getFamily() const = 0;
    // pad: blanks up to the family's column width.
    virtual HeapStr toString(bool pad) const = 0;
    // A heap copy that the caller deletes.
    virtual DlTypAddressC* clone() const = 0;

protected:
    DlTypAddressC() = default;
    DlTypAddressC(DlTypAddressC const&) = default;
    DlTypAddressC& operator=(DlTypAddressC const&) = default;

    // text, with pad blanks appended up to width characters.
    static HeapStr padded(char const* text, unsigned short width, bool pad);
};
