/*
 * Drives the ostrel-lib command line through runLibCommand against real files in a fresh temporary
 * folder, covering listing, conversion between the six program file forms, slot assignment and
 * refusals. Each test writes its inputs with put, runs the command with run to capture the status
 * and the output and error texts, and parses results with readBack. In the cases below, status 0
 * means success, 1 a refused file or conflicting data, and 2 a usage error. finishOutput is
 * checked on its own with streams that fail or succeed.
 */
#include "model/FactoryData.h"
#include "model/ProgramFile.h"
#include "tests/SysExFixture.h"
#include "tools/ostrel-lib/LibCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace
{
using ProgramFile::Format;

// Holds the exit status together with the text one command run wrote to standard output and
// standard error.
struct Outcome
{
    int status = -1;
    juce::String out, err;
};

class LibCommand : public ::testing::Test
{
protected:
    // The temporary file only supplies a unique path; SetUp makes a directory there and TearDown
    // removes it along with everything the test wrote.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::String path (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    // Writes the bytes as a file in the test folder, replacing any earlier one, and returns the
    // full path for use as a command argument.
    juce::String put (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
        return path (name);
    }

    // runLibCommand fills out and err instead of printing, so a test can inspect both texts
    // alongside the status.
    static Outcome run (juce::StringArray args)
    {
        Outcome r;
        r.status = runLibCommand (args, r.out, r.err);
        return r;
    }

    // Reads a written file back and parses it with the format that ProgramFile::formatOf picks
    // from the name.
    std::vector<ProgramFile::Program> readBack (const juce::String& name) const
    {
        juce::MemoryBlock bytes;
        folder.getChildFile (name).loadFileAsData (bytes);
        return ProgramFile::read (ProgramFile::formatOf (name), static_cast<const uint8_t*> (bytes.getData()),
                                  bytes.getSize());
    }

    // Builds count records named Program 1, Program 2 and so on, so any two of them differ; their
    // bank and slot are left at Program's defaults.
    static std::vector<ProgramFile::Program> programs (int count)
    {
        std::vector<ProgramFile::Program> list ((size_t) count);
        for (int i = 0; i < count; ++i)
            list[(size_t) i].record =
                SysExFixture::record (("Program " + juce::String (i + 1)).toRawUTF8(), i % 20, i + 3);
        return list;
    }
};

TEST_F (LibCommand, ListShowsEachProgramsPlaceLocationNameAndCategory)
{
    // mixedFile holds three dumps; the header line counts them and names the file's form.
    const auto file = put ("download.syx", SysExFixture::mixedFile());
    const auto r = run ({ "list", file });

    EXPECT_EQ (r.status, 0) << r.err;
    EXPECT_TRUE (r.err.isEmpty());
    // trimEnd drops the final newline, so fromLines yields exactly the header plus one row per
    // program.
    const auto lines = juce::StringArray::fromLines (r.out.trimEnd());
    ASSERT_EQ (lines.size(), 4) << r.out;
    EXPECT_EQ (lines[0], file + ": 3 programs (SysEx file)");
    // Each row holds a right-aligned index, then the place (or - when the dump carries none), then
    // the name.
    EXPECT_TRUE (lines[1].startsWith ("   1  U2 P 5    Night Drive")) << lines[1];
    EXPECT_TRUE (lines[2].startsWith ("   2  -         Glass Pad")) << lines[2];
    EXPECT_TRUE (lines[3].startsWith ("   3  F2 P 99   Last Whole")) << lines[3];
}

TEST_F (LibCommand, ListSaysWhichFilesHoldNoProgram)
{
    const auto good = put ("one.p12p", ProgramFile::write (Format::program, programs (1)));
    const auto empty = put ("empty.syx", juce::MemoryBlock ("no dumps here", 13));
    const auto text = put ("readme.txt", juce::MemoryBlock ("hello", 5));

    // One good file and three bad ones: the good file is still listed on standard output, each
    // failure gets its own line on standard error, and any failure makes the status 1.
    const auto r = run ({ "list", good, empty, text, path ("missing.p12b") });

    EXPECT_EQ (r.status, 1);
    EXPECT_TRUE (r.out.contains ("one.p12p: 1 program (single program file)")) << r.out;
    EXPECT_TRUE (r.err.contains ("empty.syx: holds no program")) << r.err;
    EXPECT_TRUE (r.err.contains ("readme.txt: not a file of programs")) << r.err;
    EXPECT_TRUE (r.err.contains ("missing.p12b: no such file")) << r.err;
}

// From every form into every other: the programs arrive in order, and a bank is filled up with the
// Basic Program. A form that holds one program takes one file per program.
TEST_F (LibCommand, ConvertsBetweenEveryPairOfForms)
{
    const Format forms[] = { Format::sysEx,   Format::program,    Format::bank,
                             Format::library, Format::presetBank, Format::preset };
    for (const auto from : forms)
        for (const auto to : forms)
        {
            if (from == to)
                continue;
            // Single-program forms get one program and the others get five, so a 99-slot output
            // has 94 slots left for padding.
            const auto source = programs (ProgramFile::capacityOf (from) == 1 ? 1 : 5);
            const auto in = put ("in" + ProgramFile::extensionOf (from), ProgramFile::write (from, source));
            const bool onePerFile = ProgramFile::capacityOf (to) == 1;
            const auto outName = juce::String (onePerFile ? "out{n}" : "out") + ProgramFile::extensionOf (to);
            // Clears the outputs of the previous pair, because an existing output would be refused
            // without --replace and stale numbered files would be read back.
            for (auto f : folder.findChildFiles (juce::File::findFiles, false, "out*"))
                f.deleteFile();

            const auto r = run ({ "convert", in, path (outName) });
            const auto what = ProgramFile::extensionOf (from) + " to " + ProgramFile::extensionOf (to);
            ASSERT_EQ (r.status, 0) << what << ": " << r.err;

            std::vector<ProgramFile::Program> back;
            if (onePerFile)
            {
                // With {n} in the name, file n holds program n, so out1 to outN are read back in
                // order.
                for (size_t n = 1; n <= source.size(); ++n)
                    for (const auto& p : readBack (outName.replace ("{n}", juce::String ((int) n))))
                        back.push_back (p);
            }
            else
            {
                back = readBack (outName);
            }

            // There must be at least as many records as went in, since bank forms pad up to their
            // capacity; only the leading records are compared.
            ASSERT_GE (back.size(), source.size()) << what;
            for (size_t i = 0; i < source.size(); ++i)
                EXPECT_EQ (back[i].record, source[i].record) << what << ", program " << i;
            // A 99-slot form ends in padding, so its last record must be the Basic Program.
            if (ProgramFile::capacityOf (to) == 99)
                EXPECT_EQ (back.back().record, FactoryData::basicProgram()) << what;
        }
}

TEST_F (LibCommand, AWholeInstrumentGoesIntoNumberedBankFiles)
{
    // Places spread over four banks of 99: record 150 gets bank 1, slot 51.
    auto all = programs (396);
    for (size_t i = 0; i < all.size(); ++i)
    {
        all[i].bank = (int) i / 99;
        all[i].slot = (int) i % 99;
    }
    const auto in = put ("all.syx", ProgramFile::write (Format::sysEx, all));

    // Without {n}, 396 placed programs would need four bank files, so the command refuses and
    // writes nothing.
    const auto refused = run ({ "convert", in, path ("bank.p12b") });
    EXPECT_EQ (refused.status, 1);
    EXPECT_TRUE (refused.err.contains ("make 4 program bank files (one per bank)")) << refused.err;
    EXPECT_FALSE (folder.getChildFile ("bank.p12b").exists());

    const auto r = run ({ "convert", in, path ("bank{n}.p12b") });
    ASSERT_EQ (r.status, 0) << r.err;
    for (int n = 1; n <= 4; ++n)
    {
        const auto back = readBack ("bank" + juce::String (n) + ".p12b");
        ASSERT_EQ (back.size(), 99u) << n;
        EXPECT_EQ (back[0].bank, n - 1) << "each file keeps the bank its programs came from";
        // Record 42 of file n must equal input record (n - 1) × 99 + 42, which is 240 for the
        // third file.
        EXPECT_EQ (back[42].record, all[(size_t) (n - 1) * 99 + 42].record);
    }
    // There are exactly four files; no fifth numbered file is made once the programs run out.
    EXPECT_FALSE (folder.getChildFile ("bank5.p12b").exists());
}

TEST_F (LibCommand, ALibraryBecomesDumpsToConsecutiveSlots)
{
    // Library records carry no place, so conversion gives them consecutive slots at 99 per bank:
    // record 99 lands at bank 1, slot 0.
    const auto in = put ("mine.p12l", ProgramFile::write (Format::library, programs (120)));
    const auto r = run ({ "convert", in, path ("mine.syx") });
    ASSERT_EQ (r.status, 0) << r.err;

    const auto back = readBack ("mine.syx");
    ASSERT_EQ (back.size(), 120u);
    EXPECT_EQ (std::make_pair (back[0].bank, back[0].slot), std::make_pair (0, 0));
    EXPECT_EQ (std::make_pair (back[98].bank, back[98].slot), std::make_pair (0, 98));
    EXPECT_EQ (std::make_pair (back[99].bank, back[99].slot), std::make_pair (1, 0));
}

// Long names are listed whole; a name's control bytes cannot reach the terminal; the place column
// keeps its alignment however many programs a file holds.
TEST_F (LibCommand, ListShowsWholeNamesSafelyAndAligned)
{
    juce::MemoryBlock syx;
    auto crafted = SysExFixture::record ("x", 1, 1);
    // Twenty name bytes mixing printable characters with control and C1 bytes are copied into the
    // crafted record from offset 402, and the record is then sent as an edit buffer dump.
    const uint8_t name[20] = { 0x1B, ']', '0',  ';', 'p', 'w', 'n', 0x07, 0x1B, '[',
                               '2',  'J', 0x9B, 'Z', ' ', ' ', ' ', ' ',  ' ',  ' ' };
    std::copy (std::begin (name), std::end (name), crafted.begin() + 402);
    SysExFixture::appendBlock (syx,
                               SysExFixture::programDump (SysExFixture::record ("Wurly Trem ModWheel", 4, 7), 0, 0));
    SysExFixture::appendBlock (syx, SysExFixture::editBufferDump (crafted));
    const auto r = run ({ "list", put ("long.syx", syx) });
    ASSERT_EQ (r.status, 0) << r.err;
    const auto lines = juce::StringArray::fromLines (r.out.trimEnd());
    ASSERT_EQ (lines.size(), 3);
    // The 19-character name is printed whole and padded out to its column width.
    EXPECT_TRUE (lines[1].startsWith ("   1  U1 P 1    Wurly Trem ModWheel   ")) << lines[1];
    // Unprintable bytes appear as \xNN escapes in upper-case hex rather than raw.
    EXPECT_TRUE (lines[2].contains ("\\x1B]0;pwn\\x07\\x1B[2J\\x9BZ")) << lines[2];
    // Scans the whole output: no C0 control other than newline, and no byte from 0x7F to 0x9F, may
    // appear.
    for (auto c = r.out.getCharPointer(); ! c.isEmpty(); ++c)
        EXPECT_FALSE ((*c < 0x20 && *c != '\n') || (*c >= 0x7F && *c < 0xA0)) << (int) *c;

    // With 10000 default entries the index needs five digits, so the column widens and index 1 is
    // padded to line up with 10000.
    std::vector<ProgramFile::Program> many ((size_t) 10000);
    const auto big = run ({ "list", put ("big.p12l", ProgramFile::write (Format::library, many)) });
    ASSERT_EQ (big.status, 0) << big.err;
    const auto rows = juce::StringArray::fromLines (big.out.trimEnd());
    ASSERT_EQ (rows.size(), 10001);
    EXPECT_TRUE (rows[1].startsWith ("    1  -  ")) << rows[1];
    EXPECT_TRUE (rows[10000].startsWith ("10000  -  ")) << rows[10000];
}

// Every dump goes where its file says and no slot is aimed at twice; the factory banks only when asked.
TEST_F (LibCommand, DumpsKeepTheirSlotAndNeverShareOne)
{
    const auto mine = SysExFixture::record ("Sequential Surfing", 2, 5);
    const auto edited = SysExFixture::record ("Edit", 3, 6);

    juce::MemoryBlock editAndU1P1;
    SysExFixture::appendBlock (editAndU1P1, SysExFixture::editBufferDump (edited));
    // The edit buffer dump carries no slot and comes first, yet it must not take U1 P1, which the
    // following program dump claims; it gets bank 0, slot 1, and the output keeps the input order.
    SysExFixture::appendBlock (editAndU1P1, SysExFixture::programDump (mine, 0, 0));
    auto r = run ({ "convert", put ("two.syx", editAndU1P1), path ("out.syx") });
    ASSERT_EQ (r.status, 0) << r.err;
    auto back = readBack ("out.syx");
    ASSERT_EQ (back.size(), 2u);
    EXPECT_EQ (std::make_tuple (back[0].bank, back[0].slot, back[0].record), std::make_tuple (0, 1, edited));
    EXPECT_EQ (std::make_tuple (back[1].bank, back[1].slot, back[1].record), std::make_tuple (0, 0, mine));

    juce::MemoryBlock u2p6;
    // Bank 1, slot 5 is U2 P 6; in the bank file the other 98 slots hold the Basic Program.
    SysExFixture::appendBlock (u2p6, SysExFixture::programDump (mine, 1, 5));
    r = run ({ "convert", put ("u2p6.syx", u2p6), path ("u2.p12b") });
    ASSERT_EQ (r.status, 0) << r.err;
    back = readBack ("u2.p12b");
    ASSERT_EQ (back.size(), 99u);
    EXPECT_EQ (back[5].record, mine);
    EXPECT_EQ (back[5].bank, 1);
    EXPECT_EQ (back[0].record, FactoryData::basicProgram());

    juce::MemoryBlock twice;
    // Two dumps for bank 2, slot 3 conflict; the error names both by 1-based position and the
    // place as U3 P 4, and nothing is written.
    SysExFixture::appendBlock (twice, SysExFixture::programDump (mine, 2, 3));
    SysExFixture::appendBlock (twice, SysExFixture::programDump (edited, 2, 3));
    r = run ({ "convert", put ("twice.syx", twice), path ("twice-out.syx") });
    EXPECT_EQ (r.status, 1);
    EXPECT_TRUE (r.err.contains ("programs 1 and 2 are both for U3 P 4")) << r.err;
    EXPECT_FALSE (folder.getChildFile ("twice-out.syx").exists());

    juce::MemoryBlock factory;
    // Bank 4 is the first factory bank, F1, so a dump aimed at it is refused unless --factory is
    // given.
    SysExFixture::appendBlock (factory, SysExFixture::programDump (mine, 4, 0));
    const auto factoryIn = put ("f1.syx", factory);
    r = run ({ "convert", factoryIn, path ("f1-out.syx") });
    EXPECT_EQ (r.status, 1);
    EXPECT_TRUE (r.err.contains ("F1 P 1, a factory bank's slot")) << r.err;
    r = run ({ "convert", "--factory", factoryIn, path ("f1-out.syx") });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_EQ (readBack ("f1-out.syx")[0].bank, 4);

    // 400 records fill the four user banks and do not spill into the factory banks unasked.
    const auto lib = put ("four-hundred.p12l", ProgramFile::write (Format::library, programs (400)));
    // 400 records exceed the 396 user slots by 4; without --factory nothing is written, not even
    // b1.
    r = run ({ "convert", lib, path ("b{n}.p12b") });
    EXPECT_EQ (r.status, 1);
    EXPECT_TRUE (r.err.contains ("do not fit the 396 slots of the four user banks")) << r.err;
    EXPECT_FALSE (folder.getChildFile ("b1.p12b").exists());
    // With --factory, records 396 to 399 go on into a fifth file, which takes bank 4.
    r = run ({ "convert", "--factory", lib, path ("b{n}.p12b") });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_EQ (readBack ("b5.p12b")[0].bank, 4) << "the fifth file is F1, not a second F4";
    EXPECT_EQ (readBack ("b5.p12b")[0].record, programs (400)[396].record);
}

TEST_F (LibCommand, NeverWritesOverTheInputOrAnExistingFileUnasked)
{
    const auto in = put ("in.syx", SysExFixture::mixedFile());
    juce::MemoryBlock before;
    juce::File (in).loadFileAsData (before);

    // The output names the input in three ways, including with --replace and through a ./ path;
    // each is refused, and the input's bytes must be unchanged afterwards.
    for (const auto& args :
         { juce::StringArray { "convert", in, in }, juce::StringArray { "convert", "--replace", "--factory", in, in },
           juce::StringArray { "convert", "--factory", in, path ("./in.syx") } })
    {
        const auto r = run (args);
        EXPECT_EQ (r.status, 1) << args.joinIntoString (" ");
        EXPECT_TRUE (r.err.contains ("is the input file")) << r.err;
    }
    juce::MemoryBlock after;
    juce::File (in).loadFileAsData (after);
    EXPECT_EQ (after, before);

    // An existing output stays untouched unless --replace is given; with it, the file is replaced
    // by the three programs of the input.
    const auto out = put ("out.p12l", juce::MemoryBlock ("keep me", 7));
    auto r = run ({ "convert", in, out });
    EXPECT_EQ (r.status, 1);
    EXPECT_TRUE (r.err.contains ("out.p12l: exists; give --replace to replace it")) << r.err;
    EXPECT_EQ (juce::File (out).loadFileAsString(), "keep me");

    r = run ({ "convert", "--replace", in, out });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_EQ (readBack ("out.p12l").size(), 3u);
}

TEST_F (LibCommand, RefusalsSayWhyAndFailTheExitStatus)
{
    const auto empty = put ("empty.syx", juce::MemoryBlock ("x", 1));
    const auto good = put ("good.syx", SysExFixture::mixedFile());
    // The path lies below a regular file, so no folder can exist to hold it.
    const auto notAFolder = juce::File (good).getChildFile ("x.p12l"); // a file stands where its folder would be
    ASSERT_TRUE (folder.getChildFile ("sub.syx").createDirectory());
    // Zero-filled and one byte over 64 KiB, which gives the 65537 the error message reports.
    juce::MemoryBlock tooBig ((size_t) 64 * 1024 + 1, true);
    const auto oversized = put ("big.p12p", tooBig);

    // Each case gives the arguments, the expected status (1 for a refused file, 2 for a usage
    // error) and text the error must contain.
    const struct
    {
        juce::StringArray args;
        int status;
        const char* says;
    } cases[] = {
        { { "convert", empty, path ("x.p12l") }, 1, "holds no program" },
        { { "convert", good, path ("x.txt") }, 1, "cannot write this kind of file" },
        { { "convert", good, path ("x.p12p") }, 1, "put {n} in the output name" },
        { { "convert", good, notAFolder.getFullPathName() }, 1, "cannot be written" },
        { { "convert", good }, 2, "give one input and one output file" },
        { { "convert", "--overwrite", good, path ("y.p12l") }, 2, "unknown option '--overwrite'" },
        { { "list", folder.getFullPathName() + "/sub.syx" }, 1, "sub.syx: is a folder, not a file" },
        { { "list", oversized }, 1, "big.p12p: 65537 bytes is more than any single program file" },
        { { "list" }, 2, "no file given" },
        { { "frobnicate" }, 2, "unknown command 'frobnicate'" },
        { {}, 2, "ostrel-lib list FILE" },
    };
    for (const auto& c : cases)
    {
        const auto r = run (c.args);
        EXPECT_EQ (r.status, c.status) << c.args.joinIntoString (" ");
        EXPECT_TRUE (r.err.contains (c.says)) << c.args.joinIntoString (" ") << "\n" << r.err;
    }
}

TEST_F (LibCommand, HelpForEachCommand)
{
    const std::pair<juce::StringArray, const char*> cases[] = {
        { { "--help" }, "ostrel-lib convert [--replace] [--factory] IN OUT" },
        { { "list", "--help" }, "one line per program" },
        { { "convert", "--help" }, "put {n} in OUT's name" },
        { { "convert", "--help" }, "--replace  replace OUT files that exist" },
        { { "convert", "--help" }, "--factory  let dumps address the factory banks" },
    };
    // Help goes to standard output with status 0, never to the error text.
    for (const auto& [args, says] : cases)
    {
        const auto r = run (args);
        EXPECT_EQ (r.status, 0);
        EXPECT_TRUE (r.out.contains (says)) << r.out;
    }
}

// A list that cannot be written (a full disk, a closed standard output) fails the command.
TEST (LibCommandOutput, AnUnwritableOutputFailsLoudly)
{
    struct Full : std::streambuf
    {
        // Returning eof from overflow makes the first write through this buffer fail.
        int overflow (int) override { return traits_type::eof(); }
    } full;
    std::ostream stream (&full);
    std::ostringstream errors;
    // When the stream fails, finishOutput reports on errors and returns 1 in place of the status
    // it was given.
    EXPECT_EQ (finishOutput ("U1 P 1  Pad\n", 0, stream, errors), 1);
    EXPECT_TRUE (juce::String (errors.str()).contains ("the output could not be written")) << errors.str();

    std::ostringstream fine, quiet;
    // On success the text arrives unchanged, nothing goes to errors, and the given status comes
    // back as it was.
    EXPECT_EQ (finishOutput ("listed\n", 0, fine, quiet), 0);
    EXPECT_EQ (fine.str(), "listed\n");
    EXPECT_TRUE (quiet.str().empty());
    // With nothing to write, the status 2 passes through as it is.
    EXPECT_EQ (finishOutput ("", 2, fine, quiet), 2) << "a usage error stays one";
}
} // namespace
