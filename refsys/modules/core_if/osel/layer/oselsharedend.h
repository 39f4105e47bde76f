#pragma once
// Objects that several threads of a program reach outlive all of them: the
// thread that owns such objects hands their delete over at its end in the
// program's stop, and the stop runs it once it has joined every thread.

#include <functional>

// Outside the stop (a process object in a test's own thread, no other
// thread reaching it) the delete runs at once.
void osel_deleteAfterAllThreads(std::function<void()> deleter);

// The stop's last step, when no thread but main is left: the deletes
// handed over, in the order they came.
void oselsharedend__runDeletes();
