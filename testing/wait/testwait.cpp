#include "testwait.h"

#include <chrono>
#include <thread>

bool testwait__until(const std::function<bool()>& check, int limitMs, int pollMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline) return check();
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}
