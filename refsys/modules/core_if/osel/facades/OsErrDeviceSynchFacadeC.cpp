#include "OsErrDeviceSynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselerroroutput.h"
#include "runSettings.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const char startIndicationFile[] = "/run/orbalin_startIndication";
const char satRestartOldCauseFile[] = "/run/orbalin_satRestartOldCause";
const char satRestartCauseFile[] = "/run/orbalin_satRestartCause";
const char satOfflineTriggerFile[] = "/run/orbalin_satOfflineTrigger";

void writeBytes(char const* file, void const* bytes, size_t size)
{
    const std::string path = runsettings__productPath(file);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const ssize_t written = write(fd, bytes, size);
    (void)written;
    close(fd);
}

// Whether all size bytes were read.
bool readBytes(char const* file, void* bytes, size_t size)
{
    const std::string path = runsettings__productPath(file);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t got = read(fd, bytes, size);
    close(fd);
    return got == static_cast<ssize_t>(size);
}

void writeCause(char const* file, SatRestartCauseEnu cause)
{
    const unsigned char low = static_cast<unsigned char>(cause);
    writeBytes(file, &low, 1);
}

unsigned char readCause(char const* file)
{
    unsigned char cause = 0;
    return readBytes(file, &cause, 1) ? cause : 0;
}


}  // namespace

void OsErrDeviceSynchFacadeC::setStartIndication(unsigned value) { writeBytes(startIndicationFile, &value, sizeof value); }

unsigned OsErrDeviceSynchFacadeC::getStartIndication()
{
    unsigned value = 0;
    return readBytes(startIndicationFile, &value, sizeof value) ? value : 0;
}

void OsErrDeviceSynchFacadeC::setSatRestartOldCause(SatRestartCauseEnu cause) { writeCause(satRestartOldCauseFile, cause); }
void OsErrDeviceSynchFacadeC::setSatRestartCause(SatRestartCauseEnu cause) { writeCause(satRestartCauseFile, cause); }
void OsErrDeviceSynchFacadeC::setSatOfflineTrigger(SatRestartCauseEnu cause) { writeCause(satOfflineTriggerFile, cause); }
unsigned char OsErrDeviceSynchFacadeC::getSatRestartOldCause() { return readCause(satRestartOldCauseFile); }
unsigned char OsErrDeviceSynchFacadeC::getSatRestartCause() { return readCause(satRestartCauseFile); }
unsigned char OsErrDeviceSynchFacadeC::getSatOfflineTrigger() { return readCause(satOfflineTriggerFile); }

void osErrInitOselErrorOutputDevice()
{
    osel_setErrorReportFunction(osLibDeviceSynchFacadeRamlogPrintf);
}
