/*
 * Checks a bank of program slots against the program dumps it reads and writes. Program dumps are
 * built here from records that carry a name and a fill byte, so a loaded slot shows by its name.
 * Loading starts from a reset bank, where every slot is "Basic Program" until a dump replaces it.
 * Other tests cover round trips of whole banks, slot indices outside the bank, the edit buffer,
 * and both kinds of reset.
 */
#include "model/Bank_Program.h"
#include "model/FactoryData.h"

#include <gtest/gtest.h>

namespace
{
using Record = Bank_Program::Record;

Record recordWithName (const juce::String& name, uint8_t fill)
{
    Record r;
    r.fill (fill);
    ProgramDump::writeName (r.data(), name);
    return r;
}

// Dump i targets program i % 99 of bank 0. The extra bytes are all 0xF0: a SysEx start that never
// ends, which the loader must not count as a dump.
juce::MemoryBlock dumps (int count, int extraBytes = 0)
{
    juce::MemoryBlock block;
    for (int i = 0; i < count; ++i)
    {
        const auto dump =
            ProgramDump::programDump (recordWithName ("Loaded " + juce::String (i), (uint8_t) i), 0, i % 99);
        block.append (dump.getData(), dump.getSize());
    }
    block.append (std::vector<uint8_t> ((size_t) extraBytes, 0xF0).data(), (size_t) extraBytes);
    return block;
}

TEST (Bank, LoadingDumps)
{
    struct Case
    {
        int dumps, extraBytes, expectedLoaded;
    };
    // With 100 dumps the hundredth targets program 0 again, yet slot 0 must still read "Loaded 0".
    // Loading stops at the bank's 99 slots instead of overwriting slot 0.
    const Case cases[] = { { 99, 0, 99 }, { 2, 5, 2 }, { 0, 1177, 0 }, { 100, 0, 99 }, { 1, 1177, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dumps);
        Bank_Program bank ("User Bank 1");
        bank.reset (false);

        const auto block = dumps (c.dumps, c.extraBytes);
        EXPECT_EQ (bank.loadDumps (block.getData(), block.getSize()), c.expectedLoaded);
        for (int s = 0; s < Bank_Program::kSlots; ++s)
            EXPECT_EQ (bank.slotName (s), s < c.expectedLoaded ? "Loaded " + juce::String (s) : "Basic Program") << s;
    }
}

TEST (Bank, DumpsOfTheWholeBankRoundTrip)
{
    Bank_Program source ("Factory Bank 2");
    source.loadFactory (1);

    const auto block = source.bankAsDumps (5);
    // 99 dumps of 1178 bytes each give 116622. Byte 4 of each dump holds the target bank and byte
    // 5 the slot.
    ASSERT_EQ (block.getSize(), 116622u);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    for (int s = 0; s < 99; ++s)
    {
        EXPECT_EQ (bytes[s * 1178], 0xF0);
        EXPECT_EQ (bytes[s * 1178 + 4], 5);
        EXPECT_EQ (bytes[s * 1178 + 5], s);
        EXPECT_EQ (bytes[s * 1178 + 1177], 0xF7);
    }

    Bank_Program copy;
    EXPECT_EQ (copy.loadDumps (block.getData(), block.getSize()), 99);
    EXPECT_EQ (0, memcmp (copy.slotBytes(), source.slotBytes(), Bank_Program::kBankBytes));

    // Without the bank and program bytes, an edit-buffer dump is two bytes shorter than a program
    // dump: 1176 against 1178.
    const auto editDump = source.slotAsProgramDump (3, false, 5);
    EXPECT_EQ (editDump.getSize(), 1176u);
    EXPECT_EQ (source.slotAsProgramDump (3, true, 5).getSize(), 1178u);
}

TEST (Bank, SlotsOutsideTheBank)
{
    Bank_Program bank;
    const auto first = recordWithName ("First", 9);
    bank.putSlot (0, first);

    EXPECT_EQ (bank.getSlot (-1), first);     // a negative slot reads the first
    EXPECT_EQ (bank.getSlot (99), Record {}); // past the end reads zeros
    EXPECT_EQ (bank.slotName (99), "");
    EXPECT_EQ (bank.slotABText (-5), "NOR"); // zero bytes read as mode 0

    const auto before = std::vector<uint8_t> (bank.slotBytes(), bank.slotBytes() + Bank_Program::kBankBytes);
    // Writes to slots outside 0..98 are ignored, even though a negative index still reads slot 0.
    bank.putSlot (99, first);
    bank.putSlot (-1, first);
    bank.setSlotName (200, "Nowhere");
    EXPECT_EQ (before, std::vector<uint8_t> (bank.slotBytes(), bank.slotBytes() + Bank_Program::kBankBytes));
}

TEST (Bank, EditBuffer)
{
    Bank_Program bank ("Program Bank");
    EXPECT_EQ (bank.getEditBuffer(), Record {}); // created as zeros

    const auto program = recordWithName ("Mine", 33);
    bank.putSlotAndEditBuffer (7, program);
    EXPECT_EQ (bank.getSlot (7), program);
    EXPECT_EQ (bank.getEditBuffer(), program);

    bank.setEditBufferName ("Edited");
    // The edit buffer's name is padded with spaces to 20 characters, while slotName returns it
    // trimmed.
    EXPECT_EQ (bank.editBufferName(), "Edited              ");
    EXPECT_EQ (bank.slotName (7), "Mine");
    EXPECT_EQ (bank.storeEditBuffer (8), bank.getEditBuffer());
    EXPECT_EQ (bank.slotName (8), "Edited");

    const uint8_t shortBlock[3] = { 1, 2, 3 };
    // A short block fills the start of the edit buffer and leaves every byte after it zero, as far
    // as index 1023.
    bank.setEditBuffer (shortBlock, sizeof (shortBlock));
    EXPECT_EQ (bank.getEditBuffer()[2], 3);
    EXPECT_EQ (bank.getEditBuffer()[3], 0);
    EXPECT_EQ (bank.getEditBuffer()[1023], 0);

    EXPECT_EQ (bank.editBufferAsDump().getSize(), 1176u);
}

TEST (Bank, Reset)
{
    Bank_Program bank;
    bank.reset (false);
    for (int s = 0; s < 99; ++s)
        ASSERT_EQ (bank.getSlot (s), FactoryData::basicProgram());
    EXPECT_EQ (bank.getEditBuffer(), FactoryData::basicProgram());

    bank.reset (true);
    EXPECT_EQ (0, memcmp (bank.slotBytes(), FactoryData::bank (0), Bank_Program::kBankBytes));
}
} // namespace
