#include "MaMonTracerManagerC.h"

#include "MaMonTracerSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>

namespace {

const unsigned managerFormatSize = 256;

char const* listedName(MaMonTracerNamesS const& row)
{
    return row.shortName[0] != '\0' ? row.shortName : row.description;
}

}  // namespace

MaMonTracerManagerC::MaMonTracerManagerC(unsigned char count, MaMonTracerNamesS* names, bool timeStamps)
    : MaMonTracerManagerC(count, names, nullptr, 0, timeStamps)
{
}

MaMonTracerManagerC::MaMonTracerManagerC(unsigned char count, MaMonTracerNamesS* names, unsigned char const* defaults,
                                         unsigned short defaultCount, bool timeStamps)
    : names_(names), output_(new MaMonTracerC(timeStamps)), switches_(new unsigned char[count]()), count_(count),
      defaults_(defaults, defaultCount)
{
}

MaMonTracerManagerC::~MaMonTracerManagerC()
{
    // Not through the virtual switches: a derived part is gone already.
    output_->switchMonTracerOff();
    output_->setName(HeapStr());
    std::memset(switches_, 0, count_);
    delete[] switches_;
    delete output_;
}

void MaMonTracerManagerC::switchTracerOn(unsigned char channel)
{
    if (channel < count_)
        switches_[channel] = 1;
}

void MaMonTracerManagerC::switchTracerOff(unsigned char channel)
{
    if (channel < count_)
        switches_[channel] = 0;
}

bool MaMonTracerManagerC::getMonitorOn(unsigned char channel) const
{
    return channel < count_ && switches_[channel] != 0 && output_->getMonitorOn();
}

HeapStr MaMonTracerManagerC::prefix(unsigned char channel) const
{
    HeapStr text(names_[channel].shortName);
    if (text.isNotEmpty())
        text += ": ";
    return text;
}

bool MaMonTracerManagerC::monitor(unsigned char channel, HeapStr const& text) const
{
    if (!getMonitorOn(channel))
        return false;
    HeapStr line(prefix(channel));
    line += text;
    output_->monitor(line);
    return true;
}

bool MaMonTracerManagerC::monitor(unsigned char channel, char const* format, ...) const
{
    if (!getMonitorOn(channel))
        return false;
    char text[managerFormatSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return monitor(channel, HeapStr(text));
}

bool MaMonTracerManagerC::monitor(HeapStr const& text) const { return monitor(static_cast<unsigned char>(0), text); }

bool MaMonTracerManagerC::monitor(char const* format, ...) const
{
    if (!getMonitorOn(0))
        return false;
    char text[managerFormatSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return monitor(static_cast<unsigned char>(0), HeapStr(text));
}

bool MaMonTracerManagerC::dump(unsigned char channel, unsigned char const* data, unsigned short length,
                               char const* format, va_list args) const
{
    if (!getMonitorOn(channel))
        return false;
    char text[managerFormatSize];
    std::vsnprintf(text, sizeof text, format, args);
    HeapStr line(prefix(channel));
    line += text;
    output_->monitor(data, length, "%s", line.cstr());
    return true;
}

bool MaMonTracerManagerC::monitor(unsigned char channel, unsigned char* data, unsigned short length,
                                  char const* format, ...) const
{
    va_list args;
    va_start(args, format);
    bool const wrote = dump(channel, data, length, format, args);
    va_end(args);
    return wrote;
}

bool MaMonTracerManagerC::monitor(unsigned char channel, ArTypDataStruct* const& data, char const* format, ...) const
{
    va_list args;
    va_start(args, format);
    bool const wrote = data == nullptr ? dump(channel, nullptr, 0, format, args)
                                       : dump(channel, data->getData(), data->dataLen, format, args);
    va_end(args);
    return wrote;
}

void MaMonTracerManagerC::switchTracingOff()
{
    output_->switchMonTracerOff();
    output_->setName(HeapStr());
    for (unsigned char channel = 0; channel < count_; ++channel)
        switchTracerOff(channel);
}

void MaMonTracerManagerC::printBoldMode() const
{
    if (output_->getMonitorOn())
        output_->printBoldMode();
}

void MaMonTracerManagerC::printNormalMode() const
{
    if (output_->getMonitorOn())
        output_->printNormalMode();
}

void MaMonTracerManagerC::printInverseMode() const
{
    if (output_->getMonitorOn())
        output_->printInverseMode();
}

void MaMonTracerManagerC::printNewLine() const
{
    if (output_->getMonitorOn())
        output_->printNewLine();
}

void MaMonTracerManagerC::enableBufferingMode() { output_->enableBufferingMode(); }

void MaMonTracerManagerC::disableBufferingMode() { output_->disableBufferingMode(); }

void MaMonTracerManagerC::attach(unsigned short port, bool wait) const
{
    unsigned int namesLength = 0;
    for (unsigned char channel = 0; channel < count_; ++channel)
        namesLength += static_cast<unsigned int>(std::strlen(listedName(names_[channel]))) + 1;
    auto* signal = static_cast<MaMonTracerAttachS*>(OsLibDeviceSynchFacadeC::allocSig(49 + namesLength, MaMonSigAttach));
    if (signal == nullptr)
        return;
    signal->manager = handle();
    signal->processId = OsLibDeviceSynchFacadeC::getCurrentPid();
    signal->applicationPort = port;
    unsigned int high = 0, low = 0;
    defaults_.getBitSet(high, low);
    signal->defaultHigh = high;
    signal->defaultLow = low;
    signal->channelCount = count_;
    char* name = signal->names;
    for (unsigned char channel = 0; channel < count_; ++channel) {
        std::size_t const length = std::strlen(listedName(names_[channel])) + 1;
        std::memcpy(name, listedName(names_[channel]), length);
        name += length;
    }
    *name = '\0';
    if (wait) {
        signal->searchManager = handle();
        OsLibDeviceSynchFacadeC::huntWithoutTmo("maLstProc", nullptr, reinterpret_cast<void**>(&signal));
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
        return;
    }
    signal->searchManager = 0;
    auto* sig = reinterpret_cast<SigRec*>(signal);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_maLstProc, true);
}

void MaMonTracerManagerC::detach() const
{
    auto* signal = static_cast<MaMonTracerCommandS*>(OsLibDeviceSynchFacadeC::allocSig(16, MaMonSigDetach));
    if (signal == nullptr)
        return;
    signal->manager = handle();
    auto* sig = reinterpret_cast<SigRec*>(signal);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_maLstProc, true);
}

bool MaMonTracerManagerC::tooShort(SigRec* signal, unsigned int size, unsigned int needed) const
{
    if (size >= needed)
        return false;
    dropped(signal, size);
    return true;
}

void MaMonTracerManagerC::dropped(SigRec* signal, unsigned int size) const
{
    monitor(static_cast<unsigned char>(0), "MaMonTracerManagerC::handleSig: 0x%04X of %u bytes dropped",
            signal->sigNo, size);
}

bool MaMonTracerManagerC::handleSig(SigRec*& signal)
{
    if ((signal->sigNo >> 8) != 0x27)
        return false;
    unsigned int const size = OsLibDeviceSynchFacadeC::bufSize(&signal);
    if (tooShort(signal, size, sizeof(MaMonTracerCommandS)))
        return true;
    auto const* command = reinterpret_cast<MaMonTracerCommandS const*>(signal);
    if (command->manager != handle())
        return signal->sigNo == MaMonSigOtherManager;
    switch (signal->sigNo) {
    case MaMonSigAttach: {
        if (tooShort(signal, size, offsetof(MaMonTracerAttachS, processId)))
            return true;
        auto* attach = reinterpret_cast<MaMonTracerAttachS*>(signal);
        if (attach->searchManager != handle())
            return false;
        attach->searchManager = 0;
        unsigned int const finder = OsLibDeviceSynchFacadeC::sender(&signal);
        OsLibDeviceSynchFacadeC::send(&signal, finder);
        return true;
    }
    case MaMonSigSetAllChannels: {
        if (tooShort(signal, size, offsetof(MaMonTracerSetAllS, low) + 4))
            return true;
        auto const* all = reinterpret_cast<MaMonTracerSetAllS const*>(signal);
        MaMonTracerFlagStruct const channels(all->high, all->low);
        for (unsigned char channel = 0; channel < count_; ++channel) {
            if (channels.getBit(channel))
                switchTracerOn(channel);
            else
                switchTracerOff(channel);
        }
        return true;
    }
    case MaMonSigSetChannel: {
        if (tooShort(signal, size, offsetof(MaMonTracerSetChannelS, on) + 1))
            return true;
        auto const* one = reinterpret_cast<MaMonTracerSetChannelS const*>(signal);
        if (one->channel < count_) {
            if (one->on != 0)
                switchTracerOn(one->channel);
            else
                switchTracerOff(one->channel);
        }
        return true;
    }
    case MaMonSigOutputOn: {
        unsigned int const nameAt = offsetof(MaMonTracerOutputOnS, name);
        char const* bytes = reinterpret_cast<char const*>(signal);
        if (size <= nameAt || std::memchr(bytes + nameAt, '\0', size - nameAt) == nullptr) {
            dropped(signal, size);
            return true;
        }
        auto const* on = reinterpret_cast<MaMonTracerOutputOnS const*>(signal);
        output_->setName(HeapStr(on->name));
        output_->switchMonTracerOn(on->destination);
        return true;
    }
    case MaMonSigOutputOff:
        output_->setName(HeapStr());
        output_->switchMonTracerOff();
        return true;
    case MaMonSigTracingOff:
        switchTracingOff();
        return true;
    default:
        return false;
    }
}
