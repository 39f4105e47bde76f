#include "ArLibMutex.h"

#include "ArOsHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ArLibMutex_test {

std::vector<std::string> ramlogLines;

void collectRamlog(char const* text)
{
    ramlogLines.push_back(text);
}

TEST(ArLibMutex, FreshMutexIsMadeOnceUnderConcurrentFirstLocks)
{
    for (ArLib::MutexC::Attributes kind :
         {ArLib::MutexC::NormalPrioInherit, ArLib::MutexC::RecursiveNoPrioInherit,
          ArLib::MutexC::RecursivePrioInherit}) {
        ArLib::MutexC mutex(kind);
        long counter = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 1000; ++i) {
                    mutex.lock();
                    ++counter;
                    mutex.unlock();
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(counter, 8000) << "kind " << kind;
    }
}

TEST(ArLibMutex, RecursiveKindsNestAndErrorsGoToTheRamlog)
{
    arLibSetOsHooks(ArOsHooks{nullptr, nullptr, nullptr, nullptr, &collectRamlog});
    for (ArLib::MutexC::Attributes kind :
         {ArLib::MutexC::RecursiveNoPrioInherit, ArLib::MutexC::RecursivePrioInherit}) {
        ramlogLines.clear();
        ArLib::MutexC mutex(kind);
        mutex.lock();
        mutex.lock();
        mutex.unlock();
        mutex.unlock();
        EXPECT_TRUE(ramlogLines.empty());
        mutex.unlock();
        ASSERT_EQ(ramlogLines.size(), 1u);
        EXPECT_EQ(ramlogLines[0], "ERROR - pthread_mutex_unlock: 1 (Operation not permitted)");
    }
    arLibResetOsHooks();
}

}  // namespace
