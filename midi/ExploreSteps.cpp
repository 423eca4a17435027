#include "midi/ExploreSteps.h"

#include "midi/Transfers.h"

namespace ExploreSteps
{
bool apply (MidiCntrState& controller, const Record& record, Kind kind)
{
    if (record == controller.getCurrentProgram())
        return false;
    // A compare that ends sends the program back by itself: the instrument gets it once.
    const bool wasComparing = controller.isComparing();
    controller.setCurrentProgram (record, ProgramHistory::Action::of (kind));
    if (! wasComparing)
        Transfers::sendCurrentProgram (controller);
    return true;
}

void audition (MidiCntrState& controller, const Record& variant)
{
    controller.sendSysEx (ProgramDump::editBufferDump (variant));
}

void endAudition (MidiCntrState& controller)
{
    controller.sendSysEx (ProgramDump::editBufferDump (controller.getShownProgram()));
}

BlendDrag::BlendDrag (MidiCntrState& c, const Record& from, const Record& o) : controller (c), start (from), other (o)
{
    // The drag works on the program itself: a compare under way ends, so what is heard is the edit.
    if (controller.isComparing())
        controller.toggleCompare();
    begin = sent = controller.getCurrentProgram();
}

void BlendDrag::moveTo (double t) { send (Explore::blend (start, other, t), false); }

bool BlendDrag::release (double t)
{
    const auto final = Explore::blend (start, other, t);
    send (final, true);
    if (final == begin)
        return false;
    controller.setCurrentProgram (final, ProgramHistory::Action::of (ProgramHistory::Action::blend));
    controller.postNotification (Notification::kProgramReplaced);
    return true;
}

void BlendDrag::send (const Record& next, bool whole)
{
    const auto& table = ParameterTable::get();
    std::vector<int> changed;
    bool everyOneHasNrpn = true;
    for (int p = 0; p < ParameterTable::kProgramPositions; ++p)
    {
        if (next[(size_t) p] == sent[(size_t) p])
            continue;
        if (table.nrpnOf (p) < 0)
        {
            everyOneHasNrpn = false;
            continue; // waits for the release
        }
        changed.push_back (p);
    }

    // Past this many parameters one dump is the shorter road (a release far from the last move).
    if (whole && (int) changed.size() > MidiCntrState::kMaxNrpnUndo)
    {
        controller.sendSysEx (ProgramDump::editBufferDump (next));
        sent = next;
        return;
    }
    for (auto p : changed)
    {
        controller.sendParameterNrpn (p, next[(size_t) p]);
        controller.postNotification (Notification::parameterChanged (p, next[(size_t) p]));
        sent[(size_t) p] = next[(size_t) p];
    }
    // Bytes without an NRPN can only travel in a dump. It goes after the parameters, so on a DIN
    // cable the sound reaches its final values first and the dump, holding the same, follows.
    if (whole && ! everyOneHasNrpn)
    {
        controller.sendSysEx (ProgramDump::editBufferDump (next));
        sent = next;
    }
}
} // namespace ExploreSteps
