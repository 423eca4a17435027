/*
 * Tests ProgramDump's conversion of a 1024-byte program record to and from 7-bit packed data, the
 * program and edit-buffer dump messages built around it, and the recognition of blocks by their
 * exact length. They also cover writing and reading the 20-character name and a few read-only
 * texts taken from fixed record bytes. Finally they cover picking whole program dumps out of a
 * byte stream. Each test builds its own records, so there is no shared state and no required
 * order.
 */
#include "model/DSI_Program.h"
#include "model/ProgramDump.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using ProgramDump::Record;

// Gives the same record for the same seed, using the low byte of each Mersenne Twister output, so
// any failure can be reproduced.
Record randomRecord (unsigned seed)
{
    std::mt19937 rng (seed);
    Record r;
    for (auto& b : r)
        b = (uint8_t) (rng() & 0xFF);
    return r;
}

TEST (ProgramDump, PackingRoundTrips)
{
    Record all255;
    all255.fill (255);
    Record allLow;
    for (size_t i = 0; i < allLow.size(); ++i)
        allLow[i] = (uint8_t) (i % 128);

    // The edge records are every high bit set, no high bit set with all 128 low values, and all
    // zeros. Twenty seeded random records follow.
    std::vector<Record> records { all255, allLow, Record {} };
    for (unsigned seed = 1; seed <= 20; ++seed)
        records.push_back (randomRecord (seed));

    for (const auto& r : records)
    {
        const auto packed = ProgramDump::pack (r);
        for (auto b : packed)
            ASSERT_LT (b, 0x80) << "packed data must be 7-bit";
        // Packing must lose nothing: every byte below 0x80, and unpacking gives back the exact
        // record.
        EXPECT_EQ (ProgramDump::unpack (packed.data(), packed.size()), r);
    }
}

TEST (ProgramDump, PackedLayout)
{
    Record all255;
    all255.fill (255);
    const auto packed = ProgramDump::pack (all255);
    // 146 groups of flags 7F and seven 7F, then flags 03 and the two last bytes.
    for (int i = 0; i < 146 * 8; ++i)
        ASSERT_EQ (packed[(size_t) i], 0x7F) << i;
    // 146 groups carry 146 × 7 = 1022 bytes. The last group carries the remaining 2, so 1171
    // packed bytes hold 1024. Its flags byte has only the two low bits in use, hence 0x03.
    EXPECT_EQ (packed[1168], 0x03);
    EXPECT_EQ (packed[1169], 0x7F);
    EXPECT_EQ (packed[1170], 0x7F);

    Record low {};
    low[0] = 0x7F;
    low[1023] = 0x80;
    const auto lowPacked = ProgramDump::pack (low);
    // Only byte 1023 has its high bit set, and it lies in the short last group. So every full
    // group's flags byte is 0, and 0x7F is copied as it is.
    for (int g = 0; g < 146; ++g)
        ASSERT_EQ (lowPacked[(size_t) g * 8], 0) << g;
    EXPECT_EQ (lowPacked[1], 0x7F);
    EXPECT_EQ (lowPacked[1168], 0x02); // byte 1023 is the second of the last group
}

TEST (ProgramDump, UnpackingAShortBlockFillsWithZeros)
{
    const auto r = randomRecord (7);
    const auto packed = ProgramDump::pack (r);

    // An exact-size heap copy, so a sanitizer catches any read past it.
    for (size_t size : { (size_t) 0, (size_t) 1, (size_t) 8, (size_t) 9, (size_t) 1170 })
    {
        // Cutting the packed data shows how much a partial block yields. Size 9 gives 7 bytes (one
        // full group plus a lone flags byte), and size 1170 gives 1170 − 147 = 1023.
        std::vector<uint8_t> shortBlock (packed.begin(), packed.begin() + (long) size);
        const auto out = ProgramDump::unpack (shortBlock.data(), shortBlock.size());
        const size_t produced = size - (size + 7) / 8; // every group of 8 starts with a flags byte
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ (out[i], i < produced ? r[i] : 0) << size << " " << i;
    }
}

TEST (ProgramDump, DumpMessages)
{
    const auto r = randomRecord (3);

    // The two numbers passed in land as the fifth and sixth bytes, after the four header bytes.
    // The 1171 packed bytes and a closing F7 make 1178.
    const auto program = ProgramDump::programDump (r, 5, 98);
    ASSERT_EQ (program.getSize(), 1178u);
    const auto* p = static_cast<const uint8_t*> (program.getData());
    EXPECT_EQ (p[0], 0xF0);
    EXPECT_EQ (p[1], 0x01);
    EXPECT_EQ (p[2], 0x2A);
    EXPECT_EQ (p[3], 0x02);
    EXPECT_EQ (p[4], 5);
    EXPECT_EQ (p[5], 98);
    EXPECT_EQ (p[1177], 0xF7);

    const auto edit = ProgramDump::editBufferDump (r);
    ASSERT_EQ (edit.getSize(), 1176u);
    const auto* e = static_cast<const uint8_t*> (edit.getData());
    EXPECT_EQ (e[3], 0x03);
    EXPECT_EQ (e[1175], 0xF7);
    // The edit-buffer dump has the same packed body with no bank or program bytes, so it is two
    // bytes shorter at 1176.
    EXPECT_EQ (0, memcmp (e + 4, p + 6, 1171));

    EXPECT_EQ (ProgramDump::parseBlock (p, program.getSize()), r);
    EXPECT_EQ (ProgramDump::parseBlock (e, edit.getSize()), r);
    // parseBlock also takes an unpacked 1024-byte record as it is.
    EXPECT_EQ (ProgramDump::parseBlock (r.data(), r.size()), r);
}

TEST (ProgramDump, BlocksOfOtherLengthsAreNotPrograms)
{
    const auto dump = ProgramDump::programDump (randomRecord (4), 0, 0);
    std::vector<uint8_t> bytes ((const uint8_t*) dump.getData(), (const uint8_t*) dump.getData() + dump.getSize());
    bytes.resize (1200, 0);

    // Only the lengths 1024, 1176 and 1178 are accepted. A byte more or less, or a padded block,
    // is rejected.
    for (size_t size : { 0u, 1u, 1023u, 1025u, 1175u, 1177u, 1179u, 1200u })
        EXPECT_FALSE (ProgramDump::parseBlock (bytes.data(), size).has_value()) << size;
    EXPECT_FALSE (ProgramDump::parseBlock (nullptr, 1024).has_value());

    DSI_Program program;
    const auto before = program.getData();
    // A rejected parse leaves the program's data and its default name unchanged.
    EXPECT_FALSE (program.parse (bytes.data(), 1177));
    EXPECT_EQ (program.getData(), before);
    EXPECT_EQ (program.storedName(), "Basic Program       ");

    EXPECT_TRUE (program.parse (bytes.data(), 1178));
    EXPECT_EQ (program.getData(), randomRecord (4));
}

TEST (ProgramDump, WritingNames)
{
    // The instrument names a program with all 20 bytes 402..421.
    Record r {};
    r[422] = 9;
    // Names are cut to the 20 bytes 402..421. Byte 422 is set to 9 beforehand to catch a write
    // past the end.
    EXPECT_EQ (ProgramDump::writeName (r.data(), "It's a Prophet! 5ths!"), "It's a Prophet! 5ths");
    EXPECT_EQ (juce::String ((const char*) r.data() + 402, 20), "It's a Prophet! 5ths");
    EXPECT_EQ (r[422], 9) << "the byte after the name is not the name's";

    // A short name over a long one leaves no tail of the old name behind.
    ProgramDump::writeName (r.data(), "Sequential Surfing");
    // Writing pads the rest of the 20 bytes with spaces. The slot reading drops trailing blanks,
    // while the edit-buffer reading keeps all 20.
    ProgramDump::writeName (r.data(), "Pad");
    EXPECT_EQ (ProgramDump::readName (r.data(), ProgramDump::NameVariant::slot), "Pad");
    EXPECT_EQ (ProgramDump::readName (r.data(), ProgramDump::NameVariant::editBuffer), "Pad                 ");
    EXPECT_EQ (r[405], ' ');
    EXPECT_EQ (r[421], ' ');

    // Codes outside 20..159 cannot be stored and become blanks.
    ProgramDump::writeName (r.data(), juce::String::fromUTF8 ("A\xc3\xa9"
                                                              "B") +
                                          juce::String::charToString (20) + juce::String::charToString (160));
    // Each character maps to one byte. Code 20 is kept, while é (233) and 160 fall outside 20..159
    // and become blanks.
    EXPECT_EQ (r[402], 'A');
    EXPECT_EQ (r[403], ' '); // é is 233
    EXPECT_EQ (r[404], 'B');
    EXPECT_EQ (r[405], 20);
    EXPECT_EQ (r[406], ' ');
}

TEST (ProgramDump, ReadingNamesInEachVariant)
{
    Record r {};
    const uint8_t name[20] = { 'B', 0,   'a', 5,   's', 's', 200, ' ', ' ', ' ',
                               ' ', ' ', ' ', ' ', ' ', ' ', 'W', 'h', 'l', ' ' };
    std::copy (std::begin (name), std::end (name), r.begin() + 402);
    r[422] = 'X'; // not part of the name

    // The slot variant gives 18 characters here and keeps byte 200. Its end still reaches the
    // name's last letters.
    const auto slot = ProgramDump::readName (r.data(), ProgramDump::NameVariant::slot);
    EXPECT_EQ (slot.length(), 18);
    EXPECT_TRUE (slot.startsWith ("Ba"));
    EXPECT_EQ (slot[5], (juce::juce_wchar) 200);
    EXPECT_TRUE (slot.endsWith (" Whl")) << "the last four characters are the name's too";

    EXPECT_EQ (ProgramDump::readName (r.data(), ProgramDump::NameVariant::editBuffer).length(), 19)
        << "the 0 byte adds nothing, the last blank stays";

    // The program variant yields one character for every one of the 20 bytes, including the 0 and
    // 5 bytes.
    const auto program = ProgramDump::readName (r.data(), ProgramDump::NameVariant::program);
    EXPECT_EQ (program.length(), 20);
    EXPECT_TRUE (program.startsWith ("BAaAss"));
}

TEST (ProgramDump, ABTextsAndArpeggiatorMarks)
{
    Record r {};
    const std::pair<int, const char*> modes[] = {
        { 0, "NOR" }, { 1, "A + B" }, { 2, "A | B" }, { 3, "" }, { 255, "" }
    };
    for (const auto& [mode, text] : modes)
    {
        // The A/B mode text comes from byte 425. Only 0, 1 and 2 have a text.
        r[425] = (uint8_t) mode;
        EXPECT_EQ (ProgramDump::abModeText (r.data()), text) << mode;
    }

    EXPECT_EQ (ProgramDump::arpMark (r.data()), "");
    // Either byte 808 or byte 296 being nonzero is enough to give the arpeggiator mark.
    r[808] = 1;
    EXPECT_EQ (ProgramDump::arpMark (r.data()), "(A)");
    r[808] = 0;
    r[296] = 2;
    EXPECT_EQ (ProgramDump::arpMark (r.data()), "(A)");
}

TEST (ProgramDump, CollectingDumpsFromAStream)
{
    const auto a = ProgramDump::programDump (randomRecord (10), 0, 1);
    const auto b = ProgramDump::programDump (randomRecord (11), 0, 2);

    juce::MemoryBlock stream;
    const uint8_t noise[] = { 0xF0, 0x7F, 0xF7, 0x00 };
    // The noise holds a complete F0…F7 message that is not a program dump. It must be skipped, not
    // taken as a dump.
    stream.append (noise, sizeof (noise));
    stream.append (a.getData(), a.getSize());
    stream.append (noise, sizeof (noise));
    stream.append (b.getData(), b.getSize());
    stream.append (noise, 2);

    auto found = ProgramDump::collectProgramDumps ((const uint8_t*) stream.getData(), stream.getSize());
    EXPECT_EQ (found.count, 2);
    ASSERT_EQ (found.dumps.getSize(), 2u * 1178u);
    EXPECT_EQ (0, memcmp (found.dumps.getData(), a.getData(), 1178));
    EXPECT_EQ (0, memcmp ((const uint8_t*) found.dumps.getData() + 1178, b.getData(), 1178));

    // F7 one byte early or late, or the stream cut short: nothing.
    juce::MemoryBlock misplaced (a);
    ((uint8_t*) misplaced.getData())[1177] = 0x00;
    ((uint8_t*) misplaced.getData())[1176] = 0xF7;
    // With F7 moved one byte early, the message is no longer 1178 bytes from F0 to F7, so it is
    // not collected.
    EXPECT_EQ (ProgramDump::collectProgramDumps ((const uint8_t*) misplaced.getData(), misplaced.getSize()).count, 0);
    // Adding an F7 one byte late still gives no block of exactly 1178 bytes.
    misplaced.append ("\x00\xF7", 2);
    EXPECT_EQ (ProgramDump::collectProgramDumps ((const uint8_t*) misplaced.getData(), misplaced.getSize()).count, 0);
    // A dump cut one byte short of its F7 is not collected.
    EXPECT_EQ (ProgramDump::collectProgramDumps ((const uint8_t*) a.getData(), 1177).count, 0);
    // A null pointer yields no dumps even with a nonzero size.
    EXPECT_EQ (ProgramDump::collectProgramDumps (nullptr, 5000).count, 0);
}
} // namespace
