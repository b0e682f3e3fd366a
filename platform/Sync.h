#pragma once
// The platform's critical section and Sleep.
#include <mutex>

namespace platform {

// A recursive lock: the owner may take it again while holding it.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a CriticalSection for the life of the scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~CriticalSectionLock() { m_cs.Unlock(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& m_cs;
};

// Blocks the calling thread for at least ms milliseconds.
void Sleep(int ms);

// What Sleep has been asked for so far in this process: the calls, and the
// milliseconds they asked for. A test reads from it how long a wait was
// meant to be, whatever a busy machine made of it in real time.
struct SleepTally {
    long calls = 0;
    long ms = 0;
};
SleepTally SleptSoFar();

}  // namespace platform
