#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

// Replaces `file` by `data` through a temporary file in the same folder that is renamed over it, so
// a crash or a full disk leaves the previous file as it was. Missing folders are created. False when
// anything fails; the old file is then untouched and no temporary file is left behind.
bool writeAtomically (const juce::File& file, const void* data, size_t size);
bool writeAtomically (const juce::File& file, const juce::MemoryBlock& block);
// The same, with the reason when it fails, in words the user can be shown.
juce::Result writeAtomicallyWithReason (const juce::File& file, const void* data, size_t size);

// Reading, merging and writing a file that several instances share is one step: two instances doing
// it at once would each miss the other's change. Instances in one process take turns on
// `turnsInThisProcess`, instances in other processes through a lock file named `lockPrefix` and a
// hash of the path (best effort: a stuck lock is waited for 2 s, then the turn goes on without it).
class SharedFileTurn
{
public:
    SharedFileTurn (const juce::File& file, const juce::String& lockPrefix, std::mutex& turnsInThisProcess);
    ~SharedFileTurn();

private:
    std::lock_guard<std::mutex> inProcess;
    juce::InterProcessLock lock;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (SharedFileTurn)
};
