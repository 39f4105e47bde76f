// One line typed on the debug console.

#include "RaloCtrlWManC.h"

#include "RaloEnvC.h"
#include "RaloObjIdC.h"
#include "RaloXOsConC.h"
#include "RaloXOsMemC.h"
#include "RaloXOsTlsC.h"

#include <cstring>

void RaloCtrlWManC::workForConInput(int console, char* text, int length) {
    text[length] = '\0';
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) <= 31) text[i] = ' ';
    }
    for (int i = length - 1; i >= 0 && text[i] == ' '; --i) text[i] = '\0';
    RaloXOsConC::printf(console, 'i', "input from console: >>%s<<", text);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "input from console: len=%3i >>%s<< ", length, text);
    if (std::strcmp(text, "ts") == 0) {
        RaloXOsTlsC::printf_thread_info(console);
    } else if (std::strcmp(text, "mem") == 0) {
        RaloObjIdC::status(console);
    } else if (std::strcmp(text, "memTraceAll") == 0) {
        RaloXOsMemC::traceAll(console);
    } else if (std::strcmp(text, "memTraceAllUnMarked") == 0) {
        RaloXOsMemC::traceAllUnMarked(console);
    } else if (std::strcmp(text, "memAllMarked") == 0) {
        RaloXOsMemC::allMarked();
    } else if (std::strcmp(text, "memAllUnmarked") == 0) {
        RaloXOsMemC::allUnMarked();
    }
}
