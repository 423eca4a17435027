#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <semaphore.h>

// Host values on their way from the host's thread to the controller. A host may set parameters from
// its audio thread (JUCE's VST3 wrapper calls setValue inside process()), where nothing may wait for
// a lock or ask for memory; storing a value in the program, sending its NRPN and telling the editor
// do both. So the host's thread only stores the value in a fixed slot, marks it and wakes a worker
// of its own, which applies what is marked; a value given again before the worker came keeps only
// the newest. A host program change (a program to load into the editor) is handed over the same way.
//
// put, putProgramLoad and pendingValue neither lock nor allocate: a store, an atomic or and a
// semaphore post (a futex, no mutex).
class HostHandOver
{
public:
    static constexpr int kPositions = 1030;

    // Runs on the worker (or in flush): `apply (position, value)` for each marked position, and
    // `loadProgram()` for a program change, which goes before the values handed over with it.
    HostHandOver (std::function<void (int, int)> apply, std::function<void()> loadProgram);
    ~HostHandOver();

    void put (int position, int value) noexcept;
    void putProgramLoad() noexcept;
    // The value still waiting for `position`, if any: what the host set last.
    std::optional<int> pendingValue (int position) const noexcept;

    // Applies everything handed over so far on this thread; when it returns, every value put before
    // the call has been applied (by this thread or the worker).
    void flush();
    // The worker ends; values handed over afterwards wait for a flush.
    void stop();

private:
    static constexpr int kWords = (kPositions + 63) / 64;
    void wake() noexcept;
    void run();

    std::function<void (int, int)> apply;
    std::function<void()> loadProgram;
    std::array<std::atomic<int>, kPositions> values {};
    std::array<std::atomic<uint64_t>, kWords> marks {};
    std::atomic<bool> programMarked { false };
    std::mutex applying; // one taker at a time, so a flush returns with everything applied
    sem_t wakeUp;
    std::atomic<bool> exiting { false };
    std::thread worker;
};
