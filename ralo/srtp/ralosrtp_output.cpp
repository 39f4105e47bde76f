#include "ralosrtp.h"

#include "RaloEnvC.h"

#include <cstdarg>
#include <cstdio>

namespace {

const int kTextSize = 500;
const char* const kModule = "ralosrtp";

void output(void (*sink)(const char*, int, const char*), int line, const char* format, va_list arguments)
{
    char text[kTextSize];
    vsnprintf(text, sizeof(text), format, arguments);
    sink(kModule, line, text);
}

} // namespace

void ralosrtp__info(int line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    output(raloenvcInfo, line, format, arguments);
    va_end(arguments);
}

void ralosrtp__error(int line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    output(raloenvcError, line, format, arguments);
    va_end(arguments);
}
