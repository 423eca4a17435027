#pragma once

#include "midi/ProgramHistory.h"

#include <bitset>

// The program being edited, as a document: its bytes, where it came from (the origin, the instrument
// location and the host program that name it), the bytes it had when it came ("the reference"), its
// undo history and whether the user is comparing it with the reference. The edited mark compares the
// bytes with the reference; Compare shows the reference without making it what is saved: whatever
// saves the program reads the bytes.
//
// It has no lock of its own: the controller state holds it under its data lock. Every writer returns
// one description of what changed, which the controller then acts on (what goes to the instrument,
// what the editor and the host are told).
class CurrentProgram
{
public:
    using Record = ProgramDump::Record;
    using Action = ProgramHistory::Action;
    using Source = ProgramHistory::Source;
    using Origin = ProgramHistory::Origin;
    using Place = ProgramHistory::Place;
    using Positions = std::bitset<ProgramDump::kRecordBytes>;

    struct Outcome
    {
        // Bytes of the program (the document) whose values changed: the host hears of them.
        Positions changed;
        // Bytes of what the editor shows and the instrument plays that changed (the same as
        // `changed` unless comparing), unless `whole` says the shown program changed as a whole.
        Positions shownChanged;
        bool whole = false;
        // Compare ended: the instrument must get the program back as one dump.
        bool compareEnded = false;
        // The origin, the instrument location or the host program changed.
        bool placeChanged = false;
        // An undo or redo found a step.
        bool stepApplied = false;
        // The step applied was a bank action's: the slots to swap with what the banks hold.
        std::shared_ptr<ProgramHistory::BankSlots> bankSlots;
    };

    // `bytes` is where the program lives (the "Program Bank"'s edit buffer); it must outlive this.
    explicit CurrentProgram (Record& bytes);

    const Record& document() const noexcept { return bytes; }
    // What the editor shows and the instrument plays: the reference while comparing.
    const Record& shown() const noexcept { return comparing ? provenance.reference : bytes; }
    const Record& reference() const noexcept { return provenance.reference; }
    const Place& place() const noexcept { return provenance.place; }
    bool isComparing() const noexcept { return comparing; }
    bool isEdited() const noexcept { return bytes != provenance.reference; }

    // One byte. A host change while comparing changes the document only; anyone else's ends compare.
    Outcome setByte (int position, uint8_t value, Source source, int64_t nowMilliseconds);
    // A program loaded from `place.origin`: a step with its origin, and the new reference.
    Outcome load (const Record& program, Action action, const Place& place, int64_t nowMilliseconds);
    // The bytes were rewritten in place (through the "Program Bank"): one step named `action`.
    Outcome rewritten (Action action, int64_t nowMilliseconds);
    // A restored project: the program and its place, a new history, compare off.
    Outcome restore (const Record& program, const Place& place);
    // The history starts again from the program as it is; it becomes its own reference.
    void restart();
    // The program was stored at `place` (WRITE, SET CURRENT): it is what that place holds now.
    Outcome stored (const Place& place);

    // A bank action replaced stored programs: one step of the same history, so Ctrl+Z takes back
    // edits and bank actions in the order they happened.
    void recordBanks (Action action, ProgramHistory::BankSlots before, int64_t nowMilliseconds)
    {
        history.recordBanks (action, std::move (before), nowMilliseconds);
    }

    Outcome undo();
    Outcome redo();
    Outcome toggleCompare();

    void beginGesture() noexcept { history.beginGesture(); }
    void endGesture() noexcept { history.endGesture(); }
    void closeStep (int position) noexcept { history.closeStep (position); }

    const ProgramHistory& getHistory() const noexcept { return history; }

    // Where each kind of load comes from.
    static Origin::Kind originOf (Action::Kind kind) noexcept;

private:
    Outcome endCompare() noexcept;
    static Positions differences (const Record& a, const Record& b) noexcept;
    Outcome applyStep (const ProgramHistory::Step* step, bool undone);

    Record& bytes;
    ProgramHistory history;
    ProgramHistory::Provenance provenance;
    bool comparing = false;
};
