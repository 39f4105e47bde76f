#pragma once
// Both answer b when a and b are equal.

class ArLibGeneralC {
public:
    template <typename T>
    static T max(T a, T b)
    {
        return b < a ? a : b;
    }

    template <typename T>
    static T min(T a, T b)
    {
        return a < b ? a : b;
    }
};
