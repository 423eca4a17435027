// The main component's commands and menus, end to end through the instrument stand-in. Menus are
// answered through the same handler their asynchronous callback reaches.
#include "midi/NotificationCodes.h"
#include "tests/ScriptedDialogs.h"
#include "tests/gui/GuiRig.h"
#include "ui/main/EditorMenus.h"
#include "ui/main/MainComp.h"

namespace
{

struct CommandRig : GuiRig
{
    explicit CommandRig (bool connected = true) : GuiRig (connected)
    {
        processor->getEditorState().aboutShown = true;
        processor->getEditorState().fileDialogs = dialogs;
        main = std::make_unique<MainComp> (*processor);
        settle();
        pump (30);
        clearSent();
    }

    // The texts of a menu's items, submenus flattened, in order.
    static juce::StringArray texts (const juce::PopupMenu& menu)
    {
        juce::StringArray all;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (! it.getItem().isSeparator)
                all.add (it.getItem().text);
        return all;
    }

    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<MainComp> main;
};

using Menu = MainComp::Menu;

ProgramDump::Record named (const juce::String& name, uint8_t fill)
{
    ProgramDump::Record r {};
    r.fill (fill);
    ProgramDump::writeName (r.data(), name);
    return r;
}
} // namespace

TEST (Commands, ReceiveAndSendMoveTheEditBufferBothWays)
{
    CommandRig rig;
    rig.standIn.turnParameter (8, 101);
    rig.settle();
    GuiRig::pump (30);

    rig.main->performCommand (71); // "RECV"
    rig.settle();
    ASSERT_TRUE (
        GuiRig::pumpUntil ([&] { return rig.controller().getCurrentProgram() == rig.standIn.getEditBuffer(); }));

    // "SEND" [1]: the current program goes to the instrument's edit buffer.
    rig.controller().storeValue (8, 33);
    rig.main->performCommand (701);
    EXPECT_EQ (rig.main->getLastMenuKind(), Menu::send);
    EXPECT_TRUE (CommandRig::texts (rig.main->getLastMenu())[0].startsWith ("Current Preset: "));
    rig.main->menuChosen (Menu::send, 1);
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer()[8], 33);
}

TEST (Commands, ReceiveAllUserBanksEndsWithEveryBankStored)
{
    CommandRig rig;
    rig.standIn.setProgram (3, 98, named ("Last Of U4", 3));
    rig.main->menuChosen (Menu::transfer, 200); // "Receive All User Banks"
    ASSERT_NE (rig.main->getProgressOverlay(), nullptr);

    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getProgressOverlay() == nullptr; }));
    EXPECT_FALSE (rig.controller().isChained());
    EXPECT_EQ (rig.controller().getSlot (3, 98), rig.standIn.getProgram (3, 98));
}

TEST (Commands, CancelKeepsWhatArrived)
{
    CommandRig rig;
    auto options = rig.standIn.getOptions();
    options.dinPacing = true; // about 0.4 s a program
    rig.standIn.setOptions (options);
    rig.standIn.setProgram (0, 0, named ("First Arrived", 5));
    rig.standIn.setProgram (0, 50, named ("Never Asked", 6));
    const auto before50 = rig.controller().getSlot (0, 50);

    rig.main->menuChosen (Menu::transfer, 1); // receive "User Bank 1"
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.controller().getSlot (0, 0) == rig.standIn.getProgram (0, 0); }));
    // The overlay follows the programs as they arrive.
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getProgressOverlay()->getCaption().startsWith ("U1:"); }));
    rig.main->getProgressOverlay()->getCancelButton().getButton().triggerClick();
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getProgressOverlay() == nullptr; }));
    EXPECT_FALSE (rig.controller().isChained());
    rig.settle();
    GuiRig::pump (50);
    EXPECT_EQ (rig.controller().getSlot (0, 0), rig.standIn.getProgram (0, 0));
    EXPECT_EQ (rig.controller().getSlot (0, 50), before50);
}

TEST (Commands, ChannelMenu)
{
    CommandRig rig;
    const auto fileBefore = SettingsFiles::loadSettings (rig.controller().getFolder().settingsFile());
    rig.main->openMenu (Menu::channel, nullptr);
    EXPECT_EQ (CommandRig::texts (rig.main->getLastMenu()).size(), 16);
    rig.main->menuChosen (Menu::channel, 5);

    EXPECT_EQ (rig.controller().getSettingsBlock()[6], 5);
    EXPECT_EQ (rig.controller().getMidiChannel(), 5);
    EXPECT_EQ (rig.main->getEditorPanel().getAppBar().getChannelLabel().getText(), "Chan: 5");
    // The file keeps the old channel until the next save.
    EXPECT_EQ (SettingsFiles::loadSettings (rig.controller().getFolder().settingsFile())[6], fileBefore[6]);

    // Z held on the play panel across the choice of another channel stops where it started.
    auto& play = rig.main->getKeyboard().getPlayPanel();
    rig.clearSent();
    play.keyPressed (juce::KeyPress ('z'));
    rig.main->menuChosen (Menu::channel, 2);
    play.keyStateChanged (false); // nothing holds Z down on the test's display: its release
    std::vector<std::vector<uint8_t>> notes;
    for (const auto& m : rig.sentMessages())
        if ((m[0] & 0xE0) == 0x80)
            notes.push_back (m);
    EXPECT_EQ (notes, (std::vector<std::vector<uint8_t>> { { 0x94, 36, 100 }, { 0x84, 36, 0 } }));
}

TEST (Commands, ClipboardCopyAndPaste)
{
    CommandRig rig;
    auto& c = rig.controller();
    const auto original = c.getCurrentProgram();

    // Paste with an empty clipboard does nothing.
    rig.main->openMenu (Menu::edit, nullptr);
    EXPECT_EQ (CommandRig::texts (rig.main->getLastMenu())[1], "Paste ");
    c.storeValue (8, 1);
    const auto edited = c.getCurrentProgram();
    rig.main->menuChosen (Menu::edit, 2);
    rig.main->setMenuSlot (1, 4);
    const auto slotBefore = c.getSlot (1, 4);
    rig.main->menuChosen (Menu::slotProgram, 2);
    EXPECT_EQ (c.getCurrentProgram(), edited);
    EXPECT_EQ (c.getSlot (1, 4), slotBefore);
    EXPECT_FALSE (rig.main->isClipboardFull());

    // Copy, change, paste back.
    c.setCurrentProgram (original);
    rig.main->menuChosen (Menu::edit, 1);
    ASSERT_TRUE (rig.main->isClipboardFull());
    c.storeValue (8, 2);
    rig.main->menuChosen (Menu::edit, 2);
    rig.settle();
    EXPECT_EQ (c.getCurrentProgram(), original);
    EXPECT_EQ (rig.standIn.getEditBuffer(), original);

    // Paste into a slot: stored and sent there.
    rig.main->menuChosen (Menu::slotProgram, 2);
    rig.settle();
    EXPECT_EQ (c.getSlot (1, 4), original);
    EXPECT_EQ (rig.standIn.getProgram (1, 4), original);

    // The edit menu's page jumps.
    rig.main->openMenu (Menu::edit, nullptr);
    EXPECT_TRUE (CommandRig::texts (rig.main->getLastMenu()).contains ("MODS                        [8] "));
    rig.main->menuChosen (Menu::edit, 108);
    EXPECT_EQ (rig.main->getEditorPanel().getCurrentPage(), 10);
}

TEST (Commands, ProgramAndBankFilesThroughTheChooser)
{
    CommandRig rig;
    auto& c = rig.controller();
    const auto folder = rig.scratch.folder;
    c.putSlot (0, 7, named ("Saved Slot", 9));

    // Save slot U1 P8 as a program file, load it into U2 P3.
    rig.main->setMenuSlot (0, 7);
    rig.dialogs->answers.push_back (folder.getChildFile ("slot"));
    rig.main->menuChosen (Menu::slotProgram, 3);
    ASSERT_TRUE (folder.getChildFile ("slot.p12p").existsAsFile());
    EXPECT_EQ (rig.dialogs->requests.back().title, "Save Prophet 12 Program");

    rig.main->setMenuSlot (1, 2);
    rig.dialogs->answers.push_back (folder.getChildFile ("slot.p12p"));
    rig.main->menuChosen (Menu::slotProgram, 4);
    rig.settle();
    EXPECT_EQ (c.getSlot (1, 2), c.getSlot (0, 7));
    EXPECT_EQ (rig.standIn.getProgram (1, 2), c.getSlot (0, 7));

    // Save user bank 1 as a bank file and load it into user bank 4.
    rig.dialogs->answers.push_back (folder.getChildFile ("bank"));
    rig.main->menuChosen (Menu::bankFile, 200);
    EXPECT_EQ (rig.dialogs->requests.back().startingFile.getFileName(), "Program Bank U1.p12b");
    rig.dialogs->answers.push_back (folder.getChildFile ("bank.p12b"));
    rig.main->menuChosen (Menu::bankFile, 103);
    for (int p : { 0, 7, 98 })
        EXPECT_EQ (c.getSlot (3, p), c.getSlot (0, p)) << p;

    // A cancelled dialog changes nothing.
    const auto before = c.getSlot (2, 0);
    rig.main->menuChosen (Menu::bankFile, 102);
    EXPECT_EQ (c.getSlot (2, 0), before);

    // A file that holds no program is refused with a message; a cancel says nothing.
    ASSERT_TRUE (folder.getChildFile ("noise.p12p").replaceWithData (juce::MemoryBlock (3000, true).getData(), 3000));
    const auto current = c.getCurrentProgram();
    const auto slotBefore = c.getSlot (1, 2);
    for (auto [menu, id] :
         { std::pair { Menu::file, 1 }, std::pair { Menu::slotProgram, 4 }, std::pair { Menu::bankFile, 101 } })
    {
        rig.main->setMenuSlot (1, 2);
        rig.dialogs->answers.push_back (folder.getChildFile ("noise.p12p"));
        rig.main->menuChosen (menu, id);
        ASSERT_NE (rig.main->getMessageBox(), nullptr) << id;
        EXPECT_EQ (rig.main->getMessageBox()->getText(), "No program was found in noise.p12p.");
        rig.main->getMessageBox()->getOkButton().notifyClicked();
        GuiRig::pump (20);
    }
    EXPECT_EQ (c.getCurrentProgram(), current);
    EXPECT_EQ (c.getSlot (1, 2), slotBefore);
    rig.main->menuChosen (Menu::file, 1); // cancelled
    EXPECT_EQ (rig.main->getMessageBox(), nullptr);

    // A write that fails says so in the message box, naming the file; the program stays.
    ASSERT_TRUE (folder.getChildFile ("plain").replaceWithText ("a file, not a folder"));
    for (auto [menu, id] :
         { std::pair { Menu::file, 2 }, std::pair { Menu::slotProgram, 3 }, std::pair { Menu::bankFile, 201 } })
    {
        rig.dialogs->answers.push_back (folder.getChildFile ("plain").getChildFile ("out"));
        rig.main->menuChosen (menu, id);
        ASSERT_NE (rig.main->getMessageBox(), nullptr) << id;
        EXPECT_TRUE (rig.main->getMessageBox()->isVisible());
        EXPECT_TRUE (rig.main->getMessageBox()->getText().startsWith ("Could not write out.p12")) << id;
        rig.main->getMessageBox()->getOkButton().notifyClicked();
        EXPECT_FALSE (rig.main->getMessageBox()->isVisible());
        GuiRig::pump (20);
        EXPECT_EQ (rig.main->getMessageBox(), nullptr);
    }
}

// "Save as SysEx…" beside each save writes the same bytes as a ".syx" file, which loads back.
TEST (Commands, SaveAsSysExBesideEverySave)
{
    CommandRig rig;
    auto& c = rig.controller();
    const auto folder = rig.scratch.folder;
    const auto sysExText = juce::String (juce::CharPointer_UTF8 ("Save as SysEx\xe2\x80\xa6"));

    // Each one right after the save it goes with; the specified items keep their ids.
    const auto itemsOf = [] (const juce::PopupMenu& menu) {
        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (! it.getItem().isSeparator)
                items.emplace_back (it.getItem().itemID, it.getItem().text);
        return items;
    };
    const auto file = itemsOf (EditorMenus::fileMenu ("Pad"));
    EXPECT_EQ (file, (std::vector<std::pair<int, juce::String>> {
                         { 1, "Load Single Program" }, { 2, "Save Pad" }, { 5, sysExText }, { 3, "About" } }));
    const auto slot = itemsOf (EditorMenus::slotProgramMenu ("Pad", "", false));
    ASSERT_EQ (slot.size(), 5u);
    EXPECT_EQ (slot[3], (std::pair<int, juce::String> { 5, sysExText }));
    EXPECT_EQ (slot[4].first, 4);
    const auto bank =
        itemsOf (EditorMenus::bankFileMenu ({ "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4" }));
    ASSERT_EQ (bank.size(), 15u); // three submenus of four
    EXPECT_EQ (bank[5].second, "Save Program Bank ");
    EXPECT_EQ (bank[6].first, 200);
    EXPECT_EQ (bank[10].second, sysExText);
    EXPECT_EQ (bank[11], (std::pair<int, juce::String> { 300, "User Bank 1" }));

    c.putSlot (0, 7, named ("Saved Slot", 9));
    rig.main->setMenuSlot (0, 7);
    struct Case
    {
        Menu menu;
        int plainId, sysExId;
        const char* title;
        const char* suggested;
    };
    const Case cases[] = {
        { Menu::file, 2, 5, "Save Prophet 12 Program as SysEx", nullptr },
        { Menu::slotProgram, 3, 5, "Save Prophet 12 Program as SysEx", "Saved Slot.syx" },
        { Menu::bankFile, 201, 301, "Save Prophet 12 Program Bank as SysEx", "Program Bank U2.syx" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String ((int) k.menu) + " " + juce::String (k.sysExId));
        folder.getChildFile ("sysex.syx").deleteFile();
        rig.dialogs->answers = { folder.getChildFile ("plain"), folder.getChildFile ("sysex") };
        rig.main->menuChosen (k.menu, k.plainId);
        rig.main->menuChosen (k.menu, k.sysExId);
        const auto& request = rig.dialogs->requests.back();
        EXPECT_EQ (request.title, k.title);
        EXPECT_EQ (request.patterns, "*.syx");
        if (k.suggested != nullptr)
        {
            EXPECT_EQ (request.startingFile.getFileName(), k.suggested);
        }

        auto plain = folder.findChildFiles (juce::File::findFiles, false, "plain.*");
        ASSERT_EQ (plain.size(), 1);
        juce::MemoryBlock expected, written;
        plain[0].loadFileAsData (expected);
        ASSERT_TRUE (folder.getChildFile ("sysex.syx").loadFileAsData (written));
        EXPECT_EQ (written, expected);
        EXPECT_GT (written.getSize(), 1000u);
        plain[0].deleteFile();
    }

    // The bank saved as SysEx loads back into another bank; the slot's program into another slot.
    rig.dialogs->answers = { folder.getChildFile ("sysex.syx") };
    rig.main->menuChosen (Menu::bankFile, 102);
    for (int p : { 0, 50, 98 })
        EXPECT_EQ (c.getSlot (2, p), c.getSlot (1, p)) << p;
    EXPECT_EQ (rig.dialogs->requests.back().patterns, "*.p12b;*.syx");
}

TEST (Commands, CategoriesAndPresets)
{
    CommandRig rig;
    auto& c = rig.controller();

    // The LCD's category: stored in byte 426, shown at once, nothing sent.
    rig.main->menuChosen (Menu::lcdCategory, 5);
    EXPECT_EQ (c.getCurrentProgram()[426], 4);
    EXPECT_EQ (rig.main->getEditorPanel().getLcd().getCategory(), 4);
    rig.settle();
    EXPECT_TRUE (rig.sentMessages().empty());

    // A slot's category from the bank list.
    rig.main->setMenuSlot (2, 10);
    rig.main->menuChosen (Menu::slotCategory, 26);
    EXPECT_EQ (c.getSlot (2, 10)[426], 25);

    // Presets: the current user bank gets a factory bank, or is initialised.
    c.selectProgram (1 * 99 + 0, ProgramSelect::loadOnly);
    rig.main->openMenu (Menu::presets, nullptr);
    EXPECT_TRUE (CommandRig::texts (rig.main->getLastMenu()).contains ("Initialize User Program Bank 2"));
    rig.main->menuChosen (Menu::presets, 103);
    Bank_Program factory;
    factory.loadFactory (3);
    EXPECT_EQ (c.getSlot (1, 20), factory.getSlot (20));
    rig.main->menuChosen (Menu::presets, 99);
    EXPECT_EQ (c.getSlot (1, 20), c.getSlot (1, 21));
}

TEST (Commands, ProgramPickerSelectsAndTellsTheInstrument)
{
    CommandRig rig;
    rig.main->openMenu (Menu::programPicker, nullptr);
    EXPECT_EQ (CommandRig::texts (rig.main->getLastMenu()).size(), 4 + 99);
    rig.main->menuChosen (Menu::programPicker, EditorMenus::PickerItem::firstBank + 2);
    rig.main->menuChosen (Menu::programPicker, EditorMenus::PickerItem::firstProgram + 17);
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentBank(), 2);
    EXPECT_EQ (rig.controller().getCurrentProgramNumber(), 17);
    EXPECT_EQ (rig.controller().getCurrentProgram(), rig.controller().getSlot (2, 17));
    EXPECT_EQ (rig.standIn.getCurrentBank(), 2);
    EXPECT_EQ (rig.standIn.getCurrentProgram(), 17);
}

TEST (Commands, WriteDialogGuard)
{
    CommandRig rig;
    rig.main->performCommand (969);
    ASSERT_NE (rig.main->getWriteDialog(), nullptr);
    rig.main->performCommand (99);
    rig.main->performCommand (CommandId::toggleAbout);
    EXPECT_FALSE (rig.main->isBankViewOn());
    EXPECT_EQ (rig.main->getAboutPanel(), nullptr);
    rig.main->performCommand (969);
    EXPECT_EQ (rig.main->getWriteDialog(), nullptr);
    rig.main->performCommand (CommandId::toggleAbout);
    EXPECT_NE (rig.main->getAboutPanel(), nullptr);
}

// A real menu window on the display: opened without a modal loop, its dismissal reaches the handler
// with nothing chosen, and nothing changes.
TEST (Commands, ARealMenuOpensAndDismissesAsynchronously)
{
    CommandRig rig;
    rig.main->setSize (1200, 730);
    rig.main->addToDesktop (0);
    rig.main->setVisible (true);
    const auto before = rig.controller().getCurrentProgram();

    rig.main->performCommand (73); // "EDIT"
    ASSERT_TRUE (GuiRig::pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 2000));
    GuiRig::pump (50);
    EXPECT_EQ (rig.main->getLastMenuKind(), Menu::edit);
    EXPECT_EQ (rig.controller().getCurrentProgram(), before);
    EXPECT_FALSE (rig.main->isClipboardFull());
    rig.main->removeFromDesktop();
}

// Every source reaches its command: the LCD's regions, the channel label, the bank panel's buttons,
// the settings button and the MIDI setup panel.
TEST (Commands, SourcesReachTheirCommands)
{
    CommandRig rig;
    auto& page = rig.main->getEditorPanel();
    auto expectMenu = [&] (Menu kind) {
        EXPECT_EQ (rig.main->getLastMenuKind(), kind);
        juce::PopupMenu::dismissAllActiveMenus();
        GuiRig::pump (20);
    };

    Mouse (page.getLcd()).click (20.0f, 10.0f); // location
    expectMenu (Menu::programPicker);
    Mouse (page.getLcd()).click (150.0f, 10.0f); // category
    expectMenu (Menu::lcdCategory);
    Mouse (page.getAppBar().getChannelLabel()).click (10.0f, 5.0f);
    expectMenu (Menu::channel);

    rig.main->performCommand (99);
    auto& banks = rig.main->getBankPanel();
    for (auto [button, kind] : { std::pair<StsBut*, Menu> { &banks.getFileButton(), Menu::bankFile },
                                 { &banks.getMidiButton(), Menu::transfer },
                                 { &banks.getPresetsButton(), Menu::presets } })
    {
        button->getButton().triggerClick();
        GuiRig::pump (30);
        expectMenu (kind);
    }
    rig.main->performCommand (99);

    // The settings button opens the library window, a second time shows it again.
    Mouse (page.getSettingsButton()).click (18.0f, 18.0f);
    ASSERT_NE (rig.main->getLibraryWindow(), nullptr);
    EXPECT_TRUE (rig.main->getLibraryWindow()->isVisible());

    // "MIDI" opens the setup panel and sends the probe; its "OK" closes it.
    rig.clearSent();
    rig.main->performCommand (77);
    ASSERT_NE (rig.main->getMidiSetup(), nullptr);
    rig.settle();
    GuiRig::pump (30);
    EXPECT_FALSE (rig.sentMessages().empty());
    rig.main->getMidiSetup()->getOkButton().getButton().triggerClick();
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getMidiSetup() == nullptr; }, 2000));
}

// The MIDI setup's files cannot be written (a folder stands where the file belongs): the panel still
// closes, what it set stays in memory, and the message box says which file and why.
TEST (Commands, MidiSetupSaysWhenItsFilesCannotBeWritten)
{
    struct Case
    {
        const char* what;
        juce::File (*blocked) (const SettingsFiles::Folder&);
        bool byOk;
    };
    const Case cases[] = {
        { "settings file, OK", [] (const SettingsFiles::Folder& f) { return f.settingsFile(); }, true },
        { "ports file, OK", [] (const SettingsFiles::Folder& f) { return f.portsFile(); }, true },
        { "link file, OK",
          [] (const SettingsFiles::Folder& f) { return f.portsFile().getSiblingFile (PortsFile::kLinkFileName); },
          true },
        { "ports file, MIDI button", [] (const SettingsFiles::Folder& f) { return f.portsFile(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CommandRig rig;
        const auto blocked = c.blocked (rig.controller().getFolder());
        blocked.deleteFile();
        ASSERT_TRUE (blocked.createDirectory());
        rig.controller().setOutputLinkChoice (OutputLink::Choice::usb); // so the link file is written
        rig.controller().setFollowProgramChange (true);

        rig.main->performCommand (77); // "MIDI"
        ASSERT_NE (rig.main->getMidiSetup(), nullptr);
        if (c.byOk)
            rig.main->getMidiSetup()->getOkButton().getButton().triggerClick();
        else
            rig.main->performCommand (77);
        EXPECT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getMidiSetup() == nullptr; }, 2000));

        ASSERT_NE (rig.main->getMessageBox(), nullptr);
        EXPECT_EQ (rig.main->getMessageBox()->getText(),
                   "Could not write " + blocked.getFileName() + ": a folder has that name");
        EXPECT_TRUE (rig.controller().followsProgramChange());
    }

    // Written, nothing is said.
    CommandRig rig;
    rig.main->performCommand (77);
    rig.main->getMidiSetup()->getOkButton().getButton().triggerClick();
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getMidiSetup() == nullptr; }, 2000));
    EXPECT_EQ (rig.main->getMessageBox(), nullptr);
    EXPECT_TRUE (rig.controller().getFolder().portsFile().existsAsFile());
}

// The bank image file cannot be written after a change (a folder stands where it belongs): the
// editor says which file and why, and an editor opened later says so too.
TEST (Commands, ABankFileThatCannotBeWrittenIsTold)
{
    CommandRig rig;
    auto& controller = rig.controller();
    const auto blocked = controller.getFolder().bankFile();
    ASSERT_TRUE (blocked.createDirectory());
    const auto expected = "Could not write " + blocked.getFileName() + ": a folder has that name";

    controller.putSlot (1, 2, named ("Not On Disk", 9));
    controller.writePendingFiles();
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getMessageBox() != nullptr; }, 2000));
    EXPECT_EQ (rig.main->getMessageBox()->getText(), expected);

    rig.main.reset(); // no editor while it fails again
    controller.putSlot (1, 3, named ("Not On Disk Either", 8));
    controller.writePendingFiles();
    rig.main = std::make_unique<MainComp> (*rig.processor);
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getMessageBox() != nullptr; }, 2000));
    EXPECT_EQ (rig.main->getMessageBox()->getText(), expected);
    EXPECT_EQ (controller.getSlotName (1, 3), "Not On Disk Either");
}

// A right click on a program of the bank list opens its menu and leaves the edit alone; a left click
// plays the program.
TEST (Commands, ARightClickOnABankRowOnlyOpensItsMenu)
{
    CommandRig rig;
    rig.main->setSize (1200, 730);
    auto& banksButton = *rig.main->getEditorPanel().getAppBar().findFunctionButton (99);
    EXPECT_FALSE (banksButton.isSelected());
    rig.main->toggleBankView();
    // "BANKS" is lit while the bank view is open.
    EXPECT_TRUE (banksButton.isSelected());
    GuiRig::pump (30);
    auto& c = rig.controller();
    c.storeValue (8, c.getCurrentProgram()[8] == 1 ? 2 : 1); // an edit not to lose
    const auto edit = c.getCurrentProgram();
    auto& grid = rig.main->getBankPanel().getGrid();
    const auto row = grid.getRowBounds (5).getCentre().toFloat();

    Mouse (grid).rightClick (20.0f, row.y);
    GuiRig::pump (30);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (rig.main->getLastMenuKind(), Menu::slotProgram);
    EXPECT_EQ (c.getCurrentProgram(), edit);

    Mouse (grid).click (20.0f, row.y);
    rig.settle();
    EXPECT_EQ (c.getCurrentProgram(), c.getSlot (grid.getSelectedBank(), 5));

    rig.main->toggleBankView();
    EXPECT_FALSE (banksButton.isSelected());
}

// ---- Bank actions in the undo history -----------------------------------------------------------

namespace
{
std::vector<ProgramDump::Record> bankContents (MidiCntrState& c, int bank)
{
    std::vector<ProgramDump::Record> all;
    for (int p = 0; p < 99; ++p)
        all.push_back (c.getSlot (bank, p));
    return all;
}

juce::String editItem (CommandRig& rig, int id)
{
    rig.main->openMenu (Menu::edit, nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    for (const auto& [itemId, text] : menuItems (rig.main->getLastMenu()))
        if (itemId == id)
            return text;
    return {};
}
} // namespace

// "Initialize User Program Bank 1" replaces 99 programs: Ctrl+Z gives them back byte for byte, Ctrl+Y
// initialises again, the EDIT menu names the step, and it takes its place in the one timeline among
// the program's edits.
TEST (Commands, AnInitialisedBankComesBackWithUndoAndGoesAgainWithRedo)
{
    CommandRig rig;
    auto& c = rig.controller();
    rig.main->setSize (1200, 730);
    rig.main->toggleBankView();
    c.selectProgram (0 * 99 + 3, ProgramSelect::loadOnly);
    const auto original = bankContents (c, 0);
    c.storeValue (8, c.getCurrentProgram()[8] == 1 ? 2 : 1); // an edit of the program before
    const auto edited = c.getCurrentProgram();

    rig.main->menuChosen (Menu::presets, 99);
    const auto initialised = bankContents (c, 0);
    ASSERT_NE (initialised, original);
    EXPECT_EQ (editItem (rig, EditorMenus::EditItem::undo), "Undo Initialize User Bank 1");

    rig.clearSent();
    rig.main->performHistoryCommand (EditorMenus::EditItem::undo);
    EXPECT_EQ (bankContents (c, 0), original);
    EXPECT_EQ (c.getCurrentProgram(), edited); // the program being edited is not part of the step
    rig.settle();
    EXPECT_TRUE (rig.sentMessages().empty()); // the bank lives in the editor's image, as initialising did
    GuiRig::pump (30);
    EXPECT_EQ (rig.main->getBankPanel().getGrid().getRow (0)->name, c.getSlotName (0, 0)); // the list shows it
    EXPECT_EQ (editItem (rig, EditorMenus::EditItem::redo), "Redo Initialize User Bank 1");
    EXPECT_TRUE (editItem (rig, EditorMenus::EditItem::undo).startsWith ("Undo A ")); // the edit is next

    rig.main->performHistoryCommand (EditorMenus::EditItem::redo);
    EXPECT_EQ (bankContents (c, 0), initialised);
    rig.main->performHistoryCommand (EditorMenus::EditItem::undo);
    rig.main->performHistoryCommand (EditorMenus::EditItem::undo);
    EXPECT_EQ (bankContents (c, 0), original);
    EXPECT_NE (c.getCurrentProgram(), edited);
}

// Every action that replaces a bank's programs is one step of its own name, and undoing it gives the
// bank back as it was.
TEST (Commands, EveryBankActionIsOneNamedStep)
{
    CommandRig rig;
    auto& c = rig.controller();
    const auto folder = rig.scratch.folder;
    rig.standIn.setProgram (1, 4, named ("From The Instrument", 7));
    rig.dialogs->answers.push_back (folder.getChildFile ("bank"));
    rig.main->menuChosen (Menu::bankFile, 200); // save user bank 1, to load it elsewhere
    c.selectProgram (2 * 99, ProgramSelect::loadOnly);

    struct Case
    {
        Menu menu;
        int id;
        int bank;
        const char* name;
    };
    const Case cases[] = {
        { Menu::presets, 101, 2, "Load Factory Presets to User Bank 3" },
        { Menu::bankFile, 103, 3, "Load Bank File to User Bank 4" },
        { Menu::transfer, 2, 1, "Receive User Bank 2" }, // receive "User Bank 2"
    };
    for (const auto& test : cases)
    {
        const auto before = bankContents (c, test.bank);
        if (test.menu == Menu::bankFile)
            rig.dialogs->answers.push_back (folder.getChildFile ("bank.p12b"));
        rig.main->menuChosen (test.menu, test.id);
        ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getProgressOverlay() == nullptr; })) << test.name;
        const auto after = bankContents (c, test.bank);
        ASSERT_NE (after, before) << test.name;
        EXPECT_EQ (editItem (rig, EditorMenus::EditItem::undo), juce::String ("Undo ") + test.name);
        rig.main->performHistoryCommand (EditorMenus::EditItem::undo);
        EXPECT_EQ (bankContents (c, test.bank), before) << test.name;
        rig.main->performHistoryCommand (EditorMenus::EditItem::redo);
        EXPECT_EQ (bankContents (c, test.bank), after) << test.name;
    }
    EXPECT_EQ (c.getSlot (1, 4), rig.standIn.getProgram (1, 4));
}

// ---- What the status line says -------------------------------------------------------------------

namespace
{
juce::String statusLine (CommandRig& rig) { return rig.main->getKeyboard().getStatusText(); }

void write (CommandRig& rig, int bank, int slot)
{
    rig.controller().selectProgram (bank * 99 + slot, ProgramSelect::loadOnly);
    rig.main->performCommand (969);
    ASSERT_NE (rig.main->getWriteDialog(), nullptr);
    rig.main->getWriteDialog()->getWriteButton().notifyClicked();
    ASSERT_EQ (rig.main->getWriteDialog(), nullptr);
}
} // namespace

// RECV and WRITE say what they did; with the instrument there, that it arrived or was stored.
TEST (Commands, ReceiveAndWriteSayWhatHappened)
{
    CommandRig rig;
    rig.main->performCommand (71); // "RECV"
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return statusLine (rig) == Feedback::kReceived; }));

    write (rig, 0, 4);
    EXPECT_EQ (statusLine (rig), "WRITE: stored in U1 P 5");

    // An instrument that does not answer: RECV says so once it has waited.
    auto options = rig.standIn.getOptions();
    options.silent = true;
    rig.standIn.setOptions (options);
    rig.main->performCommand (71);
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return statusLine (rig) == Feedback::kNoAnswer; },
                                    Feedback::kAnswerMilliseconds + 2000));
}

// With no instrument to reach, RECV, WRITE and the bank transfers say so at once; WRITE still stores
// the program in the editor's bank, and no transfer overlay is left waiting.
TEST (Commands, OffLineActionsSayTheInstrumentWasNotReached)
{
    CommandRig rig (false);
    auto& c = rig.controller();
    rig.main->performCommand (71);
    EXPECT_EQ (statusLine (rig), Feedback::kReceiveOffLine);

    c.storeValue (8, c.getCurrentProgram()[8] == 1 ? 2 : 1);
    write (rig, 1, 9);
    EXPECT_EQ (statusLine (rig), "WRITE: off-line, kept in U2 P 10");
    EXPECT_EQ (c.getSlot (1, 9), c.getCurrentProgram());

    for (const auto& [id, text] :
         { std::pair { 2, Feedback::kReceiveOffLine }, std::pair { 101, Feedback::kTransmitOffLine } })
    {
        rig.main->menuChosen (Menu::transfer, id);
        EXPECT_EQ (rig.main->getProgressOverlay(), nullptr) << id;
        EXPECT_FALSE (c.isChained()) << id;
        EXPECT_EQ (statusLine (rig), text) << id;
    }
}

// The end of a bank receive or transmit is said, and so is where a cancelled one stopped.
TEST (Commands, TheEndOfABankTransferIsSaid)
{
    CommandRig rig;
    rig.main->menuChosen (Menu::transfer, 3); // receive "User Bank 3"
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getProgressOverlay() == nullptr; }));
    EXPECT_EQ (statusLine (rig), "Received User Bank 3");

    rig.main->menuChosen (Menu::transfer, 100); // transmit "User Bank 1"
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return rig.main->getProgressOverlay()->getCaption() == "U1:3"; }));
    rig.main->getProgressOverlay()->getCancelButton().notifyClicked();
    EXPECT_EQ (statusLine (rig), "Transmit stopped at U1:3");
    GuiRig::pump (50);
}

// Every message fits the status line in the font it is drawn with (both grow with the scale).
TEST (Commands, StatusMessagesFitTheStatusLine)
{
    const juce::Font font ("Arial", 12.0f, juce::Font::plain);
    for (const auto& text : { juce::String (Feedback::kReceived), juce::String (Feedback::kNoAnswer),
                              juce::String (Feedback::kReceiveOffLine), juce::String (Feedback::kTransmitOffLine),
                              Feedback::written ("U4 P 99", true), Feedback::written ("U4 P 99", false),
                              juce::String ("Received all factory banks"), juce::String ("Sent all factory banks"),
                              juce::String ("Receive stopped at F4:99"), juce::String ("Transmit stopped at F4:99") })
        EXPECT_LE (font.getStringWidthFloat (text), 200.0f) << text;
}
