/*
 * Keeps one bank's 99 fixed-size records in one flat byte vector, plus a separate edit-buffer
 * record, and converts between them and program dumps. Every access to the slot bytes passes
 * through a validity check: reads outside the bank see a shared zero record, and writes outside it
 * are dropped. Each write to the slot bytes raises the revision, while changes to the edit buffer
 * do not. bankAsDumps joins 99 program dumps into one block, and loadDumps parses such a block
 * back into the slots.
 */
#include "model/Bank_Program.h"
#include "model/FactoryData.h"

namespace
{
constexpr int kRecord = ProgramDump::kRecordBytes;
// A zero-initialised record shared by every bank, returned for out-of-range reads.
const Bank_Program::Record zeroRecord {};
} // namespace

Bank_Program::Bank_Program (juce::String name) : bankName (std::move (name)), slots ((size_t) kBankBytes, 0) {}

const uint8_t* Bank_Program::slotPointer (int slot) const noexcept
{
    // Slot s starts at s × kRecord, so slot 2 begins at byte 2 × kRecord.
    return isValidSlot (slot) ? slots.data() + (size_t) slot * kRecord : zeroRecord.data();
}

juce::String Bank_Program::slotName (int slot) const
{
    return ProgramDump::readName (slotPointer (slot), ProgramDump::NameVariant::slot);
}

void Bank_Program::setSlotName (int slot, const juce::String& name)
{
    if (! isValidSlot (slot))
        return;
    ProgramDump::writeName (slots.data() + (size_t) slot * kRecord, name);
    ++revision;
}

juce::String Bank_Program::slotABText (int slot) const { return ProgramDump::abModeText (slotPointer (slot)); }
juce::String Bank_Program::slotArpMark (int slot) const { return ProgramDump::arpMark (slotPointer (slot)); }

Bank_Program::Record Bank_Program::getSlot (int slot) const
{
    Record record;
    // A negative slot is read as slot 0, and a slot past the end reads zero bytes through
    // slotPointer.
    const auto* source = slotPointer (slot < 0 ? 0 : slot);
    std::copy_n (source, kRecord, record.begin());
    return record;
}

void Bank_Program::putSlot (int slot, const Record& record)
{
    if (! isValidSlot (slot))
        return;
    std::copy (record.begin(), record.end(), slots.begin() + slot * kRecord);
    ++revision;
}

void Bank_Program::putSlotAndEditBuffer (int slot, const Record& record)
{
    putSlot (slot, record);
    // The edit buffer is set even when putSlot dropped an invalid slot.
    editBuffer = record;
}

Bank_Program::Record Bank_Program::storeEditBuffer (int slot)
{
    // The edit buffer is returned whether or not the slot was valid.
    putSlot (slot, editBuffer);
    return editBuffer;
}

void Bank_Program::setEditBuffer (const void* data, size_t size)
{
    // Clearing first leaves the bytes past a short source at 0, and leaves the whole buffer at 0
    // when data is null.
    editBuffer.fill (0);
    if (data != nullptr)
        std::copy_n (static_cast<const uint8_t*> (data), juce::jmin (size, editBuffer.size()), editBuffer.begin());
}

juce::String Bank_Program::editBufferName() const
{
    return ProgramDump::readName (editBuffer.data(), ProgramDump::NameVariant::editBuffer);
}

void Bank_Program::setEditBufferName (const juce::String& name) { ProgramDump::writeName (editBuffer.data(), name); }

juce::String Bank_Program::editBufferABText() const { return ProgramDump::abModeText (editBuffer.data()); }
juce::String Bank_Program::editBufferArpMark() const { return ProgramDump::arpMark (editBuffer.data()); }

void Bank_Program::setSlotBytes (const void* data, size_t size)
{
    if (data == nullptr)
        return;
    // Bytes past the source keep their old values; the revision rises even when size is 0.
    std::copy_n (static_cast<const uint8_t*> (data), juce::jmin (size, slots.size()), slots.begin());
    ++revision;
}

void Bank_Program::loadFactory (int factoryBank)
{
    // When no factory data comes back for that number, the bank is left unchanged.
    if (const auto* source = FactoryData::bank (factoryBank))
        setSlotBytes (source, (size_t) kBankBytes);
}

void Bank_Program::reset (bool loadFactoryBank)
{
    if (loadFactoryBank)
    {
        // Only the slots are replaced here; the edit buffer keeps its contents.
        loadFactory (0);
        return;
    }

    const auto& basic = FactoryData::basicProgram();
    // Each putSlot raises the revision, so a reset adds 99 to it.
    for (int s = 0; s < kSlots; ++s)
        putSlot (s, basic);
    editBuffer = basic;
}

juce::MemoryBlock Bank_Program::slotAsProgramDump (int slot, bool programDump, int bank) const
{
    const auto record = getSlot (slot);
    return programDump ? ProgramDump::programDump (record, bank, slot) : ProgramDump::editBufferDump (record);
}

juce::MemoryBlock Bank_Program::editBufferAsDump() const { return ProgramDump::editBufferDump (editBuffer); }

juce::MemoryBlock Bank_Program::bankAsDumps (int bank) const
{
    // The block holds exactly 99 dumps, and slot s's dump is copied to offset s ×
    // kProgramDumpBytes.
    juce::MemoryBlock block ((size_t) kBankDumpBytes);
    for (int s = 0; s < kSlots; ++s)
        block.copyFrom (slotAsProgramDump (s, true, bank).getData(), s * ProgramDump::kProgramDumpBytes,
                        (size_t) ProgramDump::kProgramDumpBytes);
    return block;
}

int Bank_Program::loadDumps (const void* data, size_t size)
{
    if (data == nullptr)
        return 0;

    const auto* bytes = static_cast<const uint8_t*> (data);
    // Whole dumps only: 2500 bytes at 1178 per dump gives 2, and the remaining 144 bytes are
    // ignored.
    const int count = juce::jmin ((int) (size / (size_t) ProgramDump::kProgramDumpBytes), kSlots);

    // A block that parseBlock rejects leaves its slot unchanged but still counts in the result.
    for (int i = 0; i < count; ++i)
        if (auto record = ProgramDump::parseBlock (bytes + (size_t) i * ProgramDump::kProgramDumpBytes,
                                                   (size_t) ProgramDump::kProgramDumpBytes))
            putSlot (i, *record);

    return count;
}

juce::String Bank_Program::locationText (int bankNumber, int slot)
{
    // The first factory bank, kUserBanks, maps to "F1"; the slot number is shown counted from 1.
    const auto bankText = bankNumber < ProgramDump::kUserBanks
                              ? "U" + juce::String (bankNumber + 1)
                              : "F" + juce::String (bankNumber - (ProgramDump::kUserBanks - 1));
    return bankText + " P " + juce::String (slot + 1);
}
