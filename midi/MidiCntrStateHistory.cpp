// The controller state's current program: loads, restores and stores, the undo history and compare.
// Every writer of the current program works under the data lock and returns what changed; what goes
// to the instrument, the editor and the host follows from that once the lock has gone.
#include "midi/MidiCntrState.h"

#include <algorithm>
#include <chrono>

namespace
{
// Milliseconds on the steady clock, which never goes back; the history is given this time with
// each load, rewrite, restore and bank step.
int64_t nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Runs when withBank's scope ends and, being declared after the ScopedDataLock, before the data
// lock is released: a change the function made to the "Program Bank" becomes one edit step, and
// its outcome is written into the Delivery, which acts once the lock has gone. For banks 0..7 the
// outcome stays default-constructed.
MidiCntrState::HistoryCatchUp::~HistoryCatchUp()
{
    if (bank == kProgramBank)
        outcome =
            state.current->rewritten (ProgramHistory::Action::of (ProgramHistory::Action::edit), nowMilliseconds());
}

// Takes the current numbers as they are at the call, so a caller that changes currentSlot (as
// restoreCurrentProgram does) must change it first.
ProgramHistory::Place MidiCntrState::placeHere (ProgramHistory::Origin origin) const noexcept
{
    return { origin, currentBank, currentProgram, currentSlot };
}

MidiCntrState::Outcome MidiCntrState::loadCurrent (const Record& record, ProgramHistory::Action action)
{
    // The origin's bank and program start at -1. Loads and program receives carry the bank and
    // program they name, and presets and library records carry only their slot; for example, a
    // preset of slot 5 gives { kind, -1, 5 }.
    ProgramHistory::Origin origin { CurrentProgram::originOf (action.kind), -1, -1 };
    if (action.kind == ProgramHistory::Action::load || action.kind == ProgramHistory::Action::receiveProgram)
        origin = { origin.kind, action.bank(), action.program() };
    else if (action.kind == ProgramHistory::Action::preset || action.kind == ProgramHistory::Action::library)
        origin = { origin.kind, -1, action.slot() };

    auto outcome = current->load (record, action, placeHere (origin), nowMilliseconds());
    // Whoever loads sends the new program; a compare it ended needs nothing more.
    outcome.compareEnded = false;
    return outcome;
}

// The three atomics move only when the step changed the place; otherwise they keep what they hold,
// including a slot set through setCurrentSlot.
void MidiCntrState::followPlace (const Outcome& outcome) noexcept
{
    if (! outcome.placeChanged)
        return;
    const auto& place = current->place();
    currentBank = place.bank;
    currentProgram = place.program;
    currentSlot = place.slot;
}

void MidiCntrState::deliver (const Outcome& outcome)
{
    // getShownProgram takes the data lock itself, and the dump goes out after the caller's lock is
    // released. With compare ended, the shown program is the edit again.
    if (outcome.compareEnded)
    {
        // The instrument was playing the reference: it gets the edit back whole.
        ports->sendSysEx (ProgramDump::editBufferDump (getShownProgram()));
        postNotification (Notification::kProgramReplaced);
    }
}

// Folds the changed positions into 64-bit words with fetch_or, so marks from any thread add up
// until takeHostChanges clears them. For example, position 70 sets bit 6 of word 1.
// sendChangeMessage then wakes the change listeners asynchronously, and only when something was
// marked.
void MidiCntrState::markForHost (const CurrentProgram::Positions& positions)
{
    if (positions.none())
        return;
    for (size_t word = 0; word < hostChanges.size(); ++word)
    {
        uint64_t bits = 0;
        for (size_t b = 0; b < 64; ++b)
            if (positions[word * 64 + b])
                bits |= uint64_t { 1 } << b;
        if (bits != 0)
            hostChanges[word].fetch_or (bits);
    }
    sendChangeMessage();
}

// exchange (0) reads and clears each word in one step. A position marked meanwhile therefore turns
// up either in this result or in the next call's, never in neither. Positions come out in
// ascending order.
std::vector<int> MidiCntrState::takeHostChanges()
{
    std::vector<int> positions;
    for (size_t word = 0; word < hostChanges.size(); ++word)
    {
        const auto bits = hostChanges[word].exchange (0);
        for (size_t b = 0; b < 64; ++b)
            if ((bits >> b) & 1)
                positions.push_back ((int) (word * 64 + b));
    }
    return positions;
}

// ---- Loads, restores and stores --------------------------------------------------------------------

MidiCntrState::Record MidiCntrState::getCurrentProgram() const
{
    const ScopedDataLock sl (dataLock);
    return current->document();
}

MidiCntrState::Record MidiCntrState::getShownProgram() const
{
    const ScopedDataLock sl (dataLock);
    return current->shown();
}

MidiCntrState::Record MidiCntrState::getReferenceProgram() const
{
    const ScopedDataLock sl (dataLock);
    return current->reference();
}

ProgramHistory::Place MidiCntrState::getCurrentPlace() const
{
    const ScopedDataLock sl (dataLock);
    return current->place();
}

// Both kinds of change are made under one lock hold. A load goes through loadCurrent, and an edit
// writes the record into the "Program Bank"'s edit buffer and is recorded by rewritten. Delivery
// and marking for the host follow without the lock.
void MidiCntrState::setCurrentProgram (const Record& record, ProgramHistory::Action action)
{
    Outcome outcome;
    {
        const ScopedDataLock sl (dataLock);
        if (action.isLoad())
        {
            outcome = loadCurrent (record, action);
        }
        else
        {
            programBank->setEditBuffer (record);
            outcome = current->rewritten (action, nowMilliseconds());
        }
    }
    deliver (outcome);
    markForHost (outcome.changed);
}

// Only a valid slot replaces the current one, so -1 keeps the slot there is. The dump is built
// under the lock from the shown program and sent after the lock is released. The host is not
// marked here.
void MidiCntrState::restoreCurrentProgram (const Record& record, int slot)
{
    juce::MemoryBlock dump;
    {
        const ScopedDataLock sl (dataLock);
        if (Bank_Program::isValidSlot (slot))
            currentSlot = slot;
        current->restore (record, placeHere ({ ProgramHistory::Origin::project, -1, -1 }));
        dump = ProgramDump::editBufferDump (current->shown());
    }
    ports->sendSysEx (dump);
    postNotification (Notification::kProgramReplaced);
}

// Only deliver follows: the outcome may say the store ended a compare, and then the edit goes back
// to the instrument.
void MidiCntrState::currentProgramStored (int bank, int program)
{
    Outcome outcome;
    {
        const ScopedDataLock sl (dataLock);
        outcome = current->stored (placeHere ({ ProgramHistory::Origin::instrumentSlot, bank, program }));
    }
    deliver (outcome);
}

void MidiCntrState::clearProgramHistory()
{
    const ScopedDataLock sl (dataLock);
    current->restart();
}

// ---- Gestures and steps ----------------------------------------------------------------------------

void MidiCntrState::closeEditStep (int position)
{
    const ScopedDataLock sl (dataLock);
    current->closeStep (position);
}

void MidiCntrState::beginEditGesture()
{
    const ScopedDataLock sl (dataLock);
    current->beginGesture();
}

void MidiCntrState::endEditGesture()
{
    const ScopedDataLock sl (dataLock);
    current->endGesture();
}

std::optional<ProgramHistory::Action> MidiCntrState::nextUndo() const
{
    const ScopedDataLock sl (dataLock);
    // While comparing, no step is offered, matching what the header says of undo and redo.
    return current->isComparing() ? std::nullopt : current->getHistory().nextUndo();
}

std::optional<ProgramHistory::Action> MidiCntrState::nextRedo() const
{
    const ScopedDataLock sl (dataLock);
    return current->isComparing() ? std::nullopt : current->getHistory().nextRedo();
}

MidiCntrState::HistoryResult MidiCntrState::undoProgramEdit() { return applyHistory (true); }
MidiCntrState::HistoryResult MidiCntrState::redoProgramEdit() { return applyHistory (false); }

// Under the lock, the step is applied, the current numbers follow its place and the shown bytes
// are copied. Everything sent or posted afterwards works from that copy, without the lock.
MidiCntrState::HistoryResult MidiCntrState::applyHistory (bool undo)
{
    Outcome outcome;
    Record program;
    {
        const ScopedDataLock sl (dataLock);
        // A receive fills the banks from the MIDI input thread: a bank step would race it.
        const auto next = undo ? current->getHistory().nextUndo() : current->getHistory().nextRedo();
        // The blocked step stays in the history, and the caller gets an empty result it can act on
        // as "nothing happened".
        if (next && next->isBank() && chained)
            return {};
        outcome = undo ? current->undo() : current->redo();
        if (! outcome.stepApplied)
            return {};
        followPlace (outcome);
        program = current->shown();
    }

    HistoryResult result;
    result.placeChanged = outcome.placeChanged;
    // A bank step changes stored programs, not the current program's bytes. Its slots are swapped
    // through withBank, which takes the data lock bank by bank, and no program bytes are sent.
    if (outcome.bankSlots != nullptr)
    {
        swapBankSlots (*outcome.bankSlots);
        postNotification (Notification::kBankChanged);
        result.banksChanged = true;
        return result;
    }
    // A single changed byte without an NRPN (nrpnOf below 0) forces the dump. For example, three
    // changed knobs that all have NRPNs go out as three NRPNs, but one changed name letter means a
    // whole dump.
    bool everyOneHasNrpn = true;
    for (int p = 0; p < ParameterTable::kProgramPositions; ++p)
    {
        if (! outcome.changed[(size_t) p])
            continue;
        result.positions.push_back (p);
        everyOneHasNrpn = everyOneHasNrpn && table.nrpnOf (p) >= 0;
    }

    // Bytes on the wire decide: a few parameters cost 12 bytes each at most, a dump 1176. A byte
    // the instrument has no NRPN for (a name letter, an arpeggiator step) can only go in a dump.
    if (everyOneHasNrpn && (int) result.positions.size() <= kMaxNrpnUndo)
    {
        for (auto p : result.positions)
        {
            sendParameterNrpn (p, program[(size_t) p]);
            postNotification (Notification::parameterChanged (p, program[(size_t) p]));
        }
        if (outcome.placeChanged)
            postNotification (Notification::kProgramReplaced); // the LCD names the program that is back
    }
    else
    {
        ports->sendSysEx (ProgramDump::editBufferDump (program));
        postNotification (Notification::kProgramReplaced);
    }
    return result;
}

// ---- Bank actions ----------------------------------------------------------------------------------

MidiCntrState::BankSnapshot MidiCntrState::snapshotBanks (const std::vector<int>& wanted) const
{
    // Copies all of Bank_Program::kSlots records of each wanted bank, 0..8. Any other number is
    // skipped without notice, so it has no step to restore.
    BankSnapshot snapshot;
    const ScopedDataLock sl (dataLock);
    for (const int bank : wanted)
    {
        if (! juce::isPositiveAndNotGreaterThan (bank, kProgramBank))
            continue;
        const auto* bytes = bankObject (bank).slotBytes();
        snapshot.banks.emplace_back (
            bank, std::vector<uint8_t> (bytes, bytes + Bank_Program::kSlots * ProgramDump::kRecordBytes));
    }
    return snapshot;
}

// Compares each snapshot slot with the bank now, record by record, and keeps the old bytes of the
// slots that differ only. These are what undo puts back.
void MidiCntrState::recordBankChange (ProgramHistory::Action action, const BankSnapshot& before)
{
    const ScopedDataLock sl (dataLock);
    ProgramHistory::BankSlots changed;
    for (const auto& [bank, slots] : before.banks)
    {
        const auto* now = bankObject (bank).slotBytes();
        for (int slot = 0; slot < Bank_Program::kSlots; ++slot)
        {
            const auto offset = (size_t) slot * ProgramDump::kRecordBytes;
            if (std::equal (slots.begin() + (ptrdiff_t) offset,
                            slots.begin() + (ptrdiff_t) (offset + ProgramDump::kRecordBytes), now + offset))
                continue;
            ProgramHistory::SlotContents contents;
            contents.bank = (uint8_t) bank;
            contents.slot = (uint8_t) slot;
            std::copy_n (slots.begin() + (ptrdiff_t) offset, ProgramDump::kRecordBytes, contents.record.begin());
            changed.push_back (contents);
        }
    }
    current->recordBanks (action, std::move (changed), nowMilliseconds());
}

// The snapshot and the record each take the data lock for themselves. `change` runs between them
// without the lock, so it can go through withBank or putSlot, which take the lock.
void MidiCntrState::changeBanks (ProgramHistory::Action action, const std::vector<int>& touched,
                                 const std::function<void()>& change)
{
    const auto before = snapshotBanks (touched);
    change();
    recordBankChange (action, before);
}

// Each listed slot gets the step's record, and the step keeps what the slot held, so the same
// BankSlots serves the opposite direction next time. Going bank by bank means each touched bank
// passes through one withBank, whose BankWatch sends a change of banks 0..7 toward the bank image
// file.
void MidiCntrState::swapBankSlots (ProgramHistory::BankSlots& slots)
{
    // Bank by bank through withBank, as every other change of the banks goes.
    for (int bank = 0; bank <= kProgramBank; ++bank)
    {
        if (std::none_of (slots.begin(), slots.end(), [bank] (const auto& s) { return s.bank == bank; }))
            continue;
        withBank (bank, [&slots, bank] (Bank_Program& b) {
            for (auto& s : slots)
            {
                if (s.bank != bank)
                    continue;
                const auto held = b.getSlot (s.slot);
                b.putSlot (s.slot, s.record);
                s.record = held;
            }
        });
    }
}

// ---- Compare ---------------------------------------------------------------------------------------

void MidiCntrState::toggleCompare()
{
    // The toggle and the dump of what is now shown happen under one lock hold. The shown program
    // is the reference when compare begins and the edit when it ends. It is sent after the lock is
    // released.
    juce::MemoryBlock dump;
    {
        const ScopedDataLock sl (dataLock);
        current->toggleCompare();
        dump = ProgramDump::editBufferDump (current->shown());
    }
    ports->sendSysEx (dump);
    postNotification (Notification::kProgramReplaced);
}

bool MidiCntrState::isComparing() const
{
    const ScopedDataLock sl (dataLock);
    return current->isComparing();
}

bool MidiCntrState::isCurrentProgramEdited() const
{
    const ScopedDataLock sl (dataLock);
    return current->isEdited();
}
