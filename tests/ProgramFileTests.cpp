/*
 * Tests ProgramFile's reading and writing of program files. The cases cover scanning a SysEx file
 * for dumps, telling a format from a file name's extension, and writing each form and reading it
 * back at the expected size and slot count. They also cover refusing writes that are too full or
 * empty, placing programs into banks and slots, and rejecting bytes that are not the form asked
 * for. SysExFixture supplies known dumps and records, and FileMan's output shows that the editor's
 * own file commands read the same here. Every read goes through readBlock, so a refusal always
 * shows as an empty vector.
 */
#include "library/FileMan.h"
#include "model/FactoryData.h"
#include "model/ProgramFile.h"
#include "tests/SysExFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using ProgramFile::Format;

// The pointer is valid only while the block lives and is unchanged, so each block is kept in a
// local for the whole read.
const uint8_t* bytesOf (const juce::MemoryBlock& b) { return static_cast<const uint8_t*> (b.getData()); }

// Reads the whole block in the given format. An empty result is how every refusal in
// ReadersRefuseWhatIsNotTheirForm shows.
std::vector<ProgramFile::Program> readBlock (Format format, const juce::MemoryBlock& b)
{
    return ProgramFile::read (format, bytesOf (b), b.getSize());
}

TEST (ProgramFile, SysExScanFindsTheDumpsAndSkipsEverythingElse)
{
    const auto file = SysExFixture::mixedFile();
    const auto found = readBlock (Format::sysEx, file);

    // The mixed fixture holds three program dumps among other data, and only those three may come
    // back, in file order.
    ASSERT_EQ (found.size(), 3u);
    EXPECT_EQ (found[0].name(), "Night Drive");
    EXPECT_EQ (found[0].category(), 3);
    EXPECT_EQ (found[0].bank, 1);
    EXPECT_EQ (found[0].slot, 4);
    EXPECT_EQ (found[0].record, SysExFixture::record ("Night Drive", 3, 11));

    EXPECT_EQ (found[1].name(), "Glass Pad") << "the desktop model's edit buffer";
    // An edit-buffer dump names no stored place, so its bank and slot read as -1.
    EXPECT_EQ (found[1].bank, -1);
    EXPECT_EQ (found[1].slot, -1);
    EXPECT_EQ (found[1].record, SysExFixture::record ("Glass Pad", 7, 200));

    EXPECT_EQ (found[2].name(), "Last Whole");
    EXPECT_EQ (found[2].bank, 5);
    EXPECT_EQ (found[2].slot, 98);
    // place is 3 for the third program found, the same 1-based numbering that
    // PlacingKeepsToTheUserBanksUnlessTold gives by hand.
    EXPECT_EQ (found[2].place, 3);
}

TEST (ProgramFile, FormatsAreKnownByTheirExtensionInAnyCase)
{
    // Only the extension decides the format, in any letter case, and a directory part such as x/
    // does not matter. An unknown extension and a name with none both give unknown.
    const std::pair<const char*, Format> cases[] = {
        { "a.syx", Format::sysEx },    { "B.SYX", Format::sysEx },       { "p.p12p", Format::program },
        { "x/y.p12b", Format::bank },  { "lib.P12L", Format::library },  { "bank.fxb", Format::presetBank },
        { "one.fxp", Format::preset }, { "notes.txt", Format::unknown }, { "noextension", Format::unknown },
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ (ProgramFile::formatOf (name), format) << name;
}

// Two programs, as a file of each form holds them: what is written reads back the same, and the
// sizes and markers are the layouts the editor itself writes.
TEST (ProgramFile, EveryFormRoundTrips)
{
    // Two distinct records, so a swapped or repeated program would fail the per-program
    // comparison.
    std::vector<ProgramFile::Program> two (2);
    two[0].record = SysExFixture::record ("First", 1, 1);
    two[1].record = SysExFixture::record ("Second", 2, 2);

    const struct
    {
        Format format;
        // programs is how many of the two go in, bytes is the exact file size, and keptInFile is
        // how many programs a read returns. Bank forms always hold 99 slots, so two written read
        // back as 99, while the program and preset forms take just one.
        size_t programs, bytes, keptInFile;
    } cases[] = {
        { Format::sysEx, 2, 2 * 1178, 2 },  { Format::library, 2, 13 + 2048 + 13, 2 },
        { Format::bank, 2, 99 * 1178, 99 }, { Format::presetBank, 2, 102430, 99 },
        { Format::program, 1, 1176, 1 },    { Format::preset, 1, 1057, 1 },
    };
    for (const auto& c : cases)
    {
        // Takes the first c.programs of the two. For the program and preset forms that is only
        // "First".
        const std::vector<ProgramFile::Program> programs (two.begin(), two.begin() + (long) c.programs);
        const auto file = ProgramFile::write (c.format, programs);
        const auto extension = ProgramFile::extensionOf (c.format);
        // The size pins the layout. A bank is 99 * 1178 bytes, a whole dump per slot, no matter
        // how few programs were given.
        EXPECT_EQ (file.getSize(), c.bytes) << extension;

        const auto back = readBlock (c.format, file);
        ASSERT_EQ (back.size(), c.keptInFile) << extension;
        for (size_t i = 0; i < c.programs; ++i)
            EXPECT_EQ (back[i].record, programs[i].record) << extension << " program " << i;
        // Every slot past the written programs must equal FactoryData::basicProgram byte for byte.
        for (size_t i = c.programs; i < back.size(); ++i)
            EXPECT_EQ (back[i].record, FactoryData::basicProgram()) << extension << " fills up with the Basic Program";
    }
}

TEST (ProgramFile, WritingRefusesMoreThanAFileHoldsAndNothing)
{
    // 100 programs is one more than the 99 slots of a bank or preset bank, so both refuse. A
    // program file takes exactly one, and a library takes any count above zero, 100 included.
    std::vector<ProgramFile::Program> many (100);
    EXPECT_TRUE (ProgramFile::write (Format::bank, many).isEmpty());
    EXPECT_TRUE (ProgramFile::write (Format::presetBank, many).isEmpty());
    EXPECT_TRUE (ProgramFile::write (Format::program, { many[0], many[1] }).isEmpty());
    EXPECT_TRUE (ProgramFile::write (Format::library, {}).isEmpty());
    EXPECT_FALSE (ProgramFile::write (Format::library, many).isEmpty());
}

TEST (ProgramFile, SysExDumpsKeepTheirSlotAndTheOthersTakeTheFreeOnes)
{
    // programs[1] names U3 P 1 (bank 2, slot 0) and programs[3] names bank 7, slot 98. The other
    // three, the pushed-back fifth included, name no place.
    std::vector<ProgramFile::Program> programs (4);
    programs[1].bank = 2;
    programs[1].slot = 0;
    programs[3].bank = 7;
    programs[3].slot = 98;
    programs.push_back ({});

    // From the first bank named, U3: slot 0 is taken, so the others take 1, 2 and 3.
    const auto found = readBlock (Format::sysEx, ProgramFile::write (Format::sysEx, programs, 1));
    // Trace: the unnamed ones fill U3's free slots 1, 2 and 3 in order, and the named ones keep
    // theirs. The 1 passed as the bank gives way to the first named bank, 2.
    const std::pair<int, int> expected[] = { { 2, 1 }, { 2, 0 }, { 2, 2 }, { 7, 98 }, { 2, 3 } };
    ASSERT_EQ (found.size(), std::size (expected));
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ (std::make_pair (found[i].bank, found[i].slot), expected[i]) << i;

    // Two programs for one slot would leave the instrument only the second: nothing is written.
    programs[0] = programs[1];
    // After the copy, programs[0] and programs[1] both name bank 2, slot 0, so the sysEx write and
    // the bank write both return an empty block.
    EXPECT_TRUE (ProgramFile::write (Format::sysEx, programs).isEmpty());
    EXPECT_TRUE (ProgramFile::write (Format::bank, { programs[0], programs[1] }).isEmpty());
}

TEST (ProgramFile, PlacingKeepsToTheUserBanksUnlessTold)
{
    // Unnamed programs run from the start bank round to U1 P 1, past slots that are named.
    std::vector<ProgramFile::Program> programs (3);
    programs[1].bank = 3;
    programs[1].slot = 98;
    // The named program's bank, U4 (3), is where the others start, so program 0 lands at 3/0 and
    // program 2 at 3/1. The start of 0 passed here gives way.
    auto placed = ProgramFile::place (programs, 0, false);
    ASSERT_TRUE (placed.error.isEmpty()) << placed.error;
    EXPECT_EQ (std::make_pair (placed.programs[0].bank, placed.programs[0].slot), std::make_pair (3, 0));
    EXPECT_EQ (std::make_pair (placed.programs[2].bank, placed.programs[2].slot), std::make_pair (3, 1));

    const struct
    {
        // count programs are numbered by place from 1. A namedBank of 0 or more pins the first to
        // that bank's slot 0, and factory lets banks 4 to 7 be used. The counts sit either side of
        // 396 = 4 * 99 and 792 = 8 * 99.
        int count, namedBank;
        bool factory;
        const char* error; // nullptr: placed
    } cases[] = {
        { 396, -1, false, nullptr },
        { 397, -1, false, "397 programs do not fit the 396 slots of the four user banks" },
        { 792, -1, true, nullptr },
        { 793, -1, true, "793 programs do not fit the 792 slots of the instrument's eight banks" },
        { 1, 4, false, "program 1 is for F1 P 1, a factory bank's slot" },
        { 1, 4, true, nullptr },
        { 396, 3, false, nullptr }, // from U4 round to U1
    };
    for (const auto& c : cases)
    {
        std::vector<ProgramFile::Program> many ((size_t) c.count);
        for (size_t i = 0; i < many.size(); ++i)
            many[i].place = (int) i + 1;
        // The comma sets bank and slot together under the one if.
        if (c.namedBank >= 0)
            many[0].bank = c.namedBank, many[0].slot = 0;
        const auto result = ProgramFile::place (many, 0, c.factory);
        if (c.error == nullptr)
        {
            EXPECT_TRUE (result.error.isEmpty()) << c.count << ": " << result.error;
            // A set of (bank, slot) pairs checks that no two programs share a slot, and its
            // largest pair gives the highest bank used.
            std::set<std::pair<int, int>> slots;
            for (const auto& p : result.programs)
                slots.insert ({ p.bank, p.slot });
            EXPECT_EQ (slots.size(), many.size()) << "one slot each";
            EXPECT_LT (slots.rbegin()->first, c.factory ? 8 : 4);
        }
        else
        {
            // A failed place must return no programs at all, and its error must contain the
            // expected phrase.
            EXPECT_TRUE (result.error.contains (c.error)) << result.error;
            EXPECT_TRUE (result.programs.empty());
        }
    }
}

TEST (ProgramFile, ABankFileTakesTheBankAndSlotsItsProgramsCameFrom)
{
    // programs[1] comes from bank 6, slot 5 (F3 P 6), so the whole file takes bank 6 even though 2
    // is passed. programs[0] takes slot 0 and programs[2] takes slot 1.
    std::vector<ProgramFile::Program> programs (3);
    programs[1].bank = 6;
    programs[1].slot = 5;
    programs[1].record = SysExFixture::record ("Wurly Trem ModWheel", 4, 3);
    programs[2].record = SysExFixture::record ("Unnamed", 1, 2);
    const auto file = ProgramFile::write (Format::bank, programs, 2);
    const auto found = readBlock (Format::bank, file);
    ASSERT_EQ (found.size(), 99u);
    for (const auto& p : found)
        EXPECT_EQ (p.bank, 6);
    EXPECT_EQ (found[5].record, programs[1].record) << "F3 P 6 stays slot 6";
    EXPECT_EQ (found[5].name(), "Wurly Trem ModWheel");
    EXPECT_EQ (found[1].record, programs[2].record) << "the others fill the free slots in order";
    EXPECT_EQ (found[98].slot, 98);

    // With no program naming a bank, the passed bank 2 is the one used.
    const auto unnamed = readBlock (Format::bank, ProgramFile::write (Format::bank, { {} }, 2));
    ASSERT_FALSE (unnamed.empty());
    EXPECT_EQ (unnamed[0].bank, 2);
}

// Files the editor writes with its own file commands read the same here, so the two never disagree.
TEST (ProgramFile, ReadsWhatTheEditorsFileCommandsWrite)
{
    Bank_Program bank;
    bank.loadFactory (1);

    // singleProgramFile must read back as exactly one program equal to slot 7 of the loaded bank.
    const auto single = readBlock (Format::program, FileMan::singleProgramFile (bank, 7));
    ASSERT_EQ (single.size(), 1u);
    EXPECT_EQ (single[0].record, bank.getSlot (7));

    // programBankFile must give all 99 slots in order, with the bank number it was written for.
    const auto whole = readBlock (Format::bank, FileMan::programBankFile (bank, 5));
    ASSERT_EQ (whole.size(), 99u);
    for (int slot = 0; slot < 99; ++slot)
        EXPECT_EQ (whole[(size_t) slot].record, bank.getSlot (slot)) << slot;
    EXPECT_EQ (whole[0].bank, 5);
}

TEST (ProgramFile, ReadersRefuseWhatIsNotTheirForm)
{
    // Files written here with one empty program serve as inputs of the wrong form for the other
    // readers.
    const auto library = ProgramFile::write (Format::library, { {} });
    const auto presetBank = ProgramFile::write (Format::presetBank, { {} });
    const auto preset = ProgramFile::write (Format::preset, { {} });
    const auto dumps = SysExFixture::mixedFile();

    const struct
    {
        Format format;
        juce::MemoryBlock bytes;
        const char* what;
    } cases[] = {
        { Format::library, presetBank, "a preset bank taken as a library" },
        { Format::library, juce::MemoryBlock (library.getData(), 20), "a library cut inside its first record" },
        { Format::presetBank, preset, "a preset taken as a preset bank" },
        { Format::presetBank, juce::MemoryBlock (presetBank.getData(), 29 + 1000), "no whole slot" },
        { Format::preset, juce::MemoryBlock (preset.getData(), 1056), "a preset one byte short" },
        { Format::preset, library, "a library taken as a preset" },
        { Format::bank, library, "no dump in a library file" },
        { Format::sysEx, juce::MemoryBlock (dumps.getData(), 1177), "only a cut dump" },
        { Format::sysEx, {}, "nothing at all" },
    };
    // The cut cases fall just short of a whole unit. 1056 is one byte under a 1057-byte preset,
    // and 1177 is one byte under a 1178-byte dump, so no complete one remains to read.
    for (const auto& c : cases)
        EXPECT_TRUE (readBlock (c.format, c.bytes).empty()) << c.what;
}
} // namespace
