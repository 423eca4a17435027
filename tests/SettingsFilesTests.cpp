/*
 * Tests how the settings, ports, bank-image and geometry files in a settings folder are created,
 * read, written and merged. Helpers read whole files into memory blocks so tests can check bytes
 * at fixed offsets. Rig and SharedFolder start MidiCntrState instances over a scratch folder, and
 * tests compare what those instances report with the files. Several tests call writePendingFiles
 * to flush changes at a chosen point, and one waits for the keeper's own delayed thread instead.
 * Instances that share a folder must keep each other's changes, so the order in which they close
 * and flush matters in those tests.
 */
#include "TestRig.h"
#include "midi/Transfers.h"
#include "model/FactoryData.h"
#include "settings/SettingsKeeper.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace
{
// Reads the whole file into a fresh block. The result of loadFileAsData is not checked, so callers
// compare sizes before reading at an offset.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Gives an unsigned view of the block, so byte comparisons against values such as 0xFF are not
// affected by the sign of char.
const uint8_t* bytes (const juce::MemoryBlock& block) { return static_cast<const uint8_t*> (block.getData()); }

TEST (SettingsFiles, FirstRunCreatesSettingsAndPorts)
{
    Rig rig (false);
    const auto folder = rig.folder();

    const auto settings = contentOf (folder.settingsFile());
    // A newly created settings file is 400 bytes. Later tests read byte 6 as the MIDI channel,
    // byte 7 as the reserved switch and byte 11 as the program-change switch.
    ASSERT_EQ (settings.getSize(), 400u);
    EXPECT_EQ (bytes (settings)[0], 0xFF);
    EXPECT_EQ (bytes (settings)[1], 0xFF);
    EXPECT_EQ (bytes (settings)[2], 0xFF);
    EXPECT_EQ (bytes (settings)[3], 0x64);
    EXPECT_EQ (bytes (settings)[6], 0); // written fresh; the channel 1 reaches the file at the next save

    const auto ports = contentOf (folder.portsFile());
    // The ports file holds three NONE entries and a "0", each followed by its own separator byte.
    // With NONE as the port, neither direction is opened below.
    EXPECT_EQ (ports, literalBytes ("NONE\x0FNONE\x10NONE\x11"
                                    "0\x12"));
    EXPECT_FALSE (rig.controller->getPorts().isInputOpen());
    EXPECT_FALSE (rig.controller->getPorts().isOutputOpen());

    // The bank image appears when the instance goes.
    EXPECT_FALSE (folder.bankFile().exists());
    // The bank image is written only when the instance stops, at 811034 bytes. The same stop also
    // writes channel 1 into settings byte 6.
    rig.stop();
    EXPECT_EQ (folder.bankFile().getSize(), 811034);
    EXPECT_EQ (bytes (contentOf (folder.settingsFile()))[6], 1);

    // Nothing but the files themselves is left behind.
    EXPECT_EQ (folder.settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
}

TEST (SettingsFiles, MidiChannelFromTheSettingsByte)
{
    struct Case
    {
        // stored is the raw value put in settings byte 6; channel is what the instance must report
        // and write back.
        int stored, channel;
    };
    // Values outside 1..16 (0, 17, 255) fall back to channel 1, while 1, 9 and 16 are kept as they
    // are.
    for (const auto& k :
         { Case { 0, 1 }, Case { 17, 1 }, Case { 255, 1 }, Case { 1, 1 }, Case { 16, 16 }, Case { 9, 9 } })
    {
        SCOPED_TRACE (k.stored);
        ScratchFolder scratch;
        const SettingsFiles::Folder folder (scratch.folder);
        auto block = SettingsFiles::freshSettings();
        // Byte 6 is the channel, byte 11 the program-change switch and byte 7 the reserved switch.
        // Setting both switch bytes to 1 makes the two EXPECT_TRUE checks below meaningful.
        block[6] = (uint8_t) k.stored;
        block[11] = 1;
        block[7] = 1;
        block[300] = 42; // reserved bytes are carried
        ASSERT_TRUE (SettingsFiles::saveSettings (folder.settingsFile(), block));

        {
            // The inner scope makes the instance destruct, and so save, before the file is read
            // again below.
            MidiCntrState c ({ nullptr, scratch.folder });
            EXPECT_EQ (c.getMidiChannel(), k.channel);
            EXPECT_TRUE (c.followsProgramChange());
            EXPECT_TRUE (c.getReservedSwitch());
        }
        const auto saved = contentOf (folder.settingsFile());
        // The file gets the corrected channel back: for example, a stored 17 is saved as 1.
        EXPECT_EQ (bytes (saved)[6], k.channel);
        EXPECT_EQ (bytes (saved)[300], 42);
    }
}

TEST (SettingsFiles, ShortSettingsFileGivesTheFreshBlock)
{
    ScratchFolder scratch;
    const SettingsFiles::Folder folder (scratch.folder);
    folder.settingsFolder().createDirectory();
    // Three bytes is shorter than the 400-byte block, so loading falls back to the fresh block.
    folder.settingsFile().replaceWithData ("\x01\x02\x03", 3);

    const auto block = SettingsFiles::loadSettings (folder.settingsFile());
    EXPECT_EQ (block, SettingsFiles::freshSettings());
    EXPECT_EQ (folder.settingsFile().getSize(), 3); // not rewritten on load
}

TEST (SettingsFiles, BanksSurviveFromOneInstanceToTheNext)
{
    Rig rig (false);
    auto changed = rig.controller->getSlot (5, 17);
    // Changing one byte and the name makes the record differ from the factory data, so surviving
    // the restart proves it was saved.
    changed[85] = 3;
    ProgramDump::writeName (changed.data(), "Kept Across Runs");
    rig.controller->putSlot (5, 17, changed);
    // The same record also goes into bank 0, slot 98, so a second bank and slot are checked after
    // the restart.
    rig.controller->putSlot (0, 98, changed);
    rig.stop();

    rig.start();
    EXPECT_EQ (rig.controller->getSlot (5, 17), changed);
    EXPECT_EQ (rig.controller->getSlotName (0, 98), "Kept Across Runs");
    EXPECT_EQ (rig.controller->getBankName (5), "Factory Bank 2");

    // Without a bank file user bank k and factory bank k both start as factory bank k.
    rig.stop();
    rig.folder().bankFile().deleteFile();
    rig.start();
    // Banks 0-3 and 4-7 both start from factory banks 0-3. For example, bank 6 must equal factory
    // bank 2 at slot 50.
    for (int b = 0; b < 8; ++b)
    {
        Bank_Program factory;
        factory.loadFactory (b % 4);
        EXPECT_EQ (rig.controller->getSlot (b, 50), factory.getSlot (50)) << b;
    }
}

TEST (SettingsFiles, ShortBankFileGivesWhatItHolds)
{
    // The marker and two and a half programs of bank 0: two whole programs are taken, the rest is
    // the built-in data.
    Bank_Program::Record a, b;
    a.fill (11);
    b.fill (22);
    juce::MemoryBlock image;
    image.append ("Proph12 Data>", 13);
    image.append (a.data(), a.size());
    image.append (b.data(), b.size());
    // The image is the 13-byte marker, two whole records and 500 bytes of a third. The partial
    // record is ignored, so slot 2 keeps its factory content.
    image.append (a.data(), 500);

    std::array<Bank_Program, 8> banks;
    std::array<Bank_Program*, 8> targets;
    for (int i = 0; i < 8; ++i)
    {
        // Every target starts from factory data, so anything the image does not cover stays
        // recognisable.
        banks[(size_t) i].loadFactory (i % 4);
        targets[(size_t) i] = &banks[(size_t) i];
    }

    ASSERT_TRUE (SettingsFiles::decodeBankImages (image.getData(), image.getSize(), targets));
    EXPECT_EQ (banks[0].getSlot (0), a);
    EXPECT_EQ (banks[0].getSlot (1), b);
    Bank_Program factory0;
    factory0.loadFactory (0);
    EXPECT_EQ (banks[0].getSlot (2), factory0.getSlot (2));
    // Bank 7 is far beyond the image and stays factory bank 3, because 7 % 4 is 3.
    EXPECT_EQ (0, memcmp (banks[7].slotBytes(), FactoryData::bank (3), Bank_Program::kBankBytes));

    // Below 1001 bytes the file is not a bank image at all.
    EXPECT_FALSE (SettingsFiles::decodeBankImages (image.getData(), 1000, targets));
}

TEST (SettingsFiles, AFailedWriteKeepsTheOldFile)
{
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("Ph12_data.dat");
    // The 11-byte old content is what must survive the failed write below.
    ASSERT_TRUE (SettingsFiles::writeAtomically (target, "old content", 11));

    // Let the process write only small files, as a full disk would: the new image cannot be written.
    struct rlimit previous
    {};
    // The previous limit is saved so it can be restored straight after the write, before any
    // assertion can end the test early.
    getrlimit (RLIMIT_FSIZE, &previous);
    // With SIGXFSZ ignored, a write beyond the file-size limit fails with an error instead of
    // ending the process.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit tiny = previous;
    // Only the soft limit is lowered, so the restore at the end is allowed.
    tiny.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tiny), 0);

    std::vector<uint8_t> big (811034, 7);
    // 811034 bytes is far beyond the 4096-byte limit, so the new image cannot be completed.
    const bool written = SettingsFiles::writeAtomically (target, big.data(), big.size());

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (contentOf (target), juce::MemoryBlock ("old content", 11));
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1); // no temporary left

    // A folder that cannot be made is reported too.
    const auto blocked = scratch.folder.getChildFile ("Ph12_data.dat").getChildFile ("inside.dat");
    // The parent path is a regular file, so the folder for the new file cannot be created.
    EXPECT_FALSE (SettingsFiles::writeAtomically (blocked, "x", 1));
}

TEST (SettingsFiles, EditorGeometry)
{
    SettingsFiles::EditorGeometry g;
    g.main = { 10, 20, 1200, 730 };
    g.editor = { 0, 0, 2400, 500 };
    g.keyboard = { 0, 0, 1200, 172 };
    g.editorScale = 0.75;
    g.keyboardScale = 1.25;

    const auto block = SettingsFiles::encodeGeometry (g);
    // The 100-byte block holds three rectangles of four 2-byte values (bytes 0-23), then two
    // 2-byte scales (24-27), then zeros.
    ASSERT_EQ (block.getSize(), 100u);
    // 0x02EE is 750, which matches the 0.75 editor scale times 1000, stored with the high byte
    // first.
    EXPECT_EQ (bytes (block)[24], 0x02);
    EXPECT_EQ (bytes (block)[25], 0xEE);
    // The main width 1200 sits at bytes 4-5 with the high byte first: 1200 / 256 = 4 and 1200 %
    // 256 = 176.
    EXPECT_EQ (bytes (block)[4], 1200 / 256);
    EXPECT_EQ (bytes (block)[5], 1200 % 256);
    for (int i = 28; i < 100; ++i)
        ASSERT_EQ (bytes (block)[i], 0) << i;

    const auto back = SettingsFiles::decodeGeometry (block.getData(), block.getSize());
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->main, g.main);
    EXPECT_EQ (back->editor, g.editor);
    EXPECT_EQ (back->keyboard, g.keyboard);
    EXPECT_DOUBLE_EQ (back->editorScale, 0.75);
    EXPECT_DOUBLE_EQ (back->keyboardScale, 1.25);

    // Two bytes are no geometry; a short file gives what it holds and zeros after.
    EXPECT_FALSE (SettingsFiles::decodeGeometry (block.getData(), 2).has_value());
    // Seven bytes hold x, y and width whole but only half of the height. The half value is
    // dropped, so the height reads 0 rather than 730, and every field after it is zero.
    const auto cut = SettingsFiles::decodeGeometry (block.getData(), 7);
    ASSERT_TRUE (cut.has_value());
    EXPECT_EQ (cut->main, juce::Rectangle<int> (10, 20, 1200, 0));
    EXPECT_EQ (cut->editorScale, 0.0);

    ScratchFolder scratch;
    const SettingsFiles::Folder folder (scratch.folder);
    // A missing file gives no geometry at all rather than zeros.
    EXPECT_FALSE (SettingsFiles::loadGeometry (folder.geometryFile()).has_value()); // no file yet
    ASSERT_TRUE (SettingsFiles::saveGeometry (folder.geometryFile(), g));
    EXPECT_EQ (folder.geometryFile().getSize(), 100);
    EXPECT_EQ (SettingsFiles::loadGeometry (folder.geometryFile())->editorScale, 0.75);
}

TEST (SettingsFiles, StartupProgramPath)
{
    // Each file path comes from the one root folder, under two different subfolders.
    const SettingsFiles::Folder folder (juce::File ("/tmp/somewhere"));
    EXPECT_EQ (folder.startupProgramFile().getFullPathName(), "/tmp/somewhere/Library/Prophet 12/preset.prop12patch");
    EXPECT_EQ (folder.portsFile().getFullPathName(), "/tmp/somewhere/PlugSettings/pro12plports.dat");
}
// ---- Files shared by several instances ----------------------------------------------------------------

SettingsKeeper::Bytes bytesOf (const std::string& text) { return SettingsKeeper::Bytes (text.begin(), text.end()); }

TEST (SettingsKeeper, MergeKeepsOurChangesAndTheFilesElsewhere)
{
    // Two header bytes, four units of three bytes, one trailer byte; below 8 bytes a file is none.
    const SettingsKeeper::Layout layout { 2, 3, 4, 8 };
    // Base is the content both sides last agreed on. A unit that ours left equal to base can take
    // theirs; a unit that ours changed keeps ours.
    const auto base = bytesOf ("HHaaabbbcccdddT");
    const auto ours = bytesOf ("hhaaaBBBcccdddt"); // we changed unit 1 and the markers
    struct Case
    {
        const char* name;
        std::string base, theirs, merged;
    };
    for (const auto& k : {
             // In order, the cases show: header and trailer always come from ours; a unit changed
             // on both sides is ours; a cut file of 13 bytes gives units 0-2 but not the partial
             // unit 3; a file of 6 bytes, below the minimum of 8, is ignored; an empty base makes
             // every unit ours.
             Case { "they changed other units", "HHaaabbbcccdddT", "XXaaabbbCCCDDDY", "hhaaaBBBCCCDDDt" },
             Case { "both changed one unit: ours", "HHaaabbbcccdddT", "XXaaaZZZcccdddY", "hhaaaBBBcccdddt" },
             Case { "a cut file gives its whole units", "HHaaabbbcccdddT", "XXAAAbbbCCCDD", "hhAAABBBCCCdddt" },
             Case { "too short to be a file", "HHaaabbbcccdddT", "XXAAAb", "hhaaaBBBcccdddt" },
             Case { "no base known: everything ours", "", "XXAAAbbbCCCDDDY", "hhaaaBBBcccdddt" },
         })
    {
        SCOPED_TRACE (k.name);
        EXPECT_EQ (SettingsKeeper::merge (ours, bytesOf (k.base), bytesOf (k.theirs), layout), bytesOf (k.merged));
    }
}

// Instances of the plug-in sharing one settings folder, as two tracks of a host do.
struct SharedFolder
{
    // The delay sets how long the keeper waits before writing by itself; tests pass a short one to
    // watch that happen.
    std::unique_ptr<MidiCntrState> open (int delayMilliseconds = SettingsKeeper::kDelayMilliseconds)
    {
        MidiCntrState::Environment environment { nullptr, scratch.folder };
        environment.fileDelayMilliseconds = delayMilliseconds;
        return std::make_unique<MidiCntrState> (environment);
    }
    SettingsFiles::Folder folder() const { return SettingsFiles::Folder (scratch.folder); }

    // Program `slot` of bank `bank` as the bank image file holds it now.
    Bank_Program::Record fileSlot (int bank, int slot) const
    {
        const auto content = contentOf (folder().bankFile());
        // A header of 13 bytes, then 99 records of 1024 bytes per bank. For example, bank 1 slot 5
        // starts at 13 + 104 * 1024 = 106509.
        const size_t at = 13 + (size_t) (bank * 99 + slot) * 1024;
        Bank_Program::Record record {};
        // A missing or short file gives a zero-filled record, so comparisons fail instead of
        // reading past the end.
        if (content.getSize() >= at + record.size())
            std::copy_n (bytes (content) + at, record.size(), record.begin());
        return record;
    }
    uint8_t settingsByte (int index) const { return bytes (contentOf (folder().settingsFile()))[index]; }

    ScratchFolder scratch;
};

Bank_Program::Record programNamed (const juce::String& name, uint8_t fill)
{
    Bank_Program::Record record;
    // The fill byte makes records with the same name still differ in content.
    record.fill (fill);
    ProgramDump::writeName (record.data(), name);
    return record;
}

TEST (SettingsFiles, AnInstanceClosingLaterKeepsTheBankAnotherLoaded)
{
    SharedFolder shared;
    auto a = shared.open(), b = shared.open(); // both read the same banks

    // A loads factory bank 2 into bank 0; B still holds the old bank 0, which the next line
    // confirms.
    a->withBank (0, [] (Bank_Program& bank) { bank.loadFactory (2); }); // a bank loaded into U1
    const auto loaded = a->getSlot (0, 10);
    ASSERT_NE (loaded, b->getSlot (0, 10));
    // A closes first; B, holding stale bank 0, closes afterwards and must not write that stale
    // bank over A's.
    a.reset();
    b.reset(); // open since before, it closes later without having touched U1

    EXPECT_EQ (shared.fileSlot (0, 10), loaded);
    EXPECT_EQ (shared.open()->getSlot (0, 10), loaded);
}

TEST (SettingsFiles, InstancesChangingDifferentProgramsKeepBoth)
{
    SharedFolder shared;
    auto a = shared.open(), b = shared.open();
    const auto fromA = programNamed ("From A", 11), fromB = programNamed ("From B", 22);

    a->putSlot (1, 5, fromA);
    b->putSlot (3, 98, fromB);
    b->withBank (0, [] (Bank_Program& bank) { bank.setSlotName (7, "Renamed In B"); });
    a->writePendingFiles();
    // Clears earlier notifications, so the check after the merge sees only what that merge raised.
    b->takeNotifications();
    b->writePendingFiles(); // merges A's program in

    EXPECT_EQ (shared.fileSlot (1, 5), fromA);
    EXPECT_EQ (shared.fileSlot (3, 98), fromB);
    EXPECT_EQ (ProgramDump::readName (shared.fileSlot (0, 7).data(), ProgramDump::NameVariant::slot), "Renamed In B");
    // B shows what it took in from A, and its bank list hears of it.
    EXPECT_EQ (b->getSlot (1, 5), fromA);
    const auto codes = b->takeNotifications();
    EXPECT_NE (std::find (codes.begin(), codes.end(), Notification::kBankChanged), codes.end());

    // The same program changed by both: the later change wins, and the earlier writer closing
    // afterwards does not take it back.
    a->putSlot (2, 0, fromA);
    a->writePendingFiles();
    b->putSlot (2, 0, fromB);
    b->writePendingFiles();
    a.reset();
    b.reset();

    const auto c = shared.open();
    EXPECT_EQ (c->getSlot (1, 5), fromA);
    EXPECT_EQ (c->getSlot (3, 98), fromB);
    EXPECT_EQ (c->getSlotName (0, 7), "Renamed In B");
    EXPECT_EQ (c->getSlot (2, 0), fromB);
}

TEST (SettingsFiles, EveryBankChangeReachesTheFileWithoutClosing)
{
    const auto dumps = [] {
        juce::MemoryBlock block;
        for (int s = 0; s < 3; ++s)
            block.append (ProgramDump::programDump (programNamed ("Dump " + juce::String (s), 40), 0, s).getData(),
                          (size_t) ProgramDump::kProgramDumpBytes);
        return block;
    }();
    const auto record = programNamed ("Changed", 33);

    struct Case
    {
        const char* name;
        std::function<void (MidiCntrState&)> change;
    };
    // One case for each way the banks can change. Each case must reach the file from a single
    // writePendingFiles call, without closing.
    const Case cases[] = {
        { "a program put in a slot", [&] (MidiCntrState& c) { c.putSlot (2, 3, record); } },
        { "a slot renamed",
          [] (MidiCntrState& c) { c.withBank (1, [] (Bank_Program& b) { b.setSlotName (4, "New"); }); } },
        { "a factory bank loaded",
          [] (MidiCntrState& c) { c.withBank (0, [] (Bank_Program& b) { b.loadFactory (3); }); } },
        { "a bank initialised", [] (MidiCntrState& c) { c.withBank (3, [] (Bank_Program& b) { b.reset (false); }); } },
        { "a bank file loaded",
          [&] (MidiCntrState& c) {
              c.withBank (2, [&] (Bank_Program& b) { b.loadDumps (dumps.getData(), dumps.getSize()); });
          } },
        { "the current program stored (WRITE)",
          [] (MidiCntrState& c) { Transfers::writeCurrentProgram (c, 1, 9, "Stored", 3); } },
        { "a program dump received",
          [&] (MidiCntrState& c) { c.receiveProgramDump (ProgramDump::programDump (record, 2, 40)); } },
        { "a bank received",
          [&] (MidiCntrState& c) {
              c.startChainedTransfer (MidiCntrState::kReceiveBank, 1);
              c.receiveProgramDump (ProgramDump::programDump (record, 1, 0));
          } },
        { "a bank initialisation written, then undone",
          [] (MidiCntrState& c) {
              c.changeBanks (ProgramHistory::Action::ofBank (ProgramHistory::Action::bankInitialise, 3), { 3 },
                             [&c] { c.withBank (3, [] (Bank_Program& b) { b.reset (false); }); });
              c.writePendingFiles();
              // The undo is itself a change to bank 3 that must be written by the flush after the
              // case runs.
              ASSERT_TRUE (c.undoProgramEdit().banksChanged);
          } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        SharedFolder shared;
        const auto c = shared.open();
        k.change (*c);
        c->writePendingFiles(); // as soon after as the delay allows, a crash later loses nothing
        const auto file = contentOf (shared.folder().bankFile());
        // The whole image is rewritten, and all 8 * 99 slots must match memory.
        ASSERT_EQ (file.getSize(), 811034u);
        for (int bank = 0; bank < 8; ++bank)
            for (int slot = 0; slot < 99; ++slot)
                ASSERT_EQ (0, std::memcmp (bytes (file) + 13 + (bank * 99 + slot) * 1024,
                                           c->getSlot (bank, slot).data(), 1024))
                    << bank << " " << slot;
    }

    // Looking at a bank changes nothing and writes nothing.
    SharedFolder shared;
    const auto c = shared.open();
    // The lambda only reads a name, so no change is recorded.
    c->withBank (0, [] (Bank_Program& b) { return b.slotName (3); });
    c->getSlot (2, 2);
    c->writePendingFiles();
    // No change means nothing is pending, so writePendingFiles creates no bank file.
    EXPECT_FALSE (shared.folder().bankFile().exists());
}

TEST (SettingsFiles, AChangeIsWrittenByItselfSoonAfter)
{
    SharedFolder shared;
    // A 10 ms delay lets the keeper's thread write soon, without a flush.
    const auto c = shared.open (10);
    const auto record = programNamed ("Soon", 44);
    c->putSlot (0, 1, record);
    c->setMidiChannel (9);

    // Waits for the keeper's own thread: no flush, no closing.
    for (int i = 0; i < 1000 && (shared.fileSlot (0, 1) != record || shared.settingsByte (6) != 9); ++i)
        juce::Thread::sleep (10);
    // The loop above waits up to about ten seconds (1000 tries of 10 ms); these checks report the
    // state if it timed out.
    EXPECT_EQ (shared.fileSlot (0, 1), record);
    EXPECT_EQ (shared.settingsByte (6), 9);
}

TEST (SettingsFiles, InstancesKeepEachOthersSettings)
{
    SharedFolder shared;
    auto a = shared.open(), b = shared.open();

    a->setMidiChannel (5);
    a->writePendingFiles();
    EXPECT_EQ (shared.settingsByte (6), 5); // without closing

    b->setFollowProgramChange (true);
    EXPECT_EQ (b->getMidiChannel(), 1); // a running instance stays on its own channel
    // B writes its program-change switch on closing but keeps A's channel 5 in byte 6, rather than
    // its own channel 1.
    b.reset();
    EXPECT_EQ (shared.settingsByte (6), 5);
    EXPECT_EQ (shared.settingsByte (11), 1);

    a.reset(); // A closes last, its switch untouched
    EXPECT_EQ (shared.settingsByte (6), 5);
    EXPECT_EQ (shared.settingsByte (11), 1);
}

TEST (SettingsFiles, AFailedWriteAfterAChangeIsReported)
{
    SharedFolder shared;
    const auto c = shared.open();
    const auto folder = shared.folder();
    // A directory at the bank file's path makes the write fail.
    ASSERT_TRUE (folder.bankFile().createDirectory()); // the file cannot be written
    // Clears notifications from opening, so the kFileNotWritten code checked below comes from this
    // failure.
    c->takeNotifications();

    const auto record = programNamed ("Waits", 55);
    c->putSlot (3, 3, record);
    c->writePendingFiles();
    auto failure = c->takeWriteFailure();
    EXPECT_EQ (failure.file, folder.bankFile());
    EXPECT_EQ (failure.reason, "a folder has that name");
    const auto codes = c->takeNotifications();
    EXPECT_NE (std::find (codes.begin(), codes.end(), Notification::kFileNotWritten), codes.end());
    EXPECT_TRUE (c->takeWriteFailure().wasWritten()); // told once
    // A failed write keeps the change in memory and pending, so it can be retried.
    EXPECT_EQ (c->getSlot (3, 3), record);            // memory keeps it

    // The settings file the same way; once the way is free, what waited is written.
    folder.bankFile().deleteRecursively();
    // With the path free, the same call writes the change that waited.
    c->writePendingFiles();
    EXPECT_TRUE (c->takeWriteFailure().wasWritten());
    EXPECT_EQ (shared.fileSlot (3, 3), record);

    // The existing settings file is swapped for a directory of the same name, so the next settings
    // write fails.
    ASSERT_TRUE (folder.settingsFile().deleteFile() && folder.settingsFile().createDirectory());
    c->setMidiChannel (3);
    c->writePendingFiles();
    failure = c->takeWriteFailure();
    EXPECT_EQ (failure.file, folder.settingsFile());
    // Only the presence of a reason is checked here, not its text.
    EXPECT_FALSE (failure.reason.isEmpty());

    folder.settingsFile().deleteRecursively();
    c->writePendingFiles();
    EXPECT_TRUE (c->takeWriteFailure().wasWritten());
    // After the directory is removed, the pending channel 3 reaches byte 6.
    EXPECT_EQ (shared.settingsByte (6), 3);
}
} // namespace
