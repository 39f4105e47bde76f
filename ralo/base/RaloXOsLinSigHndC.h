#pragma once
// Fault handler: a segmentation violation leaves its address in the log
// before the process dies by the signal's default action.

#include <csignal>

class RaloXOsLinSigHndC {
public:
    static void installHandler();
    static const char* signalName(int signal);

private:
    static void privateInstallHandler(int signal, const struct sigaction* action);
    static void signalHandlerTyp1(int signal, siginfo_t* info, void* context);
    static void signalHandlerSIGSEGV(int signal, siginfo_t* info, void* context);
    static void signal2kernel(int signal);
};
