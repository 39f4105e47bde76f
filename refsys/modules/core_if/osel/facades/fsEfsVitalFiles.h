#pragma once
// Start-up files of every program: the product directories, the
// process-identifier files and the platform's version lines in the ramlog.

void fsEfsCreateVitalDirectoriesAndFiles();
void createPlatformVersionInfos();
