#include "DlMonTracer.h"

#include <cstdarg>
#include <cstdio>

namespace {

MaMonTracerNamesS DlMonTracerNames[DlMonTracerChannels] = {
    {"SKT_API", "Application API Trace"},
    {"SSL_TRC", "SSL Trace"},
    {"SSL_DBG", "SSL Debug Trace"},
    {"SKT_USI", "Upstream Event Interface"},
    {"SKT_WOX", "Transport API"},
    {"DEV_MGT", "Device Management"},
    {"DEV_USI", "Upstream Interface"},
    {"DEV_USF", "Upstream Flow control"},
    {"DEV_WOX", "Downstream Interface"},
    {"DEV_DSF", "Downstream Flow control"},
    {"PPP_ASE", "Asynch PPP Trace"},
    {"PPP_ASD", "Asynch PPP Data Trace"},
    {"PPP_SYE", "Synch PPP Trace"},
    {"PPP_SYD", "Synch PPP Data Trace"},
    {"PPP_STK", "PPP Stack Trace"},
    {"PPP_STT", "PPP Statistic Trace"},
    {"STK_EVH", "Event Handler Trace"},
    {"STK_EVD", "Event Handler Trace (data flow)"},
    {"STK_QOS", "QOS Trace"},
    {"IP_CFG ", "IP config changes"},
    {"DST_DST", "DlDestination Trace"},
    {"DST_TRN", "DlDestinationTransport Trace"},
    {"DST_SKT", "DlSktDestination  Trace"},
    {"PPP_NAT", "PPP NAT"},
    {"PPP_ALG", "PPP ALG"},
    {"ARP     ", "ARP Resolver"},
    {"ARPCache", "ARP Cache"},
    {"ARP Snif", "ARP Sniffer"},
};

}  // namespace

MaMonTracerManagerC* MaMonTracer::dlMonTracer = nullptr;

void dlMonTracerCreate()
{
    if (MaMonTracer::dlMonTracer == nullptr)
        MaMonTracer::dlMonTracer = new MaMonTracerManagerC(DlMonTracerChannels, DlMonTracerNames, true);
}

void dlMonTrace(unsigned char channel, char const* format, ...)
{
    MaMonTracerManagerC* tracer = MaMonTracer::dlMonTracer;
    if (tracer == nullptr || !tracer->getMonitorOn(channel))
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    tracer->monitor(channel, HeapStr(text));
}
