#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Keeps one instance's share of the plug-in's own files (the settings block and the bank images) on
// disk while the instance runs, so that a crashed host loses no more than the last moment's changes.
// A change is only marked; a thread of its own writes the file once no change has come for a short
// while, always through a temporary file renamed over the old one.
//
// Several instances (tracks of one host, the standalone and a host) share the files. Each remembers
// the content as it last read or wrote it (its base), and before writing merges unit by unit (a
// program of the bank images, a byte of the settings block): a unit this instance changed since keeps
// its own bytes, any other takes what the file holds now, so what another instance wrote meanwhile
// survives. Where a file wants it, the units taken from the file come into this instance's memory too.
// Read, merge and write are one step under a process-wide lock and a lock file.
class SettingsKeeper
{
public:
    using Bytes = std::vector<uint8_t>;
    using Clock = std::chrono::steady_clock;

    // How long after the last change a file is written.
    static constexpr int kDelayMilliseconds = 1500;

    // A file as the merge sees it: `units` pieces of `unitBytes` each from `headerBytes` on. What lies
    // outside the units (markers) is always this instance's. A file shorter than `minimumBytes` is
    // taken for no file at all, as its reader takes it.
    struct Layout
    {
        size_t headerBytes = 0, unitBytes = 1, units = 0, minimumBytes = 0;
    };

    // Ours, unit by unit: where ours differs from the base, ours; elsewhere the file's unit when the
    // file holds it whole. The result has the length of ours.
    static Bytes merge (const Bytes& ours, const Bytes& base, const Bytes& theirs, const Layout& layout);

    struct KeptFile
    {
        juce::File file;
        Layout layout;
        // The content as this instance holds it now (the keeper's thread or a caller's; no lock of the
        // keeper's is held).
        std::function<Bytes()> snapshot;
        // The units the merge took from the file, with the merged content and ours as it was read:
        // to be taken into memory where memory still holds ours. Empty when the instance keeps its
        // own content and only the file takes in the others' (the settings block).
        std::function<void (const std::vector<size_t>& units, const Bytes& merged, const Bytes& ours)> adopt;
        // What every reader makes of the merged content, applied before it is written (a settings
        // block's channel byte out of range is channel 1); may be empty.
        std::function<void (Bytes&)> tidy;
        // The content as read when the instance started, as the instance took it.
        Bytes base;
    };

    // Told on the keeper's thread when a write after a change failed: the file and the reason.
    using Failure = std::function<void (const juce::File& file, const juce::String& reason)>;

    SettingsKeeper (std::vector<KeptFile> files, Failure onFailure, int delayMilliseconds = kDelayMilliseconds);
    // close()
    ~SettingsKeeper();

    // File `which` changed in memory: it is written once no change has come for the delay. Any thread;
    // only takes a lock of the keeper's for a moment.
    void markChanged (size_t which);

    // Writes file `which` now on the caller's thread (after a write in flight) and says how it went;
    // a failure is the caller's to report.
    juce::Result writeNow (size_t which);

    // Writes every file with changes not yet on disk now, on the caller's thread, after a write in
    // flight; failures are reported as the delayed writes' are.
    void flush();

    // The instance ends: stops the thread (a write in flight ends first) and writes every file, merged
    // as always. Later marks are ignored.
    void close();

    // Something of file `which` is not on disk: a change waits for its delay, or its write failed.
    bool hasPending (size_t which) const;

private:
    struct State
    {
        bool dirty = false;                   // changed since the last successful write
        std::optional<Clock::time_point> due; // when the delayed write is to happen
    };

    void run();
    juce::Result writeOne (size_t which, bool report);
    juce::Result writeMerged (KeptFile& kept);

    std::vector<KeptFile> files; // the bases under jobMutex
    const Failure onFailure;
    const Clock::duration delay;

    std::mutex jobMutex; // one write at a time, by the thread or a caller
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<State> states; // under `mutex`
    bool stopping = false, closed = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (SettingsKeeper)
};
