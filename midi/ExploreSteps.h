#pragma once

#include "midi/MidiCntrState.h"
#include "model/Explore.h"

// What Explore does to the current program, carried out by the controller state. Every action is an
// edit of the program as it stands: one undo step named by its kind, marked edited against the
// stored program, which Compare still plays. Message thread.
namespace ExploreSteps
{
using Record = ProgramDump::Record;
using Kind = ProgramHistory::Action::Kind;

// The program becomes `record`: one step named by `kind`, sent to the instrument as one edit-buffer
// dump, and the host hears every parameter that changed. False (nothing sent) when nothing changed.
bool apply (MidiCntrState& controller, const Record& record, Kind kind);

// A variant to hear: the instrument plays it (one edit-buffer dump); the program stays as it is.
void audition (MidiCntrState& controller, const Record& variant);
// The instrument plays the program again (after an audition that was not kept).
void endAudition (MidiCntrState& controller);

// A drag of the blend slider between `from` and `other` (`from` is the current program, or where an
// earlier drag between the same two started). While it moves only the parameters that changed go
// out, as NRPN (a DIN link keeps each one's newest value), and the editor shows them; the program
// itself changes once, on release, as one step.
class BlendDrag
{
public:
    BlendDrag (MidiCntrState& controller, const Record& from, const Record& other);

    void moveTo (double t);
    // The blend at `t` becomes the program. False when it is the program the drag began on.
    bool release (double t);

    const Record& heard() const noexcept { return sent; }

private:
    // Sends the positions where `next` differs from what the instrument has; with `whole`, a byte
    // the instrument has no NRPN for (or too many of them) goes as one dump.
    void send (const Record& next, bool whole);

    MidiCntrState& controller;
    Record start, other, begin, sent;
};
} // namespace ExploreSteps
