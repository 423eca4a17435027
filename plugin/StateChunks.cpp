/*
 * Writes and reads the host's state chunks: one for the program bank and one for the current
 * program. A bank chunk holds every slot, then the edit buffer and the current slot as a single
 * byte. Restoring puts back the whole slots, and the current program only when the chunk has its
 * full size. The program chunk stores the edit buffer into the current slot before writing it.
 * Loading a program goes through the current slot and is sent as a preset. Appending and loading
 * first force the current slot into range.
 */
#include "plugin/StateChunks.h"

namespace StateChunks
{
namespace
{
constexpr int kRecord = ProgramDump::kRecordBytes;
constexpr int kSlots = Bank_Program::kSlots;

// The slot the chunks work on: a negative slot becomes 0.
int currentSlotForChunk (MidiCntrState& controller)
{
    if (controller.getCurrentSlot() < 0 || controller.getCurrentSlot() >= kSlots)
        controller.setCurrentSlot (0);
    return controller.getCurrentSlot();
}
} // namespace

void appendBankChunk (MidiCntrState& controller, juce::MemoryBlock& dest)
{
    dest.append (FileMarkers::kBankChunk.data(), FileMarkers::kBankChunk.size());
    dest.append (FileMarkers::kChunkVersion.data(), FileMarkers::kChunkVersion.size());

    // This must be read before currentSlotForChunk runs, because that call turns -1 into 0 and the
    // first-use case could no longer be told apart.
    const bool noSlotYet = controller.getCurrentSlot() == -1;
    controller.withBank (MidiCntrState::kProgramBank, [&] (Bank_Program& bank) {
        // The slot bytes are copied first. Slot 0 may take the edit buffer only afterwards, so
        // that change does not reach this chunk's slot section.
        dest.append (bank.slotBytes(), (size_t) Bank_Program::kBankBytes);

        const int slot = currentSlotForChunk (controller);
        if (noSlotYet)
            bank.putSlot (slot, bank.getEditBuffer());
        // The program as the user hears it, with every edit made since the slot was last stored:
        // this is what a project brings back.
        dest.append (bank.getEditBuffer().data(), (size_t) kRecord);
        // The slot always fits one byte because it is already within range. It is the chunk's last
        // byte, which restoreBankChunk reads at kBankChunkBytes - 1.
        const auto slotByte = (uint8_t) slot;
        dest.append (&slotByte, 1);
        return 0;
    });
}

bool restoreBankChunk (MidiCntrState& controller, const void* data, size_t size)
{
    if (data == nullptr || size <= (size_t) kBankHeaderBytes)
        return false;

    const auto* start = static_cast<const uint8_t*> (data);
    const auto* bytes = start + kBankHeaderBytes;
    // Only complete records after the header count, capped at the slot count. For example, 10,000
    // bytes past the header hold 9 whole 1024-byte records, so 9 slots are restored.
    const int wholeSlots = (int) juce::jmin ((size_t) kSlots, (size - (size_t) kBankHeaderBytes) / (size_t) kRecord);
    // Only a chunk at least as long as the full layout carries the trailing program and slot byte.
    // A shorter chunk stops after the slots.
    const bool whole = size >= (size_t) kBankChunkBytes;

    controller.withBank (MidiCntrState::kProgramBank, [&] (Bank_Program& bank) {
        for (int s = 0; s < wholeSlots; ++s)
        {
            Bank_Program::Record record;
            std::copy_n (bytes + (size_t) s * kRecord, kRecord, record.begin());
            bank.putSlot (s, record);
        }
        return 0;
    });
    if (! whole)
        return false;

    // The current program with its edits, and the slot it came from: a new start, not an edit.
    Bank_Program::Record program;
    // The current program sits right after the slot section, and the slot byte follows it.
    std::copy_n (start + kBankSlotsEnd, kRecord, program.begin());
    controller.restoreCurrentProgram (program, start[kBankChunkBytes - 1]);
    return true;
}

void appendProgramChunk (MidiCntrState& controller, juce::MemoryBlock& dest)
{
    dest.append (FileMarkers::kProgramChunk.data(), FileMarkers::kProgramChunk.size());
    dest.append (FileMarkers::kChunkVersion.data(), FileMarkers::kChunkVersion.size());

    const int slot = currentSlotForChunk (controller);
    // The record that storeEditBuffer returns is what goes into the chunk, so the chunk and the
    // stored slot hold the same program.
    const auto current = controller.withBank (MidiCntrState::kProgramBank,
                                              [&] (Bank_Program& bank) { return bank.storeEditBuffer (slot); });
    dest.append (current.data(), (size_t) kRecord);
}

void loadIntoCurrentSlot (MidiCntrState& controller, const Bank_Program::Record& record, ProgramHistory::Action action)
{
    // The slot takes the program; sending the current slot makes it the current program.
    controller.putSlot (MidiCntrState::kProgramBank, currentSlotForChunk (controller), record);
    controller.sendCurrentSlot (action);
}

bool restoreProgramChunk (MidiCntrState& controller, const void* data, size_t size)
{
    if (data == nullptr || size < (size_t) kProgramChunkBytes)
        return false;

    Bank_Program::Record record;
    // Only the first record after the header is read. Bytes past 1,057 are ignored.
    std::copy_n (static_cast<const uint8_t*> (data) + kProgramHeaderBytes, kRecord, record.begin());
    loadIntoCurrentSlot (controller, record, ProgramHistory::Action::ofPreset (-1));
    return true;
}

bool loadStartupProgram (MidiCntrState& controller, const juce::File& file)
{
    juce::MemoryBlock content;
    // A missing or unreadable file, or one shorter than the marker, returns false and leaves the
    // controller untouched.
    if (! file.existsAsFile() || ! file.loadFileAsData (content) ||
        content.getSize() < FileMarkers::kProgramChunk.size())
        return false;
    // Unlike the host chunks, this file's marker is compared. A bank chunk saved under this name
    // is therefore rejected.
    if (memcmp (content.getData(), FileMarkers::kProgramChunk.data(), FileMarkers::kProgramChunk.size()) != 0)
        return false;
    return restoreProgramChunk (controller, content.getData(), content.getSize());
}
} // namespace StateChunks
