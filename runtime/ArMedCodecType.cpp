#include "ArMedCodecType.h"

namespace {

struct CodecInfo {
    char const* name;
    char const* payload;
};

constexpr CodecInfo codecs[] = {
    {"Undef", ""},
    {"G711a", ArMedCodecType::ArMedPayloadPCMA},
    {"G711u", ArMedCodecType::ArMedPayloadPCMU},
    {"G729", ArMedCodecType::ArMedPayloadG729},
    {"G722", ArMedCodecType::ArMedPayloadG722},
    {"T38", ArMedCodecType::ArMedPayloadT38},
};
constexpr unsigned codecCount = sizeof codecs / sizeof codecs[0];

}  // namespace

char const* ArMedCodecType::toStr() const
{
    return value_ < codecCount ? codecs[value_].name : codecs[Undef].name;
}

bool ArMedCodecType::toStr(HeapStr& out) const
{
    if (value_ >= codecCount)
        return false;
    return out.set(value_ == Undef ? "Unspecified" : codecs[value_].name);
}

char const* ArMedCodecType::toPayload() const
{
    return value_ < codecCount ? codecs[value_].payload : "";
}

bool ArMedCodecType::fromStr(String const& text)
{
    value_ = Undef;
    for (unsigned value = G711a; value < codecCount; ++value)
        if (text == codecs[value].name)
            value_ = static_cast<unsigned char>(value);
    return true;
}

ArMedCodecType& ArMedCodecType::operator++()
{
    if (value_ < T38)
        ++value_;
    return *this;
}

ArMedCodecType ArMedCodecType::operator++(int)
{
    return ++*this;
}
