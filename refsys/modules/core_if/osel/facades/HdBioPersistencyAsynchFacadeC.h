#pragma once
// Database backups by the exchange's backup process "hdBioBackupProc".

class HdBioPersistencyAsynchFacadeC {
public:
    // Sends 0xCF05 and waits for 0xCF07 (without limit when wait is set,
    // else 5 s); true when the backup process confirms it.
    static bool sendBackupDatabase(char const* file, bool wait);
    // 0xCF06, waits for 0xCF08 without limit.
    static bool sendAndWaitRestoreDatabase(char const* file);
    static void sendAndWaitRemoveBackupFile();
    // The backup process's thread, hunted once found; 0 (reported) when not.
    static unsigned huntForBackupProc();
};
