#pragma once
// Base of the wave player's file objects: the open file, and the mapping of
// ".dat" names into "/run/scramb".

#include <cstdio>
#include <string>

class CrWplWavFileC {
public:
    CrWplWavFileC() = default;
    virtual ~CrWplWavFileC();
    CrWplWavFileC(CrWplWavFileC const&) = delete;
    CrWplWavFileC& operator=(CrWplWavFileC const&) = delete;

    // The path to open for a name; false for an empty name.
    virtual bool evaluateVolumeManager(char const* name, std::string& path) const;
    // 0 on success; the handle is cleared in every case.
    virtual int closeFile();
    // Modes beginning with 'w' create or empty the file, where a request may
    // change files (see CrWplAudioFiles.h).
    virtual bool openFile(char const* path, char const* mode);
    virtual int removeFile(char const* path);

protected:
    FILE* myFile = nullptr;
};
