#pragma once

#include "model/ParameterTable.h"
#include "model/ProgramDump.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// The undo history of the program being edited. The current program (`CurrentProgram`) owns it and
// tells it of every change of its bytes, saying who made it: the user in the editor, the
// instrument's own knobs, or the host's automation. The user's edits and the instrument's are steps;
// the host's are not (the host owns its automation and its own undo), they only move the history's
// view of the program, so that undoing a step never reverts what the host changed meanwhile. A step
// keeps only the bytes it changed of the 1024-byte record, before and after, and the action that
// names it; a load also keeps where the program came from before and after, so undoing it brings
// back the origin with the bytes.
//
// Not thread-safe by itself: the controller calls it under the same lock that guards the program,
// in the same step as the change. A host change only moves the history's view of the program and
// allocates nothing (host values reach it through the hand-over, never from the audio thread).
// Every step allocates: its list of changed bytes, a load's two origins with their references
// (about 2 KB), a bank step's slots (1 KB each); each of them is counted against the bounds below.
class ProgramHistory
{
public:
    using Record = ProgramDump::Record;

    // Oldest steps go first once either bound is passed. A whole-program step of 1024 changes
    // takes about 4 KB (6 KB with a load's origins), so the byte bound is what holds when every
    // step is a load. A bank action that replaced a whole bank takes about 100 KB.
    static constexpr size_t kMaxSteps = 1000;
    static constexpr size_t kMaxBytes = 2u * 1024u * 1024u;
    // Changes of one parameter that follow each other closer than this are one step (the
    // instrument's knob, a mouse wheel) unless a gesture of the user groups them.
    static constexpr int64_t kCoalesceMilliseconds = 200;

    // Who changed a byte.
    enum class Source : uint8_t
    {
        user,       // the editor: knobs, menus, the LCD's category
        instrument, // NRPNs from the instrument's own panel
        host        // host automation: no step
    };

    struct Action
    {
        enum Kind : uint8_t
        {
            parameter,      // position()
            load,           // bank(), program(): a stored program became the current one
            preset,         // slot(): a slot of the "Program Bank"
            paste,          // the clipboard
            file,           // a program file
            receive,        // the instrument's edit buffer ("RECV")
            receiveProgram, // bank(), program(): a program dump from the instrument
            edit,           // anything else that rewrote the program (the write dialog's name)
            library,        // a record of the library, through slot() of the "Program Bank"
            // Explore's actions, last: edits of the program as it stands, so where it came from and
            // the bytes it came with stay (the edited mark shows, Compare plays the stored program).
            randomise,
            breed,
            blend,
            keepVariant, // a variant became the program
            backVariant, // back to the program before the last Keep
            // Bank actions, last: they replace stored programs, not the one being edited. Their steps
            // keep the slots they changed (see `Step::slots`).
            bankInitialise, // bank()
            bankFactory,    // bank(), factoryBank(): factory bank 0..3 loaded into it
            bankFile,       // bank(): a program bank file loaded into it
            bankReceive,    // bank(), or kAllUserBanks / kAllFactoryBanks: received from the instrument
            presetBankLoad  // the "Program Bank"'s slots loaded from a file or a bank (the library window)
        };
        static constexpr int kAllUserBanks = -1, kAllFactoryBanks = -2;
        Kind kind = edit;
        // What the action names, read through the accessors below as its kind says: the target is
        // a position, a bank or a slot; the detail a program of that bank or a factory bank.
        int target = 0, detail = 0;

        int position() const noexcept { return target; }
        int bank() const noexcept { return target; }
        int slot() const noexcept { return target; }
        int program() const noexcept { return detail; }
        int factoryBank() const noexcept { return detail; }
        // The same load through another slot of the "Program Bank".
        Action throughSlot (int slot) const noexcept { return { kind, slot, detail }; }

        static Action ofParameter (int position) { return { parameter, position, 0 }; }
        static Action ofLoad (int bank, int program) { return { load, bank, program }; }
        static Action ofPreset (int slot) { return { preset, slot, 0 }; }
        static Action ofLibrary (int slot) { return { library, slot, 0 }; }
        static Action ofReceivedProgram (int bank, int program) { return { receiveProgram, bank, program }; }
        static Action of (Kind kind) { return { kind, 0, 0 }; }
        static Action ofBank (Kind kind, int bank, int factoryBank = 0) { return { kind, bank, factoryBank }; }
        bool operator== (const Action& o) const { return kind == o.kind && target == o.target && detail == o.detail; }
        bool isExplore() const noexcept { return kind >= randomise && kind <= backVariant; }
        bool isBank() const noexcept { return kind >= bankInitialise; }
        bool isLoad() const noexcept { return kind != parameter && kind != edit && ! isExplore() && ! isBank(); }
    };

    // Where the current program came from.
    struct Origin
    {
        enum Kind : uint8_t
        {
            newProgram,     // nothing loaded yet: the first host program of a fresh instance
            instrumentSlot, // bank, program: a stored program of the instrument
            preset,         // program = slot of the "Program Bank"
            library,        // a record of the library (filed through the preset slot `program`)
            file,           // a program file
            editBuffer,     // the instrument's edit buffer
            project,        // a restored host project or preset bank
            clipboard       // pasted
        };
        Kind kind = newProgram;
        int bank = -1, program = -1;

        bool operator== (const Origin& o) const { return kind == o.kind && bank == o.bank && program == o.program; }
        bool operator!= (const Origin& o) const { return ! operator== (o); }
    };

    // What names the current program on screen and to the host: its origin, the instrument location
    // the LCD and WRITE show, and the host's current program (the "Program Bank" slot).
    struct Place
    {
        Origin origin;
        int bank = 0, program = 0, slot = -1;

        bool operator== (const Place& o) const
        {
            return origin == o.origin && bank == o.bank && program == o.program && slot == o.slot;
        }
        bool operator!= (const Place& o) const { return ! operator== (o); }
    };

    // A place with the bytes the program had when it came ("the reference").
    struct Provenance
    {
        Place place;
        Record reference {};
    };

    struct Change
    {
        uint16_t position;
        uint8_t before, after;
    };

    // One stored program of a bank (0..7, or 8 for the "Program Bank").
    struct SlotContents
    {
        uint8_t bank = 0, slot = 0;
        Record record {};
    };
    using BankSlots = std::vector<SlotContents>;

    struct Step
    {
        Action action;
        Source source = Source::user;
        std::vector<Change> changes;
        // Loads only: before and after.
        std::unique_ptr<std::array<Provenance, 2>> provenance;
        // Bank actions only: the slots the action changed, holding what the other side of the step
        // puts back (before the action while the step waits to be undone, after it while it waits to
        // be redone). Whoever applies the step swaps them with what the banks hold then, so one copy
        // serves both ways. Shared, so the swap can happen once the controller's lock has gone.
        std::shared_ptr<BankSlots> slots;
        uint32_t serial = 0;
    };

    explicit ProgramHistory (const Record& program) : baseline (program) {}

    // The program has become `program` because of `action`; whatever differs from what the history
    // last saw is one step. A load names where the program was before and where it is now: it is a
    // step even when only the place changed.
    void record (const Record& program, Action action, int64_t nowMilliseconds);
    void recordLoad (const Record& program, Action action, const Provenance& before, const Provenance& after,
                     int64_t nowMilliseconds);
    // A bank action replaced stored programs: `before` holds the slots it changed, as they were.
    // Nothing when it changed none.
    void recordBanks (Action action, BankSlots before, int64_t nowMilliseconds);
    // One byte, without comparing the whole record.
    void recordByte (int position, uint8_t value, Source source, int64_t nowMilliseconds);

    // Forgets every step; `program` is where the history starts.
    void reset (const Record& program);

    // The user's gesture (a mouse press on a control until its release): every change the user
    // makes meanwhile is one step, whatever else changes and however long the pause.
    void beginGesture() noexcept;
    void endGesture() noexcept;

    // No later change joins the open step (of that parameter only, for the position form).
    void closeStep() noexcept { open = false; }
    void closeStep (int position) noexcept;

    // Applies the step before (undo) or after (redo) the program, which must be the history's own
    // view of it. Returns the step applied (valid until the history next changes), or nothing.
    const Step* undo (Record& program);
    const Step* redo (Record& program);

    // The program as the history last saw it.
    const Record& current() const noexcept { return baseline; }

    bool canUndo() const noexcept { return ! undoSteps.empty(); }
    bool canRedo() const noexcept { return ! redoSteps.empty(); }
    std::optional<Action> nextUndo() const;
    std::optional<Action> nextRedo() const;

    size_t undoCount() const noexcept { return undoSteps.size(); }
    // What the steps take in memory, as counted for the bound.
    size_t memoryBytes() const noexcept { return bytes; }

    // "A Level 1", "Load U2 P 5", "Paste", "Initialize User Bank 1": the text after "Undo " and "Redo "
    // in the menu.
    static juce::String describe (const Action& action, const ParameterTable& table);

private:
    static size_t sizeOf (const Step& step) noexcept;
    std::vector<Change> differences (const Record& program) const;
    void push (Step step, int64_t nowMilliseconds);
    void dropRedo() noexcept;
    void trim();
    bool joinsOpenStep (const Action& action, Source source, int64_t nowMilliseconds) const noexcept;
    Step* gestureStep() noexcept;
    void addToStep (Step& step, const Change& change);

    Record baseline;
    std::deque<Step> undoSteps;
    std::vector<Step> redoSteps;
    size_t bytes = 0;
    bool open = false;
    int64_t lastChangeMilliseconds = 0;
    uint32_t nextSerial = 1;
    bool gestureOpen = false;
    uint32_t gestureSerial = 0; // the step the open gesture writes into; 0 before its first change
};
