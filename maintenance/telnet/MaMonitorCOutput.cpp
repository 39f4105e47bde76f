// Output of a monitor session: texts, lines and VT100 screen control.

#include "MaMonitorC.h"

#include <cstdarg>
#include <cstdio>

namespace {

const unsigned int formatSize = 1024;
const char escape = '\033';

// The low four bits as one lower-case hexadecimal digit.
char digitToHex(unsigned int value) { return "0123456789abcdef"[value & 0xF]; }

// Longer results are cut; the last byte always ends the text.
HeapStr formatted(char const* format, va_list arguments)
{
    char text[formatSize];
    std::vsnprintf(text, sizeof text, format, arguments);
    return HeapStr(text);
}

// ESC [ a1 a2 ; b1 b2 final, each number as its tens and units.
bool sendTwoNumbers(MaMonitorC& session, unsigned int a, unsigned int b, char final)
{
    char const text[] = {escape,          '[', digitToHex(a / 10), digitToHex(a % 10), ';',
                         digitToHex(b / 10), digitToHex(b % 10), final};
    return session.print(text, sizeof text);
}

}  // namespace

bool MaMonitorC::print(String const& text) { return send(text); }

bool MaMonitorC::print(char const* text) { return send(text); }

bool MaMonitorC::print(char const* text, unsigned short length) { return send(text, length); }

bool MaMonitorC::printLn() { return send("\r\n"); }

bool MaMonitorC::printLn(String const& text)
{
    HeapStr line(text);
    line += "\r\n";
    return send(line);
}

bool MaMonitorC::printLn(char const* text) { return printLn(ConstStr(text)); }

bool MaMonitorC::fmtPrint(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    HeapStr const text = formatted(format, arguments);
    va_end(arguments);
    return print(text);
}

bool MaMonitorC::fmtPrintLn(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    HeapStr const text = formatted(format, arguments);
    va_end(arguments);
    return printLn(text);
}

bool MaMonitorC::setCursorPos(unsigned int row, unsigned int column)
{
    return sendTwoNumbers(*this, row, column, 'H');
}

bool MaMonitorC::setScroll(unsigned int top, unsigned int bottom) { return sendTwoNumbers(*this, top, bottom, 'r'); }

bool MaMonitorC::setScreenMode(ScreenMode mode)
{
    switch (mode) {
    case ScreenNormal:
        return print("\033[0m");
    case ScreenBold:
        return print("\033[1m");
    case ScreenInverse:
        return print("\033[7m");
    }
    return false;
}

bool MaMonitorC::eraseToEnd() { return print("\033[J"); }

bool MaMonitorC::clearScreen()
{
    setCursorPos(1, 1);
    return eraseToEnd();
}
