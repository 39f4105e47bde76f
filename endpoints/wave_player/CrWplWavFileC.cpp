#include "CrWplWavFileC.h"

#include "CrWplAudioFiles.h"

#include <cerrno>
#include <cstring>

CrWplWavFileC::~CrWplWavFileC()
{
    if (myFile != nullptr) CrWplWavFileC::closeFile();
}

bool CrWplWavFileC::evaluateVolumeManager(char const* name, std::string& path) const
{
    if (name == nullptr || name[0] == '\0') return false;
    static char const scrambled[] = "/run/scramb";
    if (std::strstr(name, ".dat") == nullptr || std::strncmp(name, scrambled, sizeof scrambled - 1) == 0) {
        path = name;
    } else if (std::strncmp(name, "/tmp/scramb", 11) == 0) {
        path = std::string("/run") + (name + 4);
    } else if (std::strncmp(name, "/scramb", 7) == 0) {
        path = std::string("/run") + name;
    } else {
        path = std::string(scrambled) + name;
    }
    return true;
}

int CrWplWavFileC::closeFile()
{
    if (myFile == nullptr) return -1;
    const int result = fclose(myFile);
    myFile = nullptr;
    return result;
}

bool CrWplWavFileC::openFile(char const* path, char const* mode)
{
    if (myFile != nullptr) closeFile();
    myFile = mode[0] == 'w' ? crwpl__openForWriting(path) : fopen(crwpl__localPath(path).c_str(), mode);
    return myFile != nullptr;
}

int CrWplWavFileC::removeFile(char const* path)
{
    if (!crwpl__mayChange(path)) {
        errno = EACCES;
        return -1;
    }
    return remove(crwpl__localPath(path).c_str());
}
