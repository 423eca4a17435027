/*
 * CurrentProgram keeps the edited bytes, their provenance (place and reference bytes) and a
 * ProgramHistory, and each writer returns an Outcome naming the positions that changed in the
 * document and in what is shown. Compare is only a flag: while it is set, shown() yields the
 * reference. Most writers first end compare through endCompare, which reports the shown program as
 * changed whole. Loads and restores replace bytes and reference together, while undo and redo
 * apply history steps and take back the provenance a load step saved.
 */
#include "midi/CurrentProgram.h"

// The history starts from the bytes as they are, and they are also the reference, so a new
// document is not edited.
CurrentProgram::CurrentProgram (Record& b) : bytes (b), history (b) { provenance.reference = b; }

// One bit per byte position, set where a and b differ; both records have the same size.
CurrentProgram::Positions CurrentProgram::differences (const Record& a, const Record& b) noexcept
{
    Positions positions;
    for (size_t i = 0; i < a.size(); ++i)
        positions[i] = a[i] != b[i];
    return positions;
}

CurrentProgram::Outcome CurrentProgram::endCompare() noexcept
{
    Outcome outcome;
    // When not comparing, the Outcome stays empty.
    if (comparing)
    {
        comparing = false;
        outcome.compareEnded = true;
        // What is shown goes from the reference back to the bytes, so all of it must be redrawn.
        outcome.whole = true;
    }
    return outcome;
}

CurrentProgram::Outcome CurrentProgram::setByte (int position, uint8_t value, Source source, int64_t now)
{
    Outcome outcome;
    // An out-of-range position returns an empty Outcome and records nothing in the history.
    if (! juce::isPositiveAndBelow (position, (int) bytes.size()))
        return outcome;

    // The host's automation goes on in the document while the user listens to the reference.
    if (comparing && source != Source::host)
        outcome = endCompare();

    const auto p = (size_t) position;
    outcome.changed[p] = bytes[p] != value;
    bytes[p] = value;
    history.recordByte (position, value, source, now);
    // Only a host change gets here while comparing; the reference shown is untouched, so
    // shownChanged stays empty.
    if (! comparing)
        outcome.shownChanged = outcome.changed;
    return outcome;
}

CurrentProgram::Outcome CurrentProgram::load (const Record& program, Action action, const Place& place, int64_t now)
{
    auto outcome = endCompare();
    outcome.whole = true;
    outcome.changed = differences (bytes, program);
    outcome.shownChanged = outcome.changed;
    outcome.placeChanged = place != provenance.place;

    // The load step keeps both provenances: applyStep takes index 0 on undo and index 1 on redo.
    const auto before = provenance;
    bytes = program;
    provenance = { place, program };
    history.recordLoad (bytes, action, before, provenance, now);
    return outcome;
}

CurrentProgram::Outcome CurrentProgram::rewritten (Action action, int64_t now)
{
    // Most calls through the "Program Bank" only read it.
    if (bytes == history.current())
        return {};
    auto outcome = endCompare();
    // The differences are taken against the last recorded state, not the reference.
    outcome.changed = differences (history.current(), bytes);
    // When compare ended, whole is already set and covers what is shown.
    if (! outcome.compareEnded)
        outcome.shownChanged = outcome.changed;
    history.record (bytes, action, now);
    return outcome;
}

CurrentProgram::Outcome CurrentProgram::restore (const Record& program, const Place& place)
{
    auto outcome = endCompare();
    outcome.whole = true;
    outcome.changed = differences (bytes, program);
    outcome.shownChanged = outcome.changed;
    outcome.placeChanged = place != provenance.place;
    bytes = program;
    provenance = { place, program };
    // A fresh history instead of a step: a restore cannot be undone.
    history.reset (program);
    return outcome;
}

void CurrentProgram::restart()
{
    comparing = false;
    provenance.reference = bytes;
    history.reset (bytes);
}

CurrentProgram::Outcome CurrentProgram::stored (const Place& place)
{
    auto outcome = endCompare(); // the reference is the program now
    outcome.placeChanged = place != provenance.place;
    // The reference becomes the bytes, so isEdited turns false.
    provenance = { place, bytes };
    return outcome;
}

CurrentProgram::Outcome CurrentProgram::undo()
{
    // Undo and redo return an empty Outcome while comparing.
    if (comparing)
        return {};
    return applyStep (history.undo (bytes), true);
}

CurrentProgram::Outcome CurrentProgram::redo()
{
    if (comparing)
        return {};
    return applyStep (history.redo (bytes), false);
}

CurrentProgram::Outcome CurrentProgram::applyStep (const ProgramHistory::Step* step, bool undone)
{
    Outcome outcome;
    if (step == nullptr)
        return outcome;
    outcome.stepApplied = true;
    outcome.bankSlots = step->slots;
    for (const auto& c : step->changes)
        outcome.changed[c.position] = true;
    outcome.shownChanged = outcome.changed;
    if (step->provenance != nullptr)
    {
        // A load undone names the program that is back, and the edited mark judges against it.
        const auto& restored = (*step->provenance)[undone ? 0 : 1];
        outcome.placeChanged = restored.place != provenance.place;
        provenance = restored;
    }
    return outcome;
}

CurrentProgram::Outcome CurrentProgram::toggleCompare()
{
    Outcome outcome;
    if (comparing)
        return endCompare();
    history.closeStep();
    comparing = true;
    outcome.whole = true;
    return outcome;
}

CurrentProgram::Origin::Kind CurrentProgram::originOf (Action::Kind kind) noexcept
{
    switch (kind)
    {
        case Action::load:
        case Action::receiveProgram: return Origin::instrumentSlot;
        case Action::preset: return Origin::preset;
        case Action::library: return Origin::library;
        case Action::paste: return Origin::clipboard;
        case Action::file: return Origin::file;
        case Action::receive: return Origin::editBuffer;
        case Action::parameter:
        case Action::edit:
        case Action::randomise:
        case Action::breed:
        case Action::blend:
        case Action::keepVariant:
        case Action::backVariant:
        case Action::bankInitialise:
        case Action::bankFactory:
        case Action::bankFile:
        case Action::bankReceive:
        case Action::presetBankLoad: break;
    }
    // Edits, variants, blends and bank actions all fall through to newProgram.
    return Origin::newProgram;
}
