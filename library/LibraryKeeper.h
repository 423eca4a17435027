#pragma once

#include "library/LibraryStore.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Keeps the default library file ("p12Lib.p12l") up to date while the editor runs, so that a crash
// or a killed host loses nothing that was filed. Writing happens on a thread of its own (a large
// library takes a while), always through a temporary file renamed over the old one.
//
// Several instances (tracks of one host, the standalone and a host) share the file. Each remembers
// the records as it last read or wrote them (its base); before writing it looks whether the file
// changed since, and if so merges whole records three ways: what another instance added is kept and
// comes into this one's memory too, what another instance removed goes here too, and what this
// instance added or removed wins over the file. Records are whole 1024-byte programs, so a rename is
// a removal and an addition.
class LibraryKeeper
{
public:
    using Bytes = std::vector<uint8_t>; // whole records, 1024 bytes each

    struct Merge
    {
        Bytes merged;     // ours without what was removed elsewhere, then what was added elsewhere
        Bytes added;      // in the file, not in the base and not ours: added elsewhere
        Bytes removed;    // ours and in the base, not in the file: removed elsewhere
        int oursOnly = 0; // records of ours that the file lacks (the order aside)
    };
    static Merge merge (const Bytes& ours, const Bytes& base, const Bytes& theirs);

    // The whole records of a library file's content, as LibraryStore::loadImage takes them.
    static Bytes recordsOfImage (const juce::MemoryBlock& content);

    struct Outcome
    {
        juce::Result result = juce::Result::ok(); // the write's, when one failed
        bool wrote = false;
        Bytes added, removed; // to merge into memory
    };
    using Done = std::function<void (const Outcome&)>;

    // The keeper belongs to the processor, not to the editor: the page's last write when the editor
    // closes can fail, and only something that outlives the editor can tell the next one.
    explicit LibraryKeeper (juce::File file);
    // Finishes the job in hand.
    ~LibraryKeeper();

    const juce::File& getFile() const noexcept { return file; }

    // Reads the file (its whole content; empty when missing), which becomes the base.
    juce::MemoryBlock read();

    // Hands the library over: to be written when `changed`, otherwise only to be compared with the
    // file. What another instance wrote since is merged first; a library emptied by a change is
    // written empty. `done` comes back on the message thread, unless this keeper is gone by then.
    // One job at a time: false when one is in hand.
    bool submit (Bytes records, bool changed, Done done);
    bool isBusy() const;
    void waitUntilIdle();
    // Calls the `done` of every job that has ended and whose answer has not come yet, now, on the caller's
    // (the message) thread: a page about to go takes in what another instance added before its last
    // write, which would otherwise take those records for removed.
    void deliverPending();

    // The page goes with the editor: its records are written now (merged as always), on the caller's
    // thread after the job in hand. When that fails the merged records stay here with the reason:
    // the next page takes them back and the next editor tells the user.
    Outcome writeLast (Bytes records);
    struct Unsaved
    {
        Bytes records;
        juce::String reason;
    };
    // The records of a last write that failed, taken once (nothing when none).
    std::optional<Bytes> takeUnsavedRecords();
    // The reason a last write failed, taken once; empty when there is nothing to tell.
    juce::String takeFailureToReport();

private:
    // What tells one state of the file from another. The size and the time alone miss a rename
    // written by another instance within the file system's time resolution: the content's hash is
    // part of it.
    struct Stamp
    {
        bool exists = false;
        juce::int64 size = 0, modified = 0;
        size_t contentHash = 0;
        bool operator== (const Stamp& o) const
        {
            return exists == o.exists && size == o.size && modified == o.modified && contentHash == o.contentHash;
        }
    };
    struct Job
    {
        Bytes records;
        bool changed = false;
        Done done;
    };

    // The file's stamp, and its content when asked for.
    Stamp stampOf (juce::MemoryBlock* content = nullptr) const;
    void run();
    // `merged`, when given, receives the records as written (or as they would have been).
    Outcome work (Job& job, Bytes* merged = nullptr);

    const juce::File file;
    std::shared_ptr<char> alive = std::make_shared<char> (0);

    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Job> job;
    bool working = false, stopping = false;
    Bytes base;                                        // under `mutex`
    Stamp known;                                       // the file as of the base, under `mutex`
    std::vector<std::pair<Done, Outcome>> undelivered; // in order, under `mutex`
    std::optional<Bytes> unsaved;                      // under `mutex`
    juce::String failureToReport;                      // under `mutex`

    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (LibraryKeeper)
};
