/*
 * Keeps the undo and redo lists of the edited program as byte changes measured against `baseline`,
 * the history's own copy of the program. Each record call compares with or moves `baseline` and
 * builds a Step. `push` numbers the step, drops the redo list, leaves parameter steps open for
 * joining and trims the oldest steps past either bound. `recordByte` adds a change to the
 * gesture's step or to the open step, and `addToStep` keeps the byte count and removes a step
 * whose changes cancel out. `undo` and `redo` move a step between the lists, write its bytes into
 * the program and take the result as the new baseline.
 */
#include "midi/ProgramHistory.h"
#include "model/Bank_Program.h"

#include <algorithm>

// Counts vector capacity, not size, so the shrink_to_fit calls before pushing keep the count close
// to what a step holds.
size_t ProgramHistory::sizeOf (const Step& step) noexcept
{
    return sizeof (Step) + step.changes.capacity() * sizeof (Change) +
           (step.provenance != nullptr ? sizeof (*step.provenance) : 0) +
           (step.slots != nullptr ? sizeof (BankSlots) + step.slots->capacity() * sizeof (SlotContents) : 0);
}

// One entry per differing byte: baseline byte 5 at 10 and program byte 5 at 12 give {5, 10, 12}.
std::vector<ProgramHistory::Change> ProgramHistory::differences (const Record& program) const
{
    std::vector<Change> changes;
    for (size_t i = 0; i < program.size(); ++i)
        if (program[i] != baseline[i])
            changes.push_back ({ (uint16_t) i, baseline[i], program[i] });
    return changes;
}

void ProgramHistory::record (const Record& program, Action action, int64_t nowMilliseconds)
{
    // An unchanged program makes no step and leaves the open step open.
    if (program == baseline)
        return;
    auto changes = differences (program);
    baseline = program;
    push ({ action, Source::user, std::move (changes), nullptr, nullptr, 0 }, nowMilliseconds);
}

void ProgramHistory::recordLoad (const Record& program, Action action, const Provenance& before,
                                 const Provenance& after, int64_t nowMilliseconds)
{
    auto changes = differences (program);
    // A load counts as a step if its place or its reference changed, even when no byte did.
    if (changes.empty() && before.place == after.place && before.reference == after.reference)
        return;
    baseline = program;
    auto provenance = std::make_unique<std::array<Provenance, 2>> (std::array<Provenance, 2> { before, after });
    push ({ action, Source::user, std::move (changes), std::move (provenance), nullptr, 0 }, nowMilliseconds);
}

void ProgramHistory::recordBanks (Action action, BankSlots before, int64_t nowMilliseconds)
{
    // No step, and the redo list is kept, when the action changed no slot.
    if (before.empty())
        return;
    before.shrink_to_fit();
    Step step { action, Source::user, {}, nullptr, std::make_shared<BankSlots> (std::move (before)), 0 };
    push (std::move (step), nowMilliseconds);
}

void ProgramHistory::recordByte (int position, uint8_t value, Source source, int64_t nowMilliseconds)
{
    // A position outside the record is ignored, and the baseline stays as it was.
    if (! juce::isPositiveAndBelow (position, (int) baseline.size()))
        return;
    const auto before = baseline[(size_t) position];
    if (before == value)
        return;

    // The host's value goes into the baseline before the host return, so the next user step
    // records it as its `before`.
    baseline[(size_t) position] = value;
    if (source == Source::host)
        return; // the host's own: its automation plays it again, its undo takes it back

    const Change change { (uint16_t) position, before, value };
    const auto action = Action::ofParameter (position);

    // Within a gesture, the first change pushes a step and remembers its serial. Every later
    // change joins that step, whatever its position or pause. If that step has been trimmed or
    // emptied, gestureStep finds nothing and a new step begins.
    if (source == Source::user && gestureOpen)
    {
        if (auto* step = gestureStep())
        {
            addToStep (*step, change);
            return;
        }
        push ({ action, source, { change }, nullptr, nullptr, 0 }, nowMilliseconds);
        // push appends at the back, so this is the new step's serial.
        gestureSerial = undoSteps.back().serial;
        return;
    }

    // Outside a gesture, an instrument knob moving one position 100 ms after its last change joins
    // the step; 250 ms later starts a new one.
    if (joinsOpenStep (action, source, nowMilliseconds))
    {
        addToStep (undoSteps.back(), change);
        // The window runs from the last joined change, not from the step's start, so a steady
        // stream stays one step.
        lastChangeMilliseconds = nowMilliseconds;
        return;
    }
    push ({ action, source, { change }, nullptr, nullptr, 0 }, nowMilliseconds);
}

void ProgramHistory::reset (const Record& program)
{
    baseline = program;
    undoSteps.clear();
    redoSteps.clear();
    bytes = 0;
    open = false;
    gestureSerial = 0;
}

void ProgramHistory::beginGesture() noexcept
{
    gestureOpen = true;
    gestureSerial = 0;
    open = false;
}

void ProgramHistory::endGesture() noexcept
{
    gestureOpen = false;
    gestureSerial = 0;
    open = false;
}

void ProgramHistory::closeStep (int position) noexcept
{
    // Only the last step can be open, so another parameter's step is left alone.
    if (open && ! undoSteps.empty() && undoSteps.back().action == Action::ofParameter (position))
        open = false;
}

bool ProgramHistory::joinsOpenStep (const Action& action, Source source, int64_t nowMilliseconds) const noexcept
{
    return open && ! undoSteps.empty() && undoSteps.back().action == action && undoSteps.back().source == source &&
           nowMilliseconds - lastChangeMilliseconds <= kCoalesceMilliseconds;
}

ProgramHistory::Step* ProgramHistory::gestureStep() noexcept
{
    if (gestureSerial == 0)
        return nullptr;
    // The gesture's step is near the end: only the instrument's steps can have come after it.
    for (auto it = undoSteps.rbegin(); it != undoSteps.rend(); ++it)
        if (it->serial == gestureSerial)
            return &*it;
    return nullptr;
}

void ProgramHistory::addToStep (Step& step, const Change& change)
{
    // The step is uncounted before its vector changes and counted again after, so reallocation
    // keeps `bytes` right.
    bytes -= sizeOf (step);

    auto found = std::find_if (step.changes.begin(), step.changes.end(),
                               [&] (const Change& c) { return c.position == change.position; });
    if (found == step.changes.end())
        step.changes.push_back (change);
    else if ((found->after = change.after) == found->before)
        step.changes.erase (found); // back where the step began

    if (step.changes.empty())
    {
        // A drag that ends where it started changed nothing.
        if (step.serial == gestureSerial)
            gestureSerial = 0;
        const auto serial = step.serial;
        // Found by serial, since a gesture's step need not be last; its bytes were already taken
        // off above.
        undoSteps.erase (
            std::find_if (undoSteps.begin(), undoSteps.end(), [serial] (const Step& s) { return s.serial == serial; }));
        open = false;
        return;
    }
    bytes += sizeOf (step);
}

void ProgramHistory::push (Step step, int64_t nowMilliseconds)
{
    dropRedo();
    step.changes.shrink_to_fit();
    // Serial 0 means "no gesture step", so the counter skips it when it wraps.
    step.serial = nextSerial++;
    if (nextSerial == 0)
        nextSerial = 1;
    bytes += sizeOf (step);
    // Only parameter steps can take later changes.
    open = step.action.kind == Action::parameter;
    lastChangeMilliseconds = nowMilliseconds;
    undoSteps.push_back (std::move (step));
    trim();
}

void ProgramHistory::dropRedo() noexcept
{
    for (const auto& step : redoSteps)
        bytes -= sizeOf (step);
    redoSteps.clear();
}

void ProgramHistory::trim()
{
    while (! undoSteps.empty() && (undoSteps.size() > kMaxSteps || bytes > kMaxBytes))
    {
        // Once the gesture's step is gone, the next change starts a fresh step.
        if (undoSteps.front().serial == gestureSerial)
            gestureSerial = 0;
        bytes -= sizeOf (undoSteps.front());
        undoSteps.pop_front();
    }
}

const ProgramHistory::Step* ProgramHistory::undo (Record& program)
{
    open = false;
    gestureSerial = 0; // what the user does next is a step of its own
    if (undoSteps.empty())
        return nullptr;

    // The step's bytes stay counted while it waits on the redo list; dropRedo takes them off.
    redoSteps.push_back (std::move (undoSteps.back()));
    undoSteps.pop_back();
    const auto& step = redoSteps.back();
    for (const auto& c : step.changes)
        program[c.position] = c.before;
    baseline = program;
    return &step;
}

const ProgramHistory::Step* ProgramHistory::redo (Record& program)
{
    open = false;
    gestureSerial = 0;
    if (redoSteps.empty())
        return nullptr;

    undoSteps.push_back (std::move (redoSteps.back()));
    redoSteps.pop_back();
    const auto& step = undoSteps.back();
    for (const auto& c : step.changes)
        program[c.position] = c.after;
    baseline = program;
    return &step;
}

std::optional<ProgramHistory::Action> ProgramHistory::nextUndo() const
{
    if (undoSteps.empty())
        return std::nullopt;
    return undoSteps.back().action;
}

std::optional<ProgramHistory::Action> ProgramHistory::nextRedo() const
{
    if (redoSteps.empty())
        return std::nullopt;
    return redoSteps.back().action;
}

namespace
{
// 0..3 give User Bank 1..4, 4..7 give Factory Bank 1..4 (5 gives "Factory Bank 2"), and anything
// else gives Preset Bank.
juce::String bankText (int bank)
{
    if (bank >= 0 && bank < 4)
        return "User Bank " + juce::String (bank + 1);
    if (bank >= 4 && bank < 8)
        return "Factory Bank " + juce::String (bank - 3);
    return "Preset Bank";
}
} // namespace

juce::String ProgramHistory::describe (const Action& action, const ParameterTable& table)
{
    switch (action.kind)
    {
        case Action::parameter:
            // Positions below kLayerSize belong to layer A, the rest to B.
            return (action.position() < ParameterTable::kLayerSize ? "A " : "B ") + table.name (action.position());
        case Action::load: return "Load " + Bank_Program::locationText (action.bank(), action.program());
        case Action::preset: return "Load Preset " + juce::String (action.slot() + 1);
        case Action::library: return "Load From Library";
        case Action::paste: return "Paste";
        case Action::file: return "Load File";
        case Action::receive: return "Receive Program";
        case Action::receiveProgram: return "Receive " + Bank_Program::locationText (action.bank(), action.program());
        case Action::randomise: return "Randomise";
        case Action::breed: return "Breed";
        case Action::blend: return "Blend";
        case Action::keepVariant: return "Keep Variant";
        case Action::backVariant: return "Back Before Keep";
        case Action::bankInitialise: return "Initialize " + bankText (action.bank());
        case Action::bankFactory: return "Load Factory Presets to " + bankText (action.bank());
        case Action::bankFile: return "Load Bank File to " + bankText (action.bank());
        case Action::bankReceive:
            if (action.bank() == Action::kAllUserBanks)
                return "Receive All User Banks";
            if (action.bank() == Action::kAllFactoryBanks)
                return "Receive All Factory Banks";
            return "Receive " + bankText (action.bank());
        case Action::presetBankLoad: return "Load Preset Bank";
        case Action::edit: break;
    }
    // Also the text for edit.
    return "Program Edit";
}
