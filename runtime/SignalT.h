#pragma once
// A field of a signal record, held in network byte order at a fixed width so
// that a record has the same bytes on every node. Trivially copyable: records
// are laid over signal buffers and copied as plain bytes.

#include <arpa/inet.h>
#include <cstdint>
#include <type_traits>

// How a T is kept in its field. Every type not named below takes 32 bits.
// A class needs its own rule (its width is not that of its conversion).
template <typename T>
struct ArSignalFieldOf {
    static_assert(std::is_integral<T>::value || std::is_enum<T>::value,
                  "carry a value class through its raw integer");
    using Raw = std::uint32_t;
    static Raw store(T value) { return htonl(static_cast<std::uint32_t>(value)); }
    static T load(Raw raw) { return static_cast<T>(ntohl(raw)); }
};

template <>
struct ArSignalFieldOf<bool> {
    using Raw = std::uint8_t;
    static Raw store(bool value) { return value ? 1 : 0; }
    static bool load(Raw raw) { return raw == 1; }
};

template <>
struct ArSignalFieldOf<unsigned char> {
    using Raw = std::uint8_t;
    static Raw store(unsigned char value) { return value; }
    static unsigned char load(Raw raw) { return raw; }
};

template <>
struct ArSignalFieldOf<signed char> {
    using Raw = std::uint8_t;
    static Raw store(signed char value) { return static_cast<Raw>(value); }
    static signed char load(Raw raw) { return static_cast<signed char>(raw); }
};

template <>
struct ArSignalFieldOf<unsigned short> {
    using Raw = std::uint16_t;
    static Raw store(unsigned short value) { return htons(value); }
    static unsigned short load(Raw raw) { return ntohs(raw); }
};

// Only 32 bits travel; reading gives the unsigned 32-bit value.
template <>
struct ArSignalFieldOf<long long> {
    using Raw = std::uint32_t;
    static Raw store(long long value) { return htonl(static_cast<std::uint32_t>(value)); }
    static long long load(Raw raw) { return ntohl(raw); }
};

template <typename T>
class SignalT {
public:
    SignalT() = default;
    SignalT(T const& value) : raw_(ArSignalFieldOf<T>::store(value)) {}

    SignalT& operator=(T const& value)
    {
        raw_ = ArSignalFieldOf<T>::store(value);
        return *this;
    }

    operator T() const { return ArSignalFieldOf<T>::load(raw_); }

    // Counters wrap around at the field's width.
    T operator++(int)
    {
        static_assert(std::is_same<T, unsigned short>::value || std::is_same<T, unsigned int>::value,
                      "only 16- and 32-bit unsigned fields count");
        T const before = *this;
        *this = static_cast<T>(before + 1);
        return before;
    }

    SignalT& operator+=(unsigned short const& n)
    {
        static_assert(std::is_same<T, unsigned short>::value, "only 16-bit fields add");
        *this = static_cast<T>(T(*this) + n);
        return *this;
    }

private:
    typename ArSignalFieldOf<T>::Raw raw_;
};
