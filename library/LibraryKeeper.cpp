/*
 * Keeps one library file in step across threads and instances. A worker thread takes one job at a
 * time from submit. Its work compares the file with the stamp of the last read or write, merges
 * three ways by record bytes when they differ, and writes head marker, records and tail marker
 * through writeAtomicallyWithReason. The base and stamp that work and read share change only under
 * `mutex`. Answers queue in `undelivered` and reach the message thread through callAsync or
 * deliverPending. writeLast runs the same work on the caller's thread after waitUntilIdle.
 */
#include "library/LibraryKeeper.h"
#include "model/AtomicFile.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{
constexpr size_t kRecord = (size_t) LibraryStore::kRecordBytes;

// The view covers kRecord bytes from `at`; every caller keeps `at + kRecord` within the vector.
std::string_view recordView (const LibraryKeeper::Bytes& bytes, size_t at)
{
    return { reinterpret_cast<const char*> (bytes.data()) + at, kRecord };
}

// How many times each record occurs, by its bytes (the views point into `bytes`).
std::unordered_map<std::string_view, int> countsOf (const LibraryKeeper::Bytes& bytes)
{
    std::unordered_map<std::string_view, int> counts;
    // Bytes after the last whole record are never counted.
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord)
        ++counts[recordView (bytes, at)];
    return counts;
}

void append (LibraryKeeper::Bytes& to, std::string_view record) { to.insert (to.end(), record.begin(), record.end()); }

// Instances of this process take turns on the file here (see SharedFileTurn).
std::mutex& turnsInThisProcess()
{
    // A function-local static: one mutex shared by every keeper in the process, built on first
    // use.
    static std::mutex turns;
    return turns;
}
} // namespace

// Traced with base {A,B}, ours {A,C} and theirs {B,D}. A goes to `removed`. C stays and counts in
// oursOnly. B is skipped because the base had it, so our removal holds. D goes to `added`. merged
// ends as C then D.
LibraryKeeper::Merge LibraryKeeper::merge (const Bytes& ours, const Bytes& base, const Bytes& theirs)
{
    const auto inBase = countsOf (base), inTheirs = countsOf (theirs);
    auto inOurs = countsOf (ours);

    Merge result;
    for (size_t at = 0; at + kRecord <= ours.size(); at += kRecord)
    {
        const auto record = recordView (ours, at);
        const bool fromBase = inBase.count (record) > 0;
        // Each occurrence in ours is judged alone, so every copy of a record removed elsewhere
        // goes.
        if (fromBase && inTheirs.count (record) == 0)
            append (result.removed, record); // another instance removed it
        else
        {
            append (result.merged, record);
            // A record the file lacks counts here whether it is new or was missing from the base
            // too; a nonzero count makes work write even an unchanged job.
            result.oursOnly += inTheirs.count (record) == 0 ? 1 : 0;
        }
    }
    for (size_t at = 0; at + kRecord <= theirs.size(); at += kRecord)
    {
        const auto record = recordView (theirs, at);
        // What the base had and ours lacks was removed here and stays out; what ours has is
        // already in merged from the first loop.
        if (inBase.count (record) > 0 || inOurs.count (record) > 0)
            continue;
        ++inOurs[record]; // once, however often the file holds it
        append (result.added, record);
        append (result.merged, record);
    }
    return result;
}

LibraryKeeper::Bytes LibraryKeeper::recordsOfImage (const juce::MemoryBlock& content)
{
    const size_t header = (size_t) LibraryStore::kMarkerBytes;
    // Content shorter than the header plus one record gives no records; a remainder shorter than a
    // record is dropped.
    if (content.getSize() < header + kRecord)
        return {};
    const auto* bytes = static_cast<const uint8_t*> (content.getData()) + header;
    return Bytes (bytes, bytes + (content.getSize() - header) / kRecord * kRecord);
}

// `worker` is declared after every field run uses, so the thread starts only once they are built.
LibraryKeeper::LibraryKeeper (juce::File f) : file (std::move (f)), worker ([this] { run(); }) {}

LibraryKeeper::~LibraryKeeper()
{
    {
        std::unique_lock<std::mutex> lock (mutex);
        // Waiting for idle first means a job already submitted still runs before the thread is
        // told to stop.
        idle.wait (lock, [this] { return ! job && ! working; });
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

LibraryKeeper::Stamp LibraryKeeper::stampOf (juce::MemoryBlock* content) const
{
    Stamp stamp;
    // A missing file gives exists false with zero size, time and hash, the same as a default
    // Stamp.
    stamp.exists = file.existsAsFile();
    if (stamp.exists)
    {
        stamp.size = file.getSize();
        stamp.modified = file.getLastModificationTime().toMilliseconds();
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        stamp.contentHash = std::hash<std::string_view>() (
            std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
        if (content != nullptr)
            *content = std::move (bytes);
    }
    return stamp;
}

juce::MemoryBlock LibraryKeeper::read()
{
    juce::MemoryBlock content;
    // The file is read outside the lock; only the base and the stamp change under it.
    const auto stamp = stampOf (&content);
    const std::lock_guard<std::mutex> lock (mutex);
    base = recordsOfImage (content);
    known = stamp;
    return content;
}

bool LibraryKeeper::submit (Bytes records, bool changed, Done done)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Refused while a job waits, runs, or the keeper stops; the caller keeps its records and
        // may submit again.
        if (job || working || stopping)
            return false;
        job = Job { std::move (records), changed, std::move (done) };
    }
    wake.notify_all();
    return true;
}

bool LibraryKeeper::isBusy() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return job.has_value() || working;
}

void LibraryKeeper::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock (mutex);
    idle.wait (lock, [this] { return ! job && ! working; });
}

void LibraryKeeper::run()
{
    for (;;)
    {
        Job current;
        {
            std::unique_lock<std::mutex> lock (mutex);
            wake.wait (lock, [this] { return job.has_value() || stopping; });
            // Only stopping with no job left ends the thread.
            if (! job)
                return;
            current = std::move (*job);
            job.reset();
            working = true;
        }

        // work runs without `mutex`, so submit and isBusy still answer while a large file is
        // written.
        auto outcome = work (current);
        const bool answered = current.done != nullptr;
        {
            // The answer waits here until the message thread takes it, or a page about to go asks.
            const std::lock_guard<std::mutex> lock (mutex);
            // The answer is queued under the same lock that clears `working`, so once
            // waitUntilIdle returns, deliverPending finds every finished answer.
            if (answered)
                undelivered.emplace_back (std::move (current.done), std::move (outcome));
            working = false;
        }
        if (answered)
            juce::MessageManager::callAsync ([this, token = std::weak_ptr<char> (alive)] {
                if (! token.expired())
                    deliverPending();
            });
        idle.notify_all();
    }
}

void LibraryKeeper::deliverPending()
{
    std::vector<std::pair<Done, Outcome>> answers;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Swapped out so the callbacks run without the lock and may call submit or read.
        answers.swap (undelivered);
    }
    for (auto& [done, outcome] : answers)
        done (outcome);
}

LibraryKeeper::Outcome LibraryKeeper::writeLast (Bytes records)
{
    waitUntilIdle();
    Job last { std::move (records), true, {} };
    Bytes merged;
    auto outcome = work (last, &merged);
    // On failure the merged records, including what another instance added, are kept for
    // takeUnsavedRecords and the reason for takeFailureToReport.
    if (outcome.result.failed())
    {
        const std::lock_guard<std::mutex> lock (mutex);
        unsaved = std::move (merged);
        failureToReport = outcome.result.getErrorMessage();
    }
    return outcome;
}

std::optional<LibraryKeeper::Bytes> LibraryKeeper::takeUnsavedRecords()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return std::exchange (unsaved, std::nullopt);
}

juce::String LibraryKeeper::takeFailureToReport()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return std::exchange (failureToReport, {});
}

LibraryKeeper::Outcome LibraryKeeper::work (Job& current, Bytes* mergedOut)
{
    Outcome outcome;
    Bytes baseNow;
    Stamp knownNow;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // A snapshot, so the lock is not held during file reads and writes.
        baseNow = base;
        knownNow = known;
    }

    // The turn lives until work returns, so the stamp check, merge and write below fall within one
    // turn.
    const SharedFileTurn turn (file, "ostrel-library-", turnsInThisProcess());

    // Another instance wrote the file since this one last read or wrote it: take in its changes.
    juce::MemoryBlock content;
    const auto stamp = stampOf (&content);
    Bytes merged = std::move (current.records);
    std::optional<Bytes> theirs;
    int oursOnly = 0;
    // A missing file is never merged: a changed job writes ours alone, and an unchanged one
    // changes nothing.
    if (stamp.exists && ! (stamp == knownNow))
    {
        theirs = recordsOfImage (content);
        auto m = merge (merged, baseNow, *theirs);
        merged = std::move (m.merged);
        outcome.added = std::move (m.added);
        outcome.removed = std::move (m.removed);
        oursOnly = m.oursOnly;
    }

    // Only looking, the file is written when it lacks something of ours (an earlier write failed).
    // A library the user emptied (CLEAR ALL, the last record deleted) is written empty, or its
    // records would come back at the next opening.
    const bool write = current.changed || (theirs && oursOnly > 0);
    if (! write)
    {
        // Nothing to write: the file as it is becomes the base.
        if (theirs)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            base = std::move (*theirs);
            known = stamp;
        }
        return outcome;
    }

    juce::MemoryBlock image;
    image.append (FileMarkers::kLibraryHead.data(), FileMarkers::kLibraryHead.size());
    // merged may be empty: the file then holds only the head and tail markers.
    image.append (merged.data(), merged.size());
    image.append (FileMarkers::kLibraryTail.data(), FileMarkers::kLibraryTail.size());
    outcome.result = writeAtomicallyWithReason (file, image.getData(), image.getSize());
    outcome.wrote = outcome.result.wasOk();
    if (mergedOut != nullptr)
        *mergedOut = merged;

    const std::lock_guard<std::mutex> lock (mutex);
    if (outcome.wrote)
    {
        base = std::move (merged);
        // The stamp is read again after the write, so the next job does not take this write for
        // another instance's.
        known = stampOf();
    }
    else if (theirs)
    {
        base = std::move (*theirs);
        known = stamp;
    }
    return outcome;
}
