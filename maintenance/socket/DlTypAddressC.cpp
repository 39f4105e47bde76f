#include "DlTypAddressC.h"

HeapStr DlTypAddressC::padded(char const* text, unsigned short width, bool pad)
{
    HeapStr result(text);
    if (pad && result.currLen() < width)
        result.append(' ', static_cast<unsigned short>(width - result.currLen()));
    return result;
}
