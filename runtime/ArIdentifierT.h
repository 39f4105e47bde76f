#pragma once
// Common body of the identifier value classes: one unsigned field (what a
// signal carries), decimal text forms and a step that stops at the top of
// the range. Derived supplies isValid(Raw) and the stop value.

#include "HeapStr.h"

template <typename Derived, typename Raw, Raw Stop>
class ArIdentifierT {
public:
    operator Raw() const { return value_; }

    bool toStr(HeapStr& out) const { return out.set(static_cast<unsigned int>(value_)); }

    // False, and the value unchanged, unless the text is a valid number.
    bool fromStr(String const& text)
    {
        Raw parsed = 0;
        if (!text.toInt(parsed) || !Derived::isValid(parsed))
            return false;
        value_ = parsed;
        return true;
    }

    Derived& operator++(int)
    {
        if (value_ < Stop)
            ++value_;
        return static_cast<Derived&>(*this);
    }

protected:
    constexpr explicit ArIdentifierT(Raw value) : value_(value) {}

    Raw value_;
};
