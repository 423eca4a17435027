#include "settings/SettingsKeeper.h"
#include "model/AtomicFile.h"

#include <cstring>

namespace
{
// Instances of this process take turns on the file here (see SharedFileTurn).
std::mutex& turnsInThisProcess()
{
    static std::mutex turns;
    return turns;
}
} // namespace

SettingsKeeper::Bytes SettingsKeeper::merge (const Bytes& ours, const Bytes& base, const Bytes& theirs,
                                             const Layout& layout)
{
    Bytes merged = ours;
    if (theirs.size() < layout.minimumBytes || layout.unitBytes == 0)
        return merged;

    for (size_t u = 0; u < layout.units; ++u)
    {
        const size_t at = layout.headerBytes + u * layout.unitBytes, end = at + layout.unitBytes;
        if (end > ours.size())
            break;
        const bool changedHere =
            end > base.size() || std::memcmp (ours.data() + at, base.data() + at, layout.unitBytes) != 0;
        if (! changedHere && end <= theirs.size())
            std::memcpy (merged.data() + at, theirs.data() + at, layout.unitBytes);
    }
    return merged;
}

SettingsKeeper::SettingsKeeper (std::vector<KeptFile> kept, Failure failure, int delayMilliseconds)
    : files (std::move (kept)),
      onFailure (std::move (failure)),
      delay (std::chrono::milliseconds (delayMilliseconds)),
      states (files.size()),
      worker ([this] { run(); })
{}

SettingsKeeper::~SettingsKeeper() { close(); }

void SettingsKeeper::markChanged (size_t which)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (closed || which >= states.size())
            return;
        states[which].dirty = true;
        states[which].due = Clock::now() + delay;
    }
    wake.notify_all();
}

bool SettingsKeeper::hasPending (size_t which) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return which < states.size() && states[which].dirty;
}

juce::Result SettingsKeeper::writeNow (size_t which)
{
    if (which >= files.size())
        return juce::Result::fail ("no such file");
    return writeOne (which, false);
}

void SettingsKeeper::flush()
{
    {
        // A write in flight has cleared its file's mark already: it ends first.
        const std::lock_guard<std::mutex> waitForTheWriteInFlight (jobMutex);
    }
    for (size_t which = 0; which < files.size(); ++which)
        if (hasPending (which))
            writeOne (which, true);
}

void SettingsKeeper::close()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (closed)
            return;
        stopping = true;
    }
    wake.notify_all();
    worker.join();

    // Every file is written as the instance goes, changed or not: a missing file appears, and one
    // that holds what the merge gives is left alone.
    for (size_t which = 0; which < files.size(); ++which)
        writeOne (which, false);

    const std::lock_guard<std::mutex> lock (mutex);
    closed = true;
}

void SettingsKeeper::run()
{
    std::unique_lock<std::mutex> lock (mutex);
    for (;;)
    {
        if (stopping)
            return;

        std::optional<size_t> next;
        for (size_t which = 0; which < states.size(); ++which)
            if (states[which].due && (! next || *states[which].due < *states[*next].due))
                next = which;

        if (! next)
        {
            wake.wait (lock);
            continue;
        }
        if (const auto due = *states[*next].due; Clock::now() < due)
        {
            wake.wait_until (lock, due);
            continue;
        }

        lock.unlock();
        writeOne (*next, true);
        lock.lock();
    }
}

juce::Result SettingsKeeper::writeOne (size_t which, bool report)
{
    const std::lock_guard<std::mutex> job (jobMutex);
    {
        // A change marked from here on is newer than what is written now and gets a write of its own.
        const std::lock_guard<std::mutex> lock (mutex);
        states[which].dirty = false;
        states[which].due.reset();
    }

    const auto result = writeMerged (files[which]);
    if (result.failed())
    {
        {
            // Kept for the next change, a flush or the close; not tried again on its own, so a full
            // disk is not told of again and again.
            const std::lock_guard<std::mutex> lock (mutex);
            states[which].dirty = true;
        }
        if (report && onFailure)
            onFailure (files[which].file, result.getErrorMessage());
    }
    return result;
}

juce::Result SettingsKeeper::writeMerged (KeptFile& kept)
{
    const SharedFileTurn turn (kept.file, "ostrel-settings-", turnsInThisProcess());

    const auto ours = kept.snapshot();
    Bytes theirs;
    const bool exists = kept.file.existsAsFile();
    if (exists)
    {
        juce::MemoryBlock content;
        kept.file.loadFileAsData (content);
        const auto* bytes = static_cast<const uint8_t*> (content.getData());
        theirs.assign (bytes, bytes + content.getSize());
    }

    auto merged = merge (ours, kept.base, theirs, kept.layout);
    if (kept.tidy)
        kept.tidy (merged);
    if (! exists || merged != theirs)
        if (const auto written = writeAtomicallyWithReason (kept.file, merged.data(), merged.size()); written.failed())
            return written; // the base stays: what was ours is still ours at the next try

    if (! kept.adopt)
    {
        kept.base = ours;
        return juce::Result::ok();
    }

    std::vector<size_t> taken;
    const auto& layout = kept.layout;
    for (size_t u = 0; u < layout.units; ++u)
    {
        const size_t at = layout.headerBytes + u * layout.unitBytes;
        if (at + layout.unitBytes > merged.size())
            break;
        if (std::memcmp (merged.data() + at, ours.data() + at, layout.unitBytes) != 0)
            taken.push_back (u);
    }
    if (! taken.empty())
        kept.adopt (taken, merged, ours);
    // A unit that memory no longer held as ours differs from this base, so it counts as this
    // instance's change at the next write, which its change has already asked for.
    kept.base = merged;
    return juce::Result::ok();
}
