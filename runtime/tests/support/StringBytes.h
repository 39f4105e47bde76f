#pragma once

#include "String.h"

#include <string>

// The bytes a String holds, to compare with what a test expects.
inline std::string bytesOf(String const& s)
{
    return std::string(s.cstr(), s.currLen());
}
