#include "library/LibraryKeeper.h"
#include "model/ParDes.h"
#include "plugin/StateChunks.h"
#include "tests/ScriptedDialogs.h"
#include "tests/SysExFixture.h"
#include "tests/gui/GuiRig.h"
#include "ui/library/LibClass.h"
#include "ui/library/Lib_Manager_Win.h"
#include "ui/library/PresetBankPage.h"

#include <gtest/gtest.h>

namespace
{
using Record = ProgramDump::Record;

const std::vector<uint8_t> kEditBufferDump { 0xF0, 0x01, 0x2A, 0x03 };

// Every byte of the record is set to fill before the name and category byte are written, so
// distinct fills keep records apart even where names or categories match. The category is stored
// as one byte.
Record program (const juce::String& name, int category, uint8_t fill)
{
    Record r;
    r.fill (fill);
    ProgramDump::writeName (r.data(), name);
    r[ProgramDump::kCategoryOffset] = (uint8_t) category;
    return r;
}

// Lays out records as a library file: the 13-byte head, each record in order, then the 13-byte
// tail. With one 1024-byte record that is 13 + 1024 + 13 = 1050 bytes, the size the window test
// writes.
juce::MemoryBlock libraryImage (const std::vector<Record>& records)
{
    juce::MemoryBlock block;
    block.append ("Mopho  Libr >", 13);
    for (const auto& r : records)
        block.append (r.data(), r.size());
    block.append ("< Mopho  Libr", 13);
    return block;
}

// Copies the store's records by index, in stored order, so a whole expected library can be
// compared with one EXPECT_EQ.
std::vector<Record> recordsOf (const LibraryStore& store)
{
    std::vector<Record> all;
    for (int i = 0; i < store.getNumRecords(); ++i)
        all.push_back (store.getRecord (i));
    return all;
}

// A library window's page size: the window less its title strip and status line.
constexpr int kPageWidth = 1000, kPageHeight = 620 - 92;

// Presses at (5, 5) through the Mouse helper; a press alone is what the tests use to make page
// buttons and overlay answers act.
void press (juce::Component& c) { Mouse (c).press (5.0f, 5.0f); }

// Fixture for the LIBRARY page: each test gets a fresh rig, a LibClass given the scripted dialogs,
// and helpers to fill the store, write files into the scratch folder and reach the question
// overlay.
class LibraryPage : public ::testing::Test
{
protected:
    // Sized as a page in the window, so the list shows the rows and the buttons sit where the
    // tests press them.
    void SetUp() override
    {
        page = std::make_unique<LibClass> (*rig.processor, dialogs);
        page->setSize (kPageWidth, kPageHeight);
    }
    // Closes any popup menu a test left open, then destroys the page, which writes the default
    // library file before the rig and its scratch folder go.
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        page.reset();
    }

    // Replaces the store's contents with the given records by loading a library image, the same
    // form a file brings; each case loop calls it to start again from known records.
    void fill (const std::vector<Record>& records)
    {
        const auto image = libraryImage (records);
        store().loadImage (image.getData(), image.getSize());
    }
    // Writes content into the rig's scratch folder under name, replacing any earlier file, and
    // returns the file so a test can queue it as a dialog answer.
    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& content)
    {
        auto file = rig.scratch.folder.getChildFile (name);
        file.replaceWithData (content.getData(), content.getSize());
        return file;
    }
    LibraryStore& store() { return page->getStore(); }
    // Returns the page's question overlay; the EXPECT marks the test failed when a test reaches
    // for a question that is not there.
    TextInputCont& overlay()
    {
        EXPECT_NE (page->getOverlay(), nullptr);
        return *page->getOverlay();
    }
    // True only while a question is up: after an answer the overlay can still exist but be hidden,
    // so both conditions are checked.
    bool asking() { return page->getOverlay() != nullptr && page->getOverlay()->isVisible(); }
    // The row's box on screen, pressed as the user would.
    void clickRow (int visibleRow) { Mouse (page->getList()).click (100.0f, (float) (visibleRow * 34 + 15)); }

    GuiRig rig;
    // Each file dialog the page opens takes the next queued answer, a file or std::nullopt for
    // cancel, and logs its request; with no answer left, the dialog counts as cancelled.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<LibClass> page;
};

// Fills 0x11 to 0x14 keep the four apart; Alpha and Charlie share category 3, Bravo has 5 and
// Delta 7, which the category count and filter tests rely on.
const Record kA = program ("Alpha", 3, 0x11), kB = program ("Bravo", 5, 0x12), kC = program ("Charlie", 3, 0x13),
             kD = program ("Delta", 7, 0x14);
} // namespace

// ---- LIBRARY page: importing and its questions ---------------------------------------------------

TEST_F (LibraryPage, ImportIntoEmptyLibraryAsksNothing)
{
    // The file holds Charlie, Delta and Charlie again; an empty library takes it without a
    // question and the repeated Charlie is filed once.
    dialogs->answers.push_back (writeFile ("in.p12l", libraryImage ({ kC, kD, kC })));
    page->loadMenuChosen (LibClass::kFromLibraryFile);

    // One request, the open dialog: nothing else was asked for or saved.
    ASSERT_EQ (dialogs->requests.size(), 1u);
    EXPECT_EQ (dialogs->requests[0].title, "Load Program 12 Library");
    EXPECT_EQ (dialogs->requests[0].patterns, "*.p12l;*.p12b;*.syx");
    EXPECT_FALSE (asking());
    EXPECT_EQ (recordsOf (store()), (std::vector<Record> { kC, kD })); // the repeat is staged once
}

// Walks every chain of answers to the import questions, each case from the same library of Alpha
// and Bravo and the same file of Charlie and Delta.
TEST_F (LibraryPage, ImportIntoNonEmptyLibraryFollowsEachChainOfAnswers)
{
    // The overlay button each scripted step presses: yes is the OK button, no the NO button,
    // cancel the CANCEL button.
    enum Answer
    {
        yes,
        no,
        cancel
    };
    // Each case holds the answers in the order pressed, whether the save dialog gets a file, the
    // library expected afterwards and whether the save file must exist.
    struct Case
    {
        const char* what;
        std::vector<Answer> answers;
        bool saveDialogAnswered;
        std::vector<Record> expected;
        bool savedFile;
    };
    // The first answer is to "Append Programs?": YES appends, CANCEL drops the import, NO leads to
    // "Save the Current Library?", where NO replaces, CANCEL drops it and YES saves before
    // replacing. A cancelled save dialog keeps the library, so replacing waits on the write.
    const std::vector<Case> cases {
        { "YES appends", { yes }, false, { kA, kB, kC, kD }, false },
        { "CANCEL keeps", { cancel }, false, { kA, kB }, false },
        { "NO, NO replaces", { no, no }, false, { kC, kD }, false },
        { "NO, CANCEL keeps", { no, cancel }, false, { kA, kB }, false },
        { "NO, YES saves, then replaces", { no, yes }, true, { kC, kD }, true },
        { "NO, YES with the save dialog cancelled keeps", { no, yes }, false, { kA, kB }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from Alpha and Bravo with no saved file on disk, so an earlier case
        // cannot decide this one.
        fill ({ kA, kB });
        dialogs->requests.clear();
        const auto saved = rig.scratch.folder.getChildFile ("saved.p12l");
        saved.deleteFile();
        // The open dialog gets in.p12l; only cases that answer the save dialog queue a second
        // file, otherwise that dialog finds no answer and is cancelled.
        dialogs->answers = { writeFile ("in.p12l", libraryImage ({ kC, kD })) };
        if (c.saveDialogAnswered)
            dialogs->answers.push_back (saved);

        page->loadMenuChosen (LibClass::kFromLibraryFile);
        ASSERT_TRUE (asking());
        EXPECT_EQ (overlay().getTitle(), "Append Programs?");
        EXPECT_EQ (overlay().getOkButton().getCaption(), "YES");
        EXPECT_EQ (overlay().getNoButton().getCaption(), "NO");
        EXPECT_EQ (overlay().getCancelButton().getCaption(), "CANCEL");
        EXPECT_FALSE (overlay().isFieldShown());

        // Answer i goes to the question shown at that moment; from the second answer on, that is
        // the save question.
        for (size_t i = 0; i < c.answers.size(); ++i)
        {
            if (i == 1)
            {
                EXPECT_EQ (overlay().getTitle(), "Save the Current Library?");
            }
            // Maps each scripted answer to the overlay button that gives it.
            press (c.answers[i] == yes  ? overlay().getOkButton()
                   : c.answers[i] == no ? overlay().getNoButton()
                                        : overlay().getCancelButton());
        }
        // Every chain in the table ends with the overlay gone.
        EXPECT_FALSE (asking());
        EXPECT_EQ (recordsOf (store()), c.expected);
        EXPECT_EQ (saved.existsAsFile(), c.savedFile);
        if (c.savedFile)
        {
            juce::MemoryBlock content;
            saved.loadFileAsData (content);
            EXPECT_EQ (content, libraryImage ({ kA, kB })); // the library as it was before the import
            // The last request is the save dialog, opened after the open dialog.
            EXPECT_EQ (dialogs->requests.back().title, "Save Prophet 12 Program Library");
        }
    }
}

// YES to "Save the Current Library?" / "Save Current Library?" replaces or clears only once the
// file is written; a write that fails says why and leaves the library as it was.
TEST_F (LibraryPage, AFailedSaveKeepsTheLibraryAndSaysWhy)
{
    // A plain file named plain: no path below it can be created, so writing lib.p12l there fails.
    const auto blocker = writeFile ("plain", juce::MemoryBlock ("x", 1));
    const auto unwritable = blocker.getChildFile ("lib.p12l");
    // Both ways to a save question are tried: the NO answer in the import chain, and CLEAR ALL.
    for (const bool clearing : { false, true })
    {
        SCOPED_TRACE (clearing ? "clear" : "replace");
        fill ({ kA, kB });
        if (clearing)
        {
            dialogs->answers = { unwritable };
            press (page->getClearAllButton());
            EXPECT_EQ (overlay().getTitle(), "Save Current Library?");
            press (overlay().getOkButton());
        }
        else
        {
            dialogs->answers = { writeFile ("in.p12l", libraryImage ({ kC })), unwritable };
            page->loadMenuChosen (LibClass::kFromLibraryFile);
            press (overlay().getNoButton());
            EXPECT_EQ (overlay().getTitle(), "Save the Current Library?");
            press (overlay().getOkButton());
        }
        // Alpha and Bravo are still there: neither the replace nor the clear happened after the
        // failed write.
        EXPECT_EQ (recordsOf (store()), (std::vector<Record> { kA, kB }));
        ASSERT_NE (page->getMessageBox(), nullptr);
        EXPECT_TRUE (page->getMessageBox()->isVisible());
        EXPECT_TRUE (page->getMessageBox()->getText().startsWith ("Could not write lib.p12l: "));
        // The box goes only after its OK and some pumped messages, so the next case starts with no
        // box.
        page->getMessageBox()->getOkButton().notifyClicked();
        GuiRig::pump (20);
        EXPECT_EQ (page->getMessageBox(), nullptr);
    }

    // SAVE itself: the dialog suggests the name with its extension.
    dialogs->answers = { std::nullopt };
    // With the save dialog cancelled no write is tried, so no message box appears.
    press (page->getSaveButton());
    EXPECT_EQ (dialogs->requests.back().startingFile.getFileName(), "Untitled.p12l");
    EXPECT_EQ (page->getMessageBox(), nullptr);
}

TEST_F (LibraryPage, ImportSourcesWithoutProgramsChangeNothing)
{
    // One record filed beforehand, so an import that found programs would have asked to append.
    fill ({ kA });
    // A file in which no program is found asks nothing and says so.
    struct Case
    {
        int item;
        const char* file;
        size_t bytes;
    };
    // Zeroed files of several sizes and a library cut short, through both menu items: none yields
    // a whole program.
    for (const auto& k : { Case { LibClass::kFromLibraryFile, "short.p12l", 0 },
                           Case { LibClass::kFromLibraryFile, "empty.p12b", 5000 },
                           Case { LibClass::kFromLibraryFile, "empty.syx", 5000 },
                           Case { LibClass::kFromProgramBankFile, "empty.syx", 5000 },
                           Case { LibClass::kFromProgramBankFile, "empty.p12b", 500 } })
    {
        SCOPED_TRACE (k.file);
        // A library's header with less than a record after it.
        const auto content = k.bytes > 0 ? juce::MemoryBlock (k.bytes, true)
                                         : juce::MemoryBlock (libraryImage ({ kA }).getData(), 13 + 1023);
        // Each case's file is the only queued answer, taken by the open dialog.
        dialogs->answers = { writeFile (k.file, content) };
        page->loadMenuChosen (k.item);
        EXPECT_FALSE (asking());
        EXPECT_EQ (recordsOf (store()), std::vector<Record> { kA });
        ASSERT_NE (page->getMessageBox(), nullptr);
        // The message names the file as picked, extension included.
        EXPECT_EQ (page->getMessageBox()->getText(), "No program was found in " + juce::String (k.file) + ".");
        page->getMessageBox()->getOkButton().notifyClicked();
        GuiRig::pump (20);
    }

    // A program bank file picked through "From Library File" is read as a bank: its programs.
    juce::MemoryBlock bank;
    for (const auto& r : { kC, kD })
        bank.append (ProgramDump::programDump (r, 0, 0).getData(), 1178);
    // The content decides, not the name: the .p12l file holding dumps is read as a bank too.
    for (const char* name : { "two.p12b", "misnamed.p12l" })
    {
        SCOPED_TRACE (name);
        store().clear();
        dialogs->answers = { writeFile (name, bank) };
        page->loadMenuChosen (LibClass::kFromLibraryFile);
        EXPECT_EQ (recordsOf (store()), (std::vector<Record> { kC, kD }));
    }
    // Refilled so the cancelled case below has a library to leave unchanged.
    fill ({ kA });

    // A cancelled dialog changes nothing.
    page->loadMenuChosen (LibClass::kFromLibraryFile);
    // No answer is queued, so the open dialog was cancelled: no question, nothing pending.
    EXPECT_FALSE (asking());
    EXPECT_EQ (store().getNumPending(), 0);
}

// "From Library File" takes a library by its header: any other file (a single program file among
// them) is refused with a message, into an empty library as into a full one, and nothing is filed,
// asked or played.
TEST_F (LibraryPage, FromLibraryFileRefusesWhatIsNotALibrary)
{
    juce::MemoryBlock noHeader ("Mopho  Libr  ", 13); // one blank where ">" belongs
    noHeader.append (kC.data(), kC.size());
    noHeader.append (kD.data(), kD.size());
    struct Case
    {
        const char* file;
        juce::MemoryBlock content;
    };
    // A single edit buffer dump, zeroed text and a library missing its exact head: each must be
    // refused rather than read as records.
    const Case cases[] = {
        { "one.p12p", SysExFixture::editBufferDump (kC) },
        { "notes.txt", juce::MemoryBlock (3000, true) },
        { "headless.p12l", noHeader },
    };
    // Tried into an empty library, where an import asks nothing, and into a full one, where it
    // would ask to append.
    for (const bool empty : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.file) + (empty ? " into an empty library" : ""));
            if (empty)
                store().clear();
            else
                fill ({ kA });
            const auto before = recordsOf (store());
            // Kept to show afterwards that the refused file played nothing.
            const auto current = rig.controller().getCurrentProgram();
            dialogs->answers = { writeFile (c.file, c.content) };
            page->loadMenuChosen (LibClass::kFromLibraryFile);

            EXPECT_FALSE (asking());
            EXPECT_EQ (recordsOf (store()), before);
            // Nothing is staged for a later question either.
            EXPECT_EQ (store().getNumPending(), 0);
            EXPECT_EQ (rig.controller().getCurrentProgram(), current);
            ASSERT_NE (page->getMessageBox(), nullptr);
            EXPECT_EQ (page->getMessageBox()->getText(),
                       juce::String (c.file) + " is not a library file: nothing was loaded.");
            page->getMessageBox()->getOkButton().notifyClicked();
            GuiRig::pump (20);
        }
    }
}

TEST_F (LibraryPage, ImportsFromInstrumentBanksAndPresetBank)
{
    // Walks the load menu's items, skipping separators, to check their IDs and their order.
    const auto menu = page->buildLoadMenu();
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            ids.push_back (it.getItem().itemID);
    EXPECT_EQ (ids, (std::vector<int> { 200, 300, 100, 101, 102, 103, 104, 105, 106, 107, 777 }));

    page->loadMenuChosen (LibClass::kFromBank + 5); // "Factory Bank 2"
    EXPECT_FALSE (asking());
    ASSERT_GT (store().getNumRecords(), 0);
    // The bank import into an empty library asks nothing, and its first record is slot 0 of that
    // bank as the controller holds it.
    EXPECT_EQ (store().getRecord (0), rig.controller().getSlot (5, 0));

    // Ten equal presets and the rest: equal presets are staged once.
    for (int slot = 0; slot < 10; ++slot)
        rig.controller().putSlot (MidiCntrState::kProgramBank, slot, kD);
    // Emptied so the preset bank import meets no question.
    page->getStore().clear();
    page->loadMenuChosen (LibClass::kFromPresetBank);
    // 99 slots with slots 0 to 9 equal give at most 99 − 9 = 90 records; other equal slots can
    // lower the count further, hence the bound.
    EXPECT_LE (store().getNumRecords(), 90);
    // The shared record is filed once, at the place of its first slot.
    EXPECT_EQ (store().getRecord (0), kD);
}

// ---- LIBRARY page: commands -----------------------------------------------------------------------

TEST_F (LibraryPage, AddCurrentOfProgramAlreadyInLibraryOnlyTellsSo)
{
    // The padded name is what the record holds; the question's title shows it trimmed to Echo.
    const auto current = program ("Echo    ", 4, 0x21);
    rig.controller().setCurrentProgram (current);
    // The current program already sits in row 1, so AddCurrent finds it before asking for a name.
    fill ({ kA, current });

    press (page->getAddCurrentButton());
    ASSERT_TRUE (asking());
    EXPECT_EQ (overlay().getTitle(), "Echo Program already exists in the library.");
    // Only the NO button shows, captioned OK: the message can only be dismissed.
    EXPECT_FALSE (overlay().getOkButton().isVisible());
    EXPECT_FALSE (overlay().getCancelButton().isVisible());
    ASSERT_TRUE (overlay().getNoButton().isVisible());
    EXPECT_EQ (overlay().getNoButton().getCaption(), "OK");
    press (overlay().getNoButton());
    EXPECT_FALSE (asking());
    // Dismissing it adds nothing.
    EXPECT_EQ (store().getNumRecords(), 2);
}

TEST_F (LibraryPage, AddCurrentFilesTheNamedCopyAndMakesItCurrent)
{
    const auto current = program ("Foxtrot", 4, 0x22);
    rig.controller().setCurrentProgram (current);
    fill ({ kA });
    rig.settle();
    rig.standIn.clearReceivedMessages();

    press (page->getAddCurrentButton());
    ASSERT_TRUE (asking());
    EXPECT_EQ (overlay().getTitle(), "Program name:");
    // The name field starts from the current program's name and the category box from its category
    // byte, 4.
    EXPECT_EQ (overlay().getText(), "Foxtrot");
    EXPECT_TRUE (overlay().isCategoryBoxShown());
    EXPECT_EQ (overlay().getCategory(), 4);
    // An empty name files the copy as Untitled, as the expected record below shows.
    overlay().setText ({});
    // Category menu IDs are the category plus one: item 10 sets category byte 9.
    overlay().categoryMenuChosen (9 + 1); // "Bright Bass"
    // The program moves on (a knob, the instrument) before OK: what was pressed on is filed.
    rig.processor->getParameters()[8]->setValue (0.0f);
    ASSERT_NE (rig.controller().getCurrentProgram(), current);
    // OK files the copy taken when AddCurrent was pressed, not the program changed since.
    press (overlay().getOkButton());

    ASSERT_EQ (store().getNumRecords(), 2);
    // Expected is the program as it was at the press, renamed Untitled and recategorised 9.
    auto expected = current;
    ProgramDump::writeName (expected.data(), "Untitled");
    expected[ProgramDump::kCategoryOffset] = 9;
    EXPECT_EQ (store().getRecord (1), expected);
    EXPECT_EQ (store().getSelectedRow(), 1);
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), expected);
    EXPECT_EQ (rig.controller().getCurrentProgram(), expected);
}

// Named and categorised in the question, the copy can equal a record already filed: nothing is
// added, selected or played, and the user is told.
TEST_F (LibraryPage, AddCurrentOfACopyAlreadyFiledLoadsNothing)
{
    const auto current = program ("Golf", 4, 0x23);
    // Category 9 and then the name Hotel give exactly the record AddCurrent builds from the
    // answers below.
    auto recategorised = current;
    recategorised[ProgramDump::kCategoryOffset] = 9;
    const auto filed = LibraryStore::namedRecord ("Hotel", recategorised.data(), recategorised.size());
    rig.controller().setCurrentProgram (current);
    fill ({ filed, kA }); // the last row is another program
    rig.settle();
    rig.standIn.clearReceivedMessages();

    press (page->getAddCurrentButton());
    ASSERT_EQ (overlay().getTitle(), "Program name:");
    overlay().setText ("Hotel");
    // Category 9 with the name Hotel: the copy equals the filed record.
    overlay().categoryMenuChosen (9 + 1);
    press (overlay().getOkButton());

    EXPECT_EQ (recordsOf (store()), (std::vector<Record> { filed, kA }));
    // Nothing is selected after the refused add.
    EXPECT_EQ (store().getSelectedRow(), -1);
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram(), current);
    // No edit buffer message went out.
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 0);
    ASSERT_TRUE (asking());
    // The refusal is told in the overlay, as for a current program already filed.
    EXPECT_EQ (overlay().getTitle(), "Hotel Program already exists in the library.");
}

// A press on no row (below the last one, also the first press of a double click there) selects and
// plays nothing; a press on a row still does.
TEST_F (LibraryPage, APressBelowTheLastRowLoadsNothing)
{
    const auto current = program ("India", 2, 0x24);
    rig.controller().setCurrentProgram (current);
    fill ({ kA, kB, kC });
    // Category button 3 filters the list to Alpha and Charlie, so two rows remain.
    Mouse (page->getCategoryPanel().getButton (3)).click (10.0f, 5.0f); // Alpha and Charlie
    GuiRig::pump();
    ASSERT_EQ (store().getRowCount(), 2);
    rig.settle();
    rig.standIn.clearReceivedMessages();

    auto& list = page->getList();
    struct Case
    {
        const char* what;
        float y;
    };
    // Two rows end at y 68, so y 70 is two pixels under the last one; y 500 is near the list's
    // foot.
    for (const auto& c : { Case { "just below the last row", 2 * 34 + 2.0f }, Case { "at the foot", 500.0f } })
    {
        SCOPED_TRACE (c.what);
        Mouse mouse (list);
        mouse.click (100.0f, c.y);
        mouse.press (100.0f, c.y); // the second press of a double click, then the double click
        mouse.doubleClick (100.0f, c.y);
        mouse.release (100.0f, c.y);
        // Neither the clicks nor the double click selected anything.
        EXPECT_EQ (store().getSelectedRow(), -1);
    }
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram(), current);
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 0);

    // Row 1 under category 3 is Charlie, and a press there plays it.
    clickRow (1);
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram(), kC);
}

TEST_F (LibraryPage, SelectingRowsSendsTheRecordAsEditBufferEveryTime)
{
    fill ({ kA, kB, kC });
    rig.settle();
    rig.standIn.clearReceivedMessages();

    // Row 1 is Bravo: the click sends it as the edit buffer, makes it current and writes it into
    // the current program bank slot.
    clickRow (1);
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), kB);
    EXPECT_EQ (rig.controller().getCurrentProgram(), kB);
    // When the controller reports -1 for no current slot, slot 0 is the one checked.
    const int slot = juce::jmax (0, rig.controller().getCurrentSlot());
    EXPECT_EQ (rig.controller().getSlot (MidiCntrState::kProgramBank, slot), kB);

    clickRow (1);
    clickRow (2);
    rig.settle();
    // Three sends: row 1 clicked twice and row 2 once, so a click on the selected row sends again.
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 3);
    EXPECT_EQ (rig.standIn.getEditBuffer(), kC);
    EXPECT_TRUE (page->getRenameButton().isVisible());
    EXPECT_TRUE (page->getDeleteButton().isVisible());

    // A rebuild leaves nothing selected and sends nothing.
    page->categoryChosen (CatContainer::kListAll);
    rig.settle();
    // Choosing LIST ALL rebuilt the rows without a send: the count is still three, and RENAME
    // hides with the selection gone.
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 3);
    EXPECT_FALSE (page->getRenameButton().isVisible());
}

TEST_F (LibraryPage, RenameRefiltersToTheFilterCategory)
{
    // Zero has category 0, the filter category at start; filter mode 0 shows all three rows.
    fill ({ kA, kB, program ("Zero", 0, 0x15) });
    ASSERT_EQ (store().getFilterMode(), 0);
    // Alpha is selected for RENAME.
    clickRow (0);

    // An empty text changes nothing: no rename, no re-filtering.
    press (page->getRenameButton());
    EXPECT_EQ (overlay().getTitle(), "Rename Alpha               :");
    // The question offers Alpha's category, 3.
    EXPECT_EQ (overlay().getCategory(), 3);
    overlay().setText ({});
    press (overlay().getOkButton());
    EXPECT_EQ (store().getRecord (0), kA);
    EXPECT_EQ (store().getFilterMode(), 0);
    EXPECT_EQ (store().getRowCount(), 3);

    // Reselected before the second RENAME.
    clickRow (0);
    press (page->getRenameButton());
    overlay().setText ("Renamed");
    // Item 6 sets category 5.
    overlay().categoryMenuChosen (6);
    press (overlay().getOkButton());

    // Read in the slot name form, which is compared without padding.
    EXPECT_EQ (ProgramDump::readName (store().getRecord (0).data(), ProgramDump::NameVariant::slot), "Renamed");
    EXPECT_EQ (store().getRecord (0)[ProgramDump::kCategoryOffset], 5);
    // The list shows the filter category (0 at start), as if its button had been pressed.
    EXPECT_EQ (store().getFilterMode(), 1);
    // Only Zero, record 2, has category 0; Alpha, now in category 5, drops out of view.
    EXPECT_EQ (store().getRows(), std::vector<int> { 2 });
    EXPECT_EQ (page->getFilterLabel().getText(), "- Not Assigned -");
}

TEST_F (LibraryPage, DeleteAndClearAll)
{
    fill ({ kA, kB });
    // Row 0 is Alpha.
    clickRow (0);
    press (page->getDeleteButton());
    EXPECT_EQ (overlay().getTitle(), "Delete Alpha                ?");
    // DELETE asks YES or CANCEL only.
    EXPECT_FALSE (overlay().getNoButton().isVisible());
    press (overlay().getCancelButton());
    EXPECT_EQ (store().getNumRecords(), 2);

    press (page->getDeleteButton());
    // Pressed again with the selection still on Alpha: YES removes it.
    press (overlay().getOkButton());
    EXPECT_EQ (recordsOf (store()), std::vector<Record> { kB });

    // CLEAR ALL: YES saves first and clears only once saved; NO clears.
    const auto saved = rig.scratch.folder.getChildFile ("before-clear.p12l");
    // One record left; the first YES meets an empty answer queue, so the save dialog is cancelled
    // and nothing is cleared.
    press (page->getClearAllButton());
    EXPECT_EQ (overlay().getTitle(), "Save Current Library?");
    press (overlay().getOkButton()); // the save dialog is cancelled
    EXPECT_EQ (store().getNumRecords(), 1);
    // Now the save dialog gets a file: the library is written there, and only then cleared.
    dialogs->answers = { saved };
    press (page->getClearAllButton());
    press (overlay().getOkButton());
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (store().getNumRecords(), 0);
    // With the library empty, SAVE and CLEAR ALL hide.
    EXPECT_FALSE (page->getSaveButton().isVisible());
    EXPECT_FALSE (page->getClearAllButton().isVisible());
}

// Another instance's changes arrive while the user answers RENAME or DELETE: the rebuilt list has
// no selection any more, and the answer still reaches the record it was asked about.
TEST_F (LibraryPage, AnAnswerOutlivesAMergeThatRebuildsTheList)
{
    // Gamma, category 9, shadows the file-wide Charlie within this test.
    const auto kC = program ("Gamma", 9, 7);
    fill ({ kA, kB });
    // Applies another instance's change, Gamma added and nothing removed; the assertion checks
    // that the merge dropped the selection the question was asked from.
    auto mergeArrives = [&] {
        std::vector<uint8_t> added (kC.begin(), kC.end());
        store().applyChanges (added, {});
        ASSERT_FALSE (store().hasValidSelection());
    };

    // Row 1 is Bravo; its DELETE question is still open when the merge arrives.
    clickRow (1);
    press (page->getDeleteButton());
    mergeArrives();
    press (overlay().getOkButton());
    // Bravo was removed though no row was selected at OK, and Gamma stayed.
    EXPECT_EQ (recordsOf (store()), (std::vector<Record> { kA, kC }));

    // Row 0 is Alpha, asked to be renamed while Gamma's removal arrives.
    clickRow (0);
    press (page->getRenameButton());
    std::vector<uint8_t> none;
    store().applyChanges (none, std::vector<uint8_t> (kC.begin(), kC.end())); // another instance deleted Gamma
    overlay().setText ("Renamed");
    press (overlay().getOkButton());
    // Gamma's removal and the rename of Alpha both took effect.
    ASSERT_EQ (store().getNumRecords(), 1);
    EXPECT_EQ (ProgramDump::readName (store().getRecord (0).data(), ProgramDump::NameVariant::slot), "Renamed");
}

TEST_F (LibraryPage, CategoryCountsFollowEveryRebuild)
{
    auto& panel = page->getCategoryPanel();
    // With no records the size reads 0, and button 0 shows dashes for its caption.
    EXPECT_EQ (panel.getCountLabel (CatContainer::kListAll).getText(), "Size: 0");
    EXPECT_EQ (panel.getButton (0).getCaption(), "-----");
    EXPECT_EQ (panel.getButton (3).getCaption(), "STRINGS");
    EXPECT_EQ (panel.getButton (CatContainer::kListAll).getCaption(), "LIST ALL");

    fill ({ kA, kB, kC });
    // Alpha and Charlie in 3 give 2, Bravo in 5 gives 1, and the empty category 7 shows no count
    // rather than 0.
    EXPECT_EQ (panel.getCountLabel (3).getText(), "2");
    EXPECT_EQ (panel.getCountLabel (5).getText(), "1");
    EXPECT_EQ (panel.getCountLabel (7).getText(), "");

    // The button released over the category filters the list; counts stay over the whole library.
    Mouse (panel.getButton (5)).click (10.0f, 5.0f);
    GuiRig::pump();
    // The filter label shows category 5's name.
    EXPECT_EQ (page->getFilterLabel().getText(), "Bright Lead");
    // Only Bravo, record 1, is in category 5.
    EXPECT_EQ (store().getRows(), std::vector<int> { 1 });
    EXPECT_EQ (panel.getCountLabel (3).getText(), "2");

    clickRow (0);
    press (page->getDeleteButton());
    press (overlay().getOkButton());
    // Bravo deleted: category 5 is empty and the whole library holds 2.
    EXPECT_EQ (panel.getCountLabel (5).getText(), "");
    EXPECT_EQ (panel.getCountLabel (CatContainer::kListAll).getText(), "Size: 2");
    EXPECT_EQ (store().getRowCount(), 0);
    // A category without records hides SAVE and CLEAR ALL although the library is not empty.
    EXPECT_FALSE (page->getSaveButton().isVisible());
    EXPECT_FALSE (page->getClearAllButton().isVisible());

    // LIST ALL empties the filter label and shows both records again.
    Mouse (panel.getButton (CatContainer::kListAll)).click (10.0f, 5.0f);
    GuiRig::pump();
    EXPECT_EQ (page->getFilterLabel().getText(), "");
    EXPECT_EQ (store().getRowCount(), 2);
    EXPECT_TRUE (page->getSaveButton().isVisible());
}

// ---- Search, SysEx files in and out --------------------------------------------------------------

TEST_F (LibraryPage, SearchFiltersAsTheUserTypes)
{
    auto& field = page->getSearchField();
    auto& panel = page->getCategoryPanel();
    // Sends one key to the field and pumps, so the store has re-filtered before the next check.
    const auto type = [&] (juce::KeyPress key) {
        field.keyPressed (key);
        GuiRig::pump (20); // the field tells its listeners asynchronously
    };
    const auto typeText = [&] (const char* text) {
        for (const char* c = text; *c != 0; ++c)
            type (juce::KeyPress (*c, {}, (juce::juce_wchar) *c));
    };

    // In the free space above the category panel, clear of every other control.
    EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (400, 58, 300, 26));
    // Every visible child but the field is checked against the field's bounds, and the name of any
    // one that overlaps is printed.
    for (auto* other : page->getChildren())
    {
        if (other != &field && other->isVisible())
        {
            EXPECT_FALSE (other->getBounds().intersects (field.getBounds())) << other->getName();
        }
    }

    // Hannah is a fifth record, category 5, so the search finds names across categories.
    fill ({ kA, kB, kC, kD, program ("Hannah", 5, 0x15) });
    // HA matches Alpha, Charlie and Hannah, records 0, 2 and 4, whatever the case of the letters,
    // and not Bravo or Delta.
    typeText ("HA");
    EXPECT_EQ (store().getRows(), (std::vector<int> { 0, 2, 4 }));
    // Counts follow the search: two found in 3, one in 5, none in 7.
    EXPECT_EQ (panel.getCountLabel (3).getText(), "2");
    EXPECT_EQ (panel.getCountLabel (5).getText(), "1");
    EXPECT_EQ (panel.getCountLabel (7).getText(), "");

    // With a search typed the label reads Found rather than Size.
    EXPECT_EQ (panel.getCountLabel (CatContainer::kListAll).getText(), "Found: 3");

    // With a category chosen, the search narrows it; the category counts stay over every category
    // and the size says how many of those found the list shows.
    Mouse (panel.getButton (3)).click (10.0f, 5.0f);
    GuiRig::pump();
    // Category 3 narrows the three found to Alpha and Charlie; the label gives both numbers.
    EXPECT_EQ (store().getRows(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ (panel.getCountLabel (CatContainer::kListAll).getText(), "Found: 2 of 3");
    // Only Charlie matches HAr anywhere, so found and shown are both 1 and the label gives one
    // number.
    typeText ("r");
    EXPECT_EQ (store().getRows(), std::vector<int> { 2 });
    EXPECT_EQ (panel.getCountLabel (CatContainer::kListAll).getText(), "Found: 1");
    // The longest such text fits its label in the font it is drawn with.
    EXPECT_LE (juce::Font ("Arial", 12.0f, juce::Font::plain).getStringWidthFloat ("Found: 888 of 888"),
               (float) panel.getCountLabel (CatContainer::kListAll).getWidth());

    // Return plays the first match.
    rig.settle();
    // Return on the field plays the first row shown, Charlie, and selects it.
    type (juce::KeyPress (juce::KeyPress::returnKey));
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram(), kC);
    EXPECT_EQ (rig.standIn.getEditBuffer(), kC);
    EXPECT_TRUE (page->getRenameButton().isVisible());

    // A search that leaves nothing hides what needs rows; Escape empties it.
    typeText ("zz");
    // zz matches nothing, so no rows are left.
    EXPECT_EQ (store().getRowCount(), 0);
    EXPECT_FALSE (page->getSaveButton().isVisible());
    EXPECT_FALSE (page->getExportButton().isVisible());
    type (juce::KeyPress (juce::KeyPress::escapeKey));
    // Escape empties the field; the rows come back under category 3, and the label goes back to
    // the library size.
    EXPECT_EQ (field.getText(), "");
    EXPECT_EQ (store().getRows(), (std::vector<int> { 0, 2 })); // category 3 still chosen
    EXPECT_EQ (panel.getCountLabel (CatContainer::kListAll).getText(), "Size: 5");
}

TEST_F (LibraryPage, SysExFileIntoTheLibrarySaysWhatCameIn)
{
    using Fixture = SysExFixture::Record;
    // The tests expect mixedFile to yield these three records, in this order, with these
    // categories.
    const auto night = Fixture (SysExFixture::record ("Night Drive", 3, 11));
    const auto glass = Fixture (SysExFixture::record ("Glass Pad", 7, 200));
    const auto last = Fixture (SysExFixture::record ("Last Whole", 0, 5));

    // Into an empty library: every whole dump, in order, with its category; nothing asked.
    dialogs->answers = { writeFile ("download.syx", SysExFixture::mixedFile()) };
    page->loadMenuChosen (LibClass::kFromLibraryFile);
    EXPECT_EQ (dialogs->requests.back().patterns, "*.p12l;*.p12b;*.syx");
    EXPECT_FALSE (asking());
    EXPECT_EQ (recordsOf (store()), (std::vector<Record> { night, glass, last }));
    // Glass Pad's category 7 is counted.
    EXPECT_EQ (page->getCategoryPanel().getCountLabel (7).getText(), "1");
    ASSERT_NE (page->getMessageBox(), nullptr);
    // The message counts what was added and the duplicates.
    EXPECT_EQ (page->getMessageBox()->getText(), "Added 3 programs from download.syx; none was a duplicate.");

    // Appended again: the library refuses what it holds. Replacing counts the file's own repeats.
    juce::MemoryBlock again;
    // Night twice and then Alpha: one repeat within the file, and Night already in the library.
    for (const auto& r : { night, night, kA })
        SysExFixture::appendBlock (again, SysExFixture::editBufferDump (r));
    struct Case
    {
        const char* file;
        juce::MemoryBlock content;
        std::vector<const char*> answers; // pressed on the overlay in order
        std::vector<Record> expected;
        const char* message;
    };
    // Cases run in order on the same library: the whole file again adds nothing; again.syx
    // appended adds only Alpha; replacing with NO, NO keeps Night once and Alpha, counting only
    // the file's own repeat.
    const Case cases[] = {
        { "download.syx",
          SysExFixture::mixedFile(),
          { "YES" },
          { night, glass, last },
          "Added 0 programs from download.syx; 3 were duplicates." },
        { "again.syx",
          again,
          { "YES" },
          { night, glass, last, kA },
          "Added 1 program from again.syx; 2 were duplicates." },
        { "again.syx", again, { "NO", "NO" }, { night, kA }, "Added 2 programs from again.syx; 1 was a duplicate." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        dialogs->answers = { writeFile (c.file, c.content) };
        page->loadMenuChosen (LibClass::kFromLibraryFile);
        // Taken as a String so == compares text; two const char* would compare pointers.
        for (const juce::String answer : c.answers)
        {
            ASSERT_TRUE (asking());
            press (answer == "YES" ? overlay().getOkButton() : overlay().getNoButton());
        }
        EXPECT_EQ (recordsOf (store()), c.expected);
        ASSERT_NE (page->getMessageBox(), nullptr);
        EXPECT_EQ (page->getMessageBox()->getText(), c.message);
    }

    // Through "From Program Bank File" the dumps are a bank's programs, staged as from a bank file.
    dialogs->answers = { writeFile ("download.syx", SysExFixture::mixedFile()) };
    // The bank path asks to append, and its dialog offers only bank and SysEx patterns.
    page->loadMenuChosen (LibClass::kFromProgramBankFile);
    EXPECT_EQ (dialogs->requests.back().patterns, "*.p12b;*.syx");
    ASSERT_TRUE (asking());
    press (overlay().getOkButton());
    // Appending keeps Night and Alpha and adds all three dumps, Night again among them: this path
    // does not drop records the library holds.
    EXPECT_EQ (recordsOf (store()), (std::vector<Record> { night, kA, night, glass, last }));
}

TEST_F (LibraryPage, ExportWritesTheShownProgramsForUserBank1)
{
    // Hidden while the library is empty.
    EXPECT_FALSE (page->getExportButton().isVisible());
    fill ({ kA, kB, kC, kD });
    EXPECT_TRUE (page->getExportButton().isVisible());
    // Right-aligned: 1000 − 120 = 880.
    EXPECT_EQ (page->getExportButton().getBounds(), juce::Rectangle<int> (kPageWidth - 120, 130, 100, 34));

    // Category 3 shows Alpha and Charlie; only shown programs are exported.
    Mouse (page->getCategoryPanel().getButton (3)).click (10.0f, 5.0f);
    GuiRig::pump();
    // The answer has no extension; the file is written as strings.syx.
    dialogs->answers = { rig.scratch.folder.getChildFile ("strings") };
    press (page->getExportButton());
    ASSERT_EQ (dialogs->requests.size(), 1u);
    const auto& request = dialogs->requests.back();
    EXPECT_TRUE (request.save);
    EXPECT_EQ (request.title, "Export 2 Programs as SysEx to User Bank 1 P 1 .. User Bank 1 P 2");
    EXPECT_EQ (request.patterns, "*.syx");
    // The suggested name follows the chosen category, whose button reads STRINGS.
    EXPECT_EQ (request.startingFile.getFileName(), "Strings.syx");

    // One program dump per record, addressed to U1 P 1 and U1 P 2, as any SysEx tool sends it.
    juce::MemoryBlock written;
    ASSERT_TRUE (rig.scratch.folder.getChildFile ("strings.syx").loadFileAsData (written));
    // Two dumps of 1178 bytes each, one per shown record.
    ASSERT_EQ (written.getSize(), 2u * 1178u);
    const auto* bytes = static_cast<const uint8_t*> (written.getData());
    for (int i = 0; i < 2; ++i)
    {
        // Byte 4 is the user bank from zero and byte 5 the program within it, so the dumps go to
        // bank 0, programs 0 and 1.
        const auto* dump = bytes + i * 1178;
        EXPECT_EQ (std::vector<uint8_t> (dump, dump + 6),
                   (std::vector<uint8_t> { 0xF0, 0x01, 0x2A, 0x02, 0, (uint8_t) i }));
        // The last byte of each dump, 1177, is 0xF7, which ends a SysEx message.
        EXPECT_EQ (dump[1177], 0xF7);
        // Each dump parses back to its record: Alpha, then Charlie.
        EXPECT_EQ (ProgramDump::parseBlock (dump, 1178), i == 0 ? kA : kC);
    }

    // Past 99 the dumps go on into the next user banks, and never past User Bank 4.
    std::vector<Record> many;
    // 400 records, more than the 396 that four banks of 99 hold.
    for (int i = 0; i < 400; ++i)
        many.push_back (program ("Many " + juce::String (i), 1, (uint8_t) i));
    fill (many);
    // 396 = 4 × 99 fit; the title says the first 396 of 400 are written.
    EXPECT_EQ (page->exportTitle(),
               "Export the First 396 of 400 Programs as SysEx to User Bank 1 P 1 .. User Bank 4 P 99");
    const auto image = page->exportImage();
    ASSERT_EQ (image.getSize(), 396u * 1178u);
    // Record 395 is the last written: 395 = 3 × 99 + 98, so its bank byte is 3 (User Bank 4) and
    // its program byte 98 (P 99).
    EXPECT_EQ (static_cast<const uint8_t*> (image.getData())[395 * 1178 + 4], 3);
    EXPECT_EQ (static_cast<const uint8_t*> (image.getData())[395 * 1178 + 5], 98);
    fill ({ kB });
    // One program: singular, with one target only.
    EXPECT_EQ (page->exportTitle(), "Export 1 Program as SysEx to User Bank 1 P 1");

    // A write that fails says so.
    ASSERT_TRUE (rig.scratch.folder.getChildFile ("plain").replaceWithText ("a file, not a folder"));
    // plain is a file, so out below it cannot be created.
    dialogs->answers = { rig.scratch.folder.getChildFile ("plain").getChildFile ("out") };
    press (page->getExportButton());
    ASSERT_NE (page->getMessageBox(), nullptr);
    // .syx is added to the name before writing, and the message shows it.
    EXPECT_TRUE (page->getMessageBox()->getText().startsWith ("Could not write out.syx: "));
}

namespace
{
// A button and the status text expected while the pointer is over it.
struct HoverCase
{
    LibBut& button;
    juce::String text;
};

// The pointer entering and leaving each button: its hover text shows, then the label empties.
void checkHoverTexts (const std::vector<HoverCase>& cases, SimpleLabel& status)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button.getCaption());
        // Builds an event with the button as both event and original component, and calls
        // mouseEnter and mouseExit directly, without moving a real pointer.
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &c.button, &c.button, juce::Time(), {}, juce::Time(), 0, false);
        c.button.mouseEnter (event);
        // The text shows on entering; leaving empties the label, also for DONE, whose text is
        // empty.
        EXPECT_EQ (status.getText(), c.text);
        c.button.mouseExit (event);
        EXPECT_EQ (status.getText(), "");
    }
}
} // namespace

TEST_F (LibraryPage, HoverTextsGoToTheStatusLabel)
{
    checkHoverTexts (
        { { page->getLoadButton(), "Load Library or Bank Files" },
          { page->getSaveButton(), "Save Library File" },
          { page->getClearAllButton(), "Remove all items from Library" },
          { page->getRenameButton(), "Rename selected program in the Library" },
          { page->getDeleteButton(), "Delete selected program from the Library" },
          { page->getAddCurrentButton(), "Add the current program to the Library" },
          { page->getExportButton(), juce::String (juce::CharPointer_UTF8 (
                                         "Export as SysEx\xe2\x80\xa6 the programs shown, for User Bank 1 on")) },
          { page->getDoneButton(), "" } },
        page->getStatusLabel());
}

TEST_F (LibraryPage, DestroyingThePageWritesTheDefaultLibraryEmptiedToo)
{
    // The path is taken while the page still exists.
    const auto file = page->getDefaultLibraryFile();
    fill ({ kA, kB });
    // Destroying the page writes its library to the default file: exactly the head, both records
    // and the tail.
    page.reset();
    juce::MemoryBlock content;
    ASSERT_TRUE (file.loadFileAsData (content));
    EXPECT_EQ (content, libraryImage ({ kA, kB }));

    // A new page reading the default file gets both records back.
    page = std::make_unique<LibClass> (*rig.processor, dialogs);
    page->readDefaultLibrary();
    EXPECT_EQ (recordsOf (store()), (std::vector<Record> { kA, kB }));
    // Emptied (CLEAR ALL, answered NO to saving): the records do not come back at the next opening.
    store().clear();
    page.reset();
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // An empty library is written as head and tail alone, so the file holds no old records.
    EXPECT_EQ (after, libraryImage ({}));
    page = std::make_unique<LibClass> (*rig.processor, dialogs);
    page->readDefaultLibrary();
    EXPECT_EQ (store().getNumRecords(), 0);
}

// What is filed reaches the default file soon, with the page still open: a crash loses nothing.
TEST_F (LibraryPage, EveryChangeReachesTheDefaultFileSoon)
{
    const auto file = page->getDefaultLibraryFile();
    // Reads the default file and takes out its records as one byte run.
    auto onDisk = [&] { return LibraryKeeper::recordsOfImage (FileMan::readFile (file)); };
    // Joins records into one byte run in order, the form recordsOfImage gives.
    auto bytes = [] (const std::vector<Record>& records) {
        LibraryKeeper::Bytes all;
        for (const auto& r : records)
            all.insert (all.end(), r.begin(), r.end());
        return all;
    };

    fill ({ kA, kB });
    // pumpUntil gives the page's timed write its chance; the page stays open throughout.
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return onDisk() == bytes ({ kA, kB }); }));
    clickRow (0);
    press (page->getDeleteButton());
    press (overlay().getOkButton());
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return onDisk() == bytes ({ kB }); }));

    // A second instance on the same file: each keeps what the other filed, and the removal in one
    // reaches the other.
    OstrelAudioProcessor second (MidiCntrState::Environment { rig.devices, rig.scratch.folder });
    // A page on a second processor, built on the rig's devices and scratch folder, so it reads the
    // same default file.
    LibClass other (second, dialogs);
    other.setSize (kPageWidth, kPageHeight);
    // It reads Bravo, the one record left by the delete.
    other.readDefaultLibrary();
    EXPECT_EQ (recordsOf (other.getStore()), std::vector<Record> { kB });
    other.getStore().addProgram ("Charlie", kC.data(), kC.size());
    // Taken back from the store as filed, row 1 after Bravo, so the checks compare the record in
    // its stored form.
    const auto charlie = other.getStore().getRecord (1);
    store().addProgram ("Delta", kD.data(), kD.size());
    const auto delta = store().getRecord (1);
    // Each page picks up the other's addition: three records in both.
    EXPECT_TRUE (GuiRig::pumpUntil (
        [&] { return recordsOf (store()).size() == 3 && recordsOf (other.getStore()).size() == 3; }));
    for (const auto* s : { &store(), &other.getStore() })
    {
        EXPECT_TRUE (s->contains (charlie));
        EXPECT_TRUE (s->contains (delta));
    }
    // Row 0 of the other page is Bravo.
    other.getStore().selectRow (0);
    other.getStore().removeSelected(); // kB
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return ! store().contains (kB); }));
    // The file ends with the two added records: 2 × 1024 bytes.
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return onDisk().size() == 2 * 1024; }));
}

// The default file cannot be written: the library stays in memory and the user is told why.
TEST_F (LibraryPage, AFailedDefaultWriteIsReported)
{
    ASSERT_TRUE (page->getDefaultLibraryFile().createDirectory()); // a folder where the file belongs
    fill ({ kA });
    // The write happens later, so the test pumps until the box appears.
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return page->getMessageBox() != nullptr; }));
    EXPECT_TRUE (page->getMessageBox()->getText().startsWith ("Could not write p12Lib.p12l: "))
        << page->getMessageBox()->getText();
    // The failed write keeps the record in memory.
    EXPECT_EQ (recordsOf (store()), std::vector<Record> { kA });
}

// ---- The program list ------------------------------------------------------------------------------

// Only a double click on a row acts (as DONE): not on the scroll track, nor below the last row.
TEST_F (LibraryPage, OnlyADoubleClickOnARowActs)
{
    // Counts clicks DONE reports; a double click on a row is to report as one.
    struct DoneSpy : LibButListener
    {
        void libButClicked (LibBut*, int) override { ++clicks; }
        void libButEntered (LibBut*, int) override {}
        void libButLeft (LibBut*, int) override {}
        int clicks = 0;
    } done;
    page->getDoneButton().addListener (&done);

    std::vector<Record> many;
    for (int i = 0; i < 20; ++i)
        many.push_back (program ("P" + juce::String (i), 1, (uint8_t) (0x40 + i)));
    struct Case
    {
        int records;
        float x, y;
        int clicks;
    };
    // Twenty records need a scroll bar, so x 315 hits its track; two records end at y 68, so row
    // 5's y 185 is below them; y 49 is on row 1.
    for (const auto& k : { Case { 20, 315.0f, 400.0f, 0 },        // scroll track
                           Case { 2, 100.0f, 5 * 34 + 15.0f, 0 }, // below the last row
                           Case { 2, 100.0f, 34 + 15.0f, 1 } })
    {
        done.clicks = 0;
        // Fills with the case's first records only.
        fill (std::vector<Record> (many.begin(), many.begin() + k.records));
        Mouse (page->getList()).doubleClick (k.x, k.y);
        EXPECT_EQ (done.clicks, k.clicks) << k.x << ", " << k.y;
    }
    page->getDoneButton().removeListener (&done);
}

TEST_F (LibraryPage, ListScrollsOnlyWhenRowsDoNotFit)
{
    auto& list = page->getList();
    fill ({ kA, kB, kC });
    // Three rows fit: no scroll bar, and the wheel moves nothing.
    EXPECT_FALSE (list.hasScrollBar());
    Mouse (list).wheel (100.0f, 50.0f, -1.0f);
    EXPECT_EQ (list.getFirstVisibleRow(), 0);
    Mouse (list).click (300.0f, 15.0f); // right of x 272: no row, no scroll bar
    // Nothing selected.
    EXPECT_EQ (store().getSelectedRow(), -1);

    std::vector<Record> many;
    // 40 records, categories 0 to 25 repeating.
    for (int i = 0; i < 40; ++i)
        many.push_back (program ("P" + juce::String (i), i % 26, (uint8_t) i));
    fill (many);
    ASSERT_TRUE (list.hasScrollBar());
    Mouse (list).wheel (100.0f, 50.0f, -1.0f);
    // One wheel step down moves one row; two steps up stop at row 0.
    EXPECT_EQ (list.getFirstVisibleRow(), 1);
    Mouse (list).wheel (100.0f, 50.0f, 1.0f);
    Mouse (list).wheel (100.0f, 50.0f, 1.0f);
    EXPECT_EQ (list.getFirstVisibleRow(), 0);

    // The track below the thumb steps down; the thumb dragged to the bottom shows the last rows.
    Mouse (list).click (315.0f, 400.0f);
    // A click on the track below the thumb moves down one row.
    EXPECT_EQ (list.getFirstVisibleRow(), 1);
    const auto thumb = list.getThumbBounds();
    Mouse drag (list);
    drag.press (315.0f, (float) thumb.getCentreY());
    drag.drag (315.0f, 2000.0f);
    drag.release (315.0f, 2000.0f);
    // With 40 records and 15 rows in view, the thumb at the bottom shows rows 25 to 39.
    EXPECT_EQ (list.getFirstVisibleRow(), 40 - 15);

    // Names show control codes as "A".
    auto odd = kA;
    // Alpha's first two name bytes become 7 and 200; both show as A, so the name reads AApha.
    odd[ProgramDump::kNameOffset] = 7;
    odd[ProgramDump::kNameOffset + 1] = 200;
    EXPECT_TRUE (StsFile::listName (odd.data()).startsWith ("AApha"));
}

// ---- Widgets ---------------------------------------------------------------------------------------

TEST (LibraryWidgets, StButCountsOnlyReleasesInside)
{
    // Records each StBut event code and each change message.
    struct Spy : StButListener, juce::ChangeListener
    {
        void stButEvent (StBut*, int code, int) override { codes.push_back (code); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        std::vector<int> codes;
        int changes = 0;
    } spy;
    StBut button ("KEYS", 1);
    button.setSize (100, 18);
    button.addListener (&spy);
    button.addChangeListener (&spy);

    Mouse mouse (button);
    // A press inside sets the pressed state and reports kPressed.
    mouse.press (10.0f, 5.0f);
    EXPECT_TRUE (button.isPressed());
    // Released outside the button: the pressed state clears, but no kReleased is reported and no
    // change is sent.
    mouse.release (150.0f, 5.0f);
    GuiRig::pump();
    EXPECT_FALSE (button.isPressed());
    EXPECT_EQ (spy.codes, std::vector<int> { StBut::kPressed });
    EXPECT_EQ (spy.changes, 0);

    // A click inside reports kPressed then kReleased, and sends one change.
    mouse.click (10.0f, 5.0f);
    GuiRig::pump();
    EXPECT_EQ (spy.codes, (std::vector<int> { StBut::kPressed, StBut::kPressed, StBut::kReleased }));
    EXPECT_EQ (spy.changes, 1);
}

TEST (LibraryWidgets, OverlayLaysOutTwoOrThreeButtons)
{
    // A bare owner of page size, so the overlay is laid out without a page.
    juce::Component owner;
    owner.setSize (kPageWidth, kPageHeight);
    TextInputCont overlay;
    owner.addChildComponent (overlay);

    // Three answers: YES, NO and CANCEL; the title's trailing blanks are dropped.
    overlay.showRequest ("Append Programs?   ", {}, "CANCEL", "YES", "NO", TextInputCont::kNoCategory,
                         LibClass::kImportCode, LibClass::kAppendValue);
    EXPECT_EQ (overlay.getTitle(), "Append Programs?");
    // The overlay covers its owner.
    EXPECT_EQ (overlay.getBounds(), owner.getLocalBounds());
    // Three 100-pixel buttons with 20-pixel gaps are 340 wide, centred at (1000 − 340) / 2 = 330;
    // NO sits at 450 and CANCEL at 570.
    EXPECT_EQ (overlay.getOkButton().getBounds(), juce::Rectangle<int> ((kPageWidth - 340) / 2, 116, 100, 34));
    EXPECT_EQ (overlay.getNoButton().getX(), (kPageWidth - 340) / 2 + 120);
    EXPECT_EQ (overlay.getCancelButton().getX(), (kPageWidth - 340) / 2 + 240);

    // Two answers and a name field: the buttons sit lower, at 136.
    overlay.showRequest ("Rename", "Name", "CANCEL", "OK", {}, 4, LibClass::kRenameCode, LibClass::kNoValue);
    EXPECT_FALSE (overlay.getNoButton().isVisible());
    // Two buttons are 220 wide: (1000 − 220) / 2 = 390.
    EXPECT_EQ (overlay.getOkButton().getBounds(), juce::Rectangle<int> ((kPageWidth - 220) / 2, 136, 100, 34));
    EXPECT_EQ (overlay.getCancelButton().getX(), (kPageWidth - 220) / 2 + 120);
    // 26 categories, the range the tests draw from with % 26.
    EXPECT_EQ (TextInputCont::buildCategoryMenu().getNumItems(), 26);

    overlay.close();
    EXPECT_FALSE (overlay.isVisible());
    // Closed, it is hidden and parked off the owner.
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
}

// ---- PRESET BANK page ------------------------------------------------------------------------------

namespace
{
// Fixture for the PRESET BANK page, Plugin_Bank, on a fresh rig with scripted dialogs.
class PresetPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = std::make_unique<Plugin_Bank> (*rig.processor, dialogs);
        page->setSize (kPageWidth, kPageHeight);
        page->showCurrentSlot();
        rig.settle();
        rig.standIn.clearReceivedMessages();
    }
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        page.reset();
    }
    // The controller's program bank slot s.
    Record slot (int s) { return rig.controller().getSlot (MidiCntrState::kProgramBank, s); }
    // Reads a whole file into a block.
    juce::MemoryBlock read (const juce::File& f)
    {
        juce::MemoryBlock m;
        f.loadFileAsData (m);
        return m;
    }

    GuiRig rig;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<Plugin_Bank> page;
};
} // namespace

TEST_F (PresetPage, SavedBankLoadsBackAsTheSame99Slots)
{
    // One row per slot: 99.
    EXPECT_EQ (page->getList().getNumRows(), 99);
    std::vector<Record> before;
    for (int s = 0; s < 99; ++s)
    {
        // Each slot gets its own name, category and fill, so a slot landing in the wrong place
        // would show.
        rig.controller().putSlot (MidiCntrState::kProgramBank, s,
                                  program ("S" + juce::String (s), s % 26, (uint8_t) s));
        before.push_back (slot (s));
    }

    const auto file = rig.scratch.folder.getChildFile ("bank"); // no extension: ".fxb" is added
    dialogs->answers = { file };
    page->saveMenuChosen (Plugin_Bank::kSaveBankFile);
    ASSERT_EQ (dialogs->requests.back().title, "Save FX Preset Bank");
    // The dialog suggests the default bank name with .fxb.
    EXPECT_EQ (dialogs->requests.back().startingFile.getFileName(), "Prophet 12 Preset Bank.fxb");
    const auto saved = file.withFileExtension (".fxb");
    const auto content = read (saved);
    // One bank chunk, its size fixed by StateChunks.
    ASSERT_EQ (content.getSize(), (size_t) StateChunks::kBankChunkBytes);
    // The first 19 bytes hold the bank file's marker.
    EXPECT_EQ (juce::String ((const char*) content.getData(), 19), "Prophet12OstrelBank");

    for (int s = 0; s < 99; ++s)
        rig.controller().putSlot (MidiCntrState::kProgramBank, s, kA);
    // Every slot was overwritten with Alpha, so the load must bring each back.
    dialogs->answers = { saved };
    page->loadMenuChosen (Plugin_Bank::kLoadBankFile);
    EXPECT_EQ (dialogs->requests.back().title, "Load FX Preset Bank");
    for (int s = 0; s < 99; ++s)
        ASSERT_EQ (slot (s), before[(size_t) s]) << s;
    // The bank file also brings back the program that was current when it was saved, once.
    rig.settle();
    // One edit buffer send, for the program current at saving.
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 1);
    EXPECT_EQ (rig.standIn.getEditBuffer(), rig.controller().getCurrentProgram());

    // The 99 presets it replaced come back with undo.
    EXPECT_EQ (rig.controller().describe (*rig.controller().nextUndo()), "Load Preset Bank");
    // The load was one undo step; undoing it puts Alpha back in every slot.
    rig.controller().undoProgramEdit();
    for (int s = 0; s < 99; ++s)
        ASSERT_EQ (slot (s), kA) << s;
}

TEST_F (PresetPage, SavedPresetStartsWithProgramHeaderAndLoadsBack)
{
    const auto current = program ("Golf", 2, 0x31);
    rig.controller().setCurrentProgram (current);
    // The save menu's first item is the single preset file.
    const auto menu = page->buildSaveMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, Plugin_Bank::kSavePresetFile);

    const auto file = rig.scratch.folder.getChildFile ("one.fxp");
    dialogs->answers = { file };
    page->saveMenuChosen (Plugin_Bank::kSavePresetFile);
    EXPECT_EQ (dialogs->requests.back().title, "Save FX Preset");
    const auto content = read (file);
    ASSERT_EQ (content.getSize(), (size_t) StateChunks::kProgramChunkBytes);
    EXPECT_EQ (juce::String ((const char*) content.getData(), 23), "Prophet12OstrelSettings");
    // The current program's 1024-byte record sits at offset 33, after the marker.
    EXPECT_EQ (memcmp (content.begin() + 33, current.data(), 1024), 0);

    // Another program current, so loading must bring Golf back.
    rig.controller().setCurrentProgram (kB);
    dialogs->answers = { file };
    page->loadMenuChosen (Plugin_Bank::kLoadPresetFile);
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram(), current);
    EXPECT_EQ (rig.standIn.getEditBuffer(), current);

    // A file that is not there is not read.
    dialogs->answers = { rig.scratch.folder.getChildFile ("missing.fxp") };
    rig.controller().setCurrentProgram (kB);
    // A file that is not there leaves Bravo current.
    page->loadMenuChosen (Plugin_Bank::kLoadPresetFile);
    EXPECT_EQ (rig.controller().getCurrentProgram(), kB);
}

// The chunks are taken only when the dialog is confirmed: taking them stores the program being edited
// (or makes slot 0 current), which a cancelled save must not do.
TEST_F (PresetPage, ACancelledSaveChangesNothingAndAFailedOneSaysWhy)
{
    // No slot current and Delta in the edit buffer: taking the chunks would store Delta or make
    // slot 0 current.
    rig.controller().setCurrentSlot (-1);
    rig.controller().setCurrentProgram (kD);
    const auto slotZero = slot (0);
    for (int item : { Plugin_Bank::kSavePresetFile, Plugin_Bank::kSaveBankFile })
    {
        // Each save dialog is cancelled.
        dialogs->answers = { std::nullopt };
        page->saveMenuChosen (item);
        EXPECT_EQ (slot (0), slotZero) << item;
        EXPECT_EQ (rig.controller().getCurrentSlot(), -1) << item;
        EXPECT_EQ (page->getMessageBox(), nullptr);
    }

    const auto blocker = rig.scratch.folder.getChildFile ("plain");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    // bank below a plain file cannot be written; .fxb is still added to the name in the message.
    dialogs->answers = { blocker.getChildFile ("bank") };
    page->saveMenuChosen (Plugin_Bank::kSaveBankFile);
    ASSERT_NE (page->getMessageBox(), nullptr);
    EXPECT_TRUE (page->getMessageBox()->getText().startsWith ("Could not write bank.fxb: "));
}

// A preset file that is not this plug-in's chunk is refused with a message and changes nothing.
TEST_F (PresetPage, AForeignPresetFileIsRefused)
{
    const auto current = program ("Hotel", 2, 0x33);
    rig.controller().setCurrentProgram (current);
    std::vector<Record> before;
    for (int s = 0; s < 99; ++s)
        before.push_back (slot (s));

    // A zeroed block of bank-chunk size with another marker at its start.
    juce::MemoryBlock foreign (StateChunks::kBankChunkBytes, true);
    foreign.copyFrom ("SomeoneElsesBank", 0, 16);
    struct Case
    {
        int item;
        const char* file;
        juce::MemoryBlock content;
        const char* message;
    };
    // A wrong marker for each kind, a 33-byte preset header with no program after it, and an
    // 800-byte zeroed program bank with no program in it.
    const Case cases[] = {
        { Plugin_Bank::kLoadBankFile, "other.fxb", foreign, "other.fxb is not a Prophet 12 preset bank file." },
        { Plugin_Bank::kLoadPresetFile, "other.fxp", foreign, "other.fxp is not a Prophet 12 preset file." },
        { Plugin_Bank::kLoadPresetFile, "cut.fxp", juce::MemoryBlock ("Prophet12OstrelSettingsVersion100", 33),
          "cut.fxp is not a Prophet 12 preset file." },
        { Plugin_Bank::kLoadProgramBankFile, "none.p12b", juce::MemoryBlock (800, true),
          "No program was found in none.p12b." },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.file);
        const auto file = rig.scratch.folder.getChildFile (k.file);
        file.replaceWithData (k.content.getData(), k.content.getSize());
        dialogs->answers = { file };
        page->loadMenuChosen (k.item);
        ASSERT_NE (page->getMessageBox(), nullptr);
        EXPECT_EQ (page->getMessageBox()->getText(), k.message);
        // The current program and all 99 slots stay as they were.
        EXPECT_EQ (rig.controller().getCurrentProgram(), current);
        for (int s = 0; s < 99; ++s)
            ASSERT_EQ (slot (s), before[(size_t) s]) << s;
        page->getMessageBox()->getOkButton().notifyClicked();
        GuiRig::pump (20);
    }
    rig.settle();
    // No refusal sent anything.
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 0);
}

TEST_F (PresetPage, RenameWithEmptyTextStillFilesTheCategory)
{
    rig.controller().putSlot (MidiCntrState::kProgramBank, 2, kA);
    // Row 2's centre: 2 × 34 + 15 = 83.
    Mouse (page->getList()).click (100.0f, 2 * 34 + 15);
    ASSERT_EQ (page->getList().getSelectedSlot(), 2);
    ASSERT_TRUE (page->getRenameButton().isVisible());

    press (page->getRenameButton());
    auto& overlay = *page->getOverlay();
    // The preset page's title is the name without padding.
    EXPECT_EQ (overlay.getTitle(), "Rename Alpha:");
    EXPECT_EQ (overlay.getText(), "Alpha");
    overlay.setText ({});
    // Item 13 sets category 12.
    overlay.categoryMenuChosen (12 + 1);
    press (overlay.getOkButton());
    // The empty name keeps Alpha, but the category is still written.
    EXPECT_EQ (rig.controller().getSlotName (MidiCntrState::kProgramBank, 2), "Alpha");
    EXPECT_EQ (slot (2)[ProgramDump::kCategoryOffset], 12);

    press (page->getRenameButton());
    overlay.setText ("Hotel");
    press (overlay.getOkButton());
    // A name given renames slot 2.
    EXPECT_EQ (rig.controller().getSlotName (MidiCntrState::kProgramBank, 2), "Hotel");
}

TEST_F (PresetPage, SetCurrentStoresTheEditBufferIntoTheChosenSlotAndSendsIt)
{
    const auto current = program ("India", 8, 0x41);
    rig.controller().setCurrentProgram (current);

    press (page->getSetCurrentButton());
    // SET CURRENT opens its own overlay.
    auto* overlay = page->getSetCurrentOverlay();
    ASSERT_NE (overlay, nullptr);
    ASSERT_TRUE (overlay->isVisible());
    EXPECT_EQ (overlay->getText(), "India");
    // One target per slot.
    EXPECT_EQ (overlay->buildTargetMenu().getNumItems(), 99);

    overlay->setText ("Juliet");
    // Item base + 5 picks slot 5, shown to the user numbered from 1, as 6.
    overlay->targetMenuChosen (TextSetCurCont::kTargetItemBase + 5);
    EXPECT_TRUE (overlay->getTargetText().startsWith ("6    "));
    press (overlay->getOkButton());
    EXPECT_FALSE (overlay->isVisible());

    auto expected = current;
    ProgramDump::writeName (expected.data(), "Juliet");
    EXPECT_EQ (slot (5), expected);
    EXPECT_EQ (rig.controller().getCurrentSlot(), 5);
    EXPECT_EQ (page->getList().getSelectedSlot(), 5);
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), expected);

    // Next time the target starts again at the current slot and the name is fresh.
    rig.controller().setCurrentProgram (program ("--- init", 0, 0x42));
    press (page->getSetCurrentButton());
    // The next SET CURRENT offers Untitled for this program, not the name typed before.
    EXPECT_EQ (overlay->getText(), "Untitled");
    // The target starts at 5, the current slot.
    EXPECT_EQ (overlay->getTarget(), 5);
    press (overlay->getCancelButton());
    // CANCEL writes nothing.
    EXPECT_EQ (slot (5), expected);
}

TEST_F (PresetPage, BankFileOfThreeMessagesReplacesRowsOneToThreeOnly)
{
    std::vector<Record> before;
    for (int s = 0; s < 99; ++s)
        before.push_back (slot (s));

    // Three program dumps addressed to bank 2, programs 40 to 42.
    juce::MemoryBlock file;
    const Record three[] = { kA, kB, kC };
    for (int k = 0; k < 3; ++k)
        file.append (ProgramDump::programDump (three[k], 2, 40 + k).getData(), 1178);
    const auto bankFile = rig.scratch.folder.getChildFile ("three.p12b");
    bankFile.replaceWithData (file.getData(), file.getSize());

    dialogs->answers = { bankFile };
    page->loadMenuChosen (Plugin_Bank::kLoadProgramBankFile);
    EXPECT_EQ (dialogs->requests.back().title, "Load Prophet 12 Program Bank");
    // Whatever their addresses, the three go into slots 0 to 2 and the rest stay.
    EXPECT_EQ (slot (0), kA);
    EXPECT_EQ (slot (1), kB);
    EXPECT_EQ (slot (2), kC);
    for (int s = 3; s < 99; ++s)
        ASSERT_EQ (slot (s), before[(size_t) s]) << s;
    rig.settle();
    // Loading the bank file sends no edit buffer.
    EXPECT_EQ (rig.standIn.countReceived (kEditBufferDump), 0);

    // Bank 6 loaded into the preset bank; every seventh slot is sampled.
    page->loadMenuChosen (Plugin_Bank::kLoadFromBank + 6);
    for (int s = 0; s < 99; s += 7)
        ASSERT_EQ (slot (s), rig.controller().getSlot (6, s));

    // Each load of many presets is one step of the editor's undo history: undone, the presets are
    // back as they were, byte for byte.
    auto& c = rig.controller();
    EXPECT_EQ (c.describe (*c.nextUndo()), "Load Preset Bank");
    // The first undo takes back bank 6: the three file records are in slots 0 to 2 again.
    c.undoProgramEdit();
    EXPECT_EQ (slot (0), kA);
    for (int s = 3; s < 99; ++s)
        ASSERT_EQ (slot (s), before[(size_t) s]) << s;
    // The second undo takes back the file load.
    c.undoProgramEdit();
    for (int s = 0; s < 99; ++s)
        ASSERT_EQ (slot (s), before[(size_t) s]) << s;
}

TEST_F (PresetPage, HoverTextsGoToTheStatusLabel)
{
    checkHoverTexts ({ { page->getLoadButton(), "Load preset or preset bank from files." },
                       { page->getSaveButton(), "Save th current preset or preset bank." },
                       { page->getRenameButton(), "Rename the current preset." },
                       { page->getSetCurrentButton(), "Import current preset to the preset bank." },
                       { page->getDoneButton(), "" } },
                     page->getStatusLabel());
}

TEST_F (PresetPage, PressingARowMakesItCurrent)
{
    // Row 3 at 3 × 34 + 15 = 117.
    Mouse (page->getList()).click (100.0f, 3 * 34 + 15);
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentSlot(), 3);
    EXPECT_EQ (rig.standIn.getEditBuffer(), slot (3));
}

// ---- The window ------------------------------------------------------------------------------------

TEST (LibraryWindow, OpensOnPresetBankAndReadsLibraryOnFirstShowing)
{
    GuiRig rig;
    const auto a = program ("Kilo", 1, 0x51);
    // The library file gets one record, Kilo, before the window is made.
    rig.controller().getFolder().libraryFile().create();
    rig.controller().getFolder().libraryFile().replaceWithData (libraryImage ({ a }).getData(), 13 + 1024 + 13);
    // Slot 30 current: the preset list opens selected on it and scrolled to it.
    rig.controller().setCurrentSlot (30);

    // Records the codes the window reports to its close listeners.
    struct CloseSpy : winToolListener
    {
        void winToolClicked (WinMovCan*, int code) override { codes.push_back (code); }
        std::vector<int> codes;
    } spy;

    auto window = std::make_unique<Lib_Manager_Win> (*rig.processor, std::make_shared<ScriptedDialogs>());
    window->addCloseListener (&spy);
    auto& content = window->getContent();
    EXPECT_EQ (content.getWidth(), 1000);
    EXPECT_EQ (content.getHeight(), 620);
    EXPECT_EQ (content.getPageName(), "PRESET BANK");
    // The tab of the page shown is the lit one.
    EXPECT_TRUE (content.getPresetTab().isSelected());
    EXPECT_FALSE (content.getLibraryTab().isSelected());
    ASSERT_NE (content.getPresetBankPage(), nullptr);
    // The library page does not exist until its tab is pressed; its file is read then.
    EXPECT_EQ (content.getLibraryPage(), nullptr);
    auto& presets = content.getPresetBankPage()->getList();
    EXPECT_EQ (presets.getSelectedSlot(), 30);
    EXPECT_EQ (presets.getFirstVisibleRow(), 30);

    window->show();
    EXPECT_TRUE (window->isVisible());
    press (content.getLibraryTab());
    EXPECT_EQ (content.getPageName(), "LIBRARY");
    EXPECT_FALSE (content.getPresetTab().isSelected());
    EXPECT_TRUE (content.getLibraryTab().isSelected());
    ASSERT_NE (content.getLibraryPage(), nullptr);
    // The one record written above.
    EXPECT_EQ (content.getLibraryPage()->getStore().getNumRecords(), 1);
    EXPECT_FALSE (content.getPresetBankPage()->isVisible());
    EXPECT_EQ (content.getLibraryPage()->getBounds(), juce::Rectangle<int> (0, 50, 1000, 620 - 92));

    // DONE hides the window and reports kClose.
    press (content.getLibraryPage()->getDoneButton());
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (spy.codes, std::vector<int> { WinMovCan::kClose });

    window->show();
    // The close control does the same.
    Mouse (content.getCloseControl()).click (5.0f, 5.0f);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (spy.codes.size(), 2u);

    // The title strip moves the window by the pointer's offset.
    const auto start = window->getPosition();
    Mouse strip (content);
    // A press at y 10 is on the title strip; dragging by 30, 15 moves the window that much.
    strip.press (500.0f, 10.0f);
    strip.drag (530.0f, 25.0f);
    strip.release (530.0f, 25.0f);
    EXPECT_EQ (window->getPosition(), start + juce::Point<int> (30, 15));
    Mouse below (content);
    // A press lower down, at y 300, moves nothing.
    below.press (500.0f, 300.0f);
    below.drag (560.0f, 300.0f);
    EXPECT_EQ (window->getPosition(), start + juce::Point<int> (30, 15));

    // So does the play panel, in the content's coordinates; a press there always starts a move.
    Mouse play (content.getPlayPanel());
    play.press (10.0f, 10.0f);
    // Dragging on the play panel by 40, −5 adds to the earlier 30, 15: 70, 10 in all.
    play.drag (50.0f, 5.0f);
    play.release (50.0f, 5.0f);
    EXPECT_EQ (window->getPosition(), start + juce::Point<int> (70, 10));

    // A double click in the library list acts as DONE.
    window->show();
    // Row 0, at y 15.
    Mouse (content.getLibraryPage()->getList()).doubleClick (100.0f, 15.0f);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (spy.codes.size(), 3u);

    // Back on PRESET BANK the library page keeps its state, out of sight.
    press (content.getPresetTab());
    EXPECT_EQ (content.getPageName(), "PRESET BANK");
    EXPECT_TRUE (content.getPresetTab().isSelected());
    EXPECT_FALSE (content.getLibraryTab().isSelected());
    EXPECT_FALSE (content.getLibraryPage()->isVisible());
    EXPECT_EQ (content.getLibraryPage()->getStore().getNumRecords(), 1);

    // Opened again after the host moved to another program: that preset's row is the selected one.
    window->hide();
    // The host's program change selects slot 61 when the window shows again.
    rig.processor->setCurrentProgram (61);
    window->show();
    EXPECT_EQ (presets.getSelectedSlot(), 61);

    // Closing the window stops what its play panel started.
    content.getPlayPanel().keyPressed (juce::KeyPress ('z'));
    // Key z holds note 36.
    ASSERT_TRUE (content.getPlayPanel().isSounding (36));
    rig.clearSent();
    window->hide();
    // Hiding sends only a MIDI note-off for note 36 with velocity 0.
    EXPECT_EQ (rig.sentMessages(), (std::vector<std::vector<uint8_t>> { { 0x80, 36, 0 } }));

    window.reset();
    juce::PopupMenu::dismissAllActiveMenus();
}

// Real clicks and keys through the window's peer: the search field takes the keyboard only when
// clicked in, and gives it back to the play panel once a program is chosen, which it then plays.
TEST (LibraryWindow, TheSearchFieldTakesTheKeyboardOnlyWhenClickedIn)
{
    GuiRig rig;
    auto window = std::make_unique<Lib_Manager_Win> (*rig.processor, std::make_shared<ScriptedDialogs>());
    window->show();
    auto& content = window->getContent();
    press (content.getLibraryTab());
    ASSERT_NE (content.getLibraryPage(), nullptr);
    auto& page = *content.getLibraryPage();
    const auto image = libraryImage ({ program ("Kilo", 1, 0x51), program ("Lima", 2, 0x52) });
    page.getStore().loadImage (image.getData(), image.getSize());
    auto& playPanel = content.getPlayPanel();
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    // The display gives the window the keyboard asynchronously; until it has, no component can take it.
    peer->grabFocus();
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return peer->isFocused(); }));
    playPanel.grabKeyboardFocus();
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return playPanel.hasKeyboardFocus (false); }));
    // Clicks as the display would: a left-button press, then a release 60 ms later, in window
    // coordinates, then pumps so focus changes land.
    const auto click = [&] (juce::Component& c, juce::Point<int> at) {
        const auto position = window->getLocalPoint (&c, at).toFloat();
        const auto time = juce::Time::currentTimeMillis();
        for (auto [mods, when] : { std::pair<int, juce::int64> { juce::ModifierKeys::leftButtonModifier, time },
                                   std::pair<int, juce::int64> { 0, time + 60 } })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys (mods),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    when);
        GuiRig::pump (30);
    };
    // Sends a key to whichever component holds the keyboard.
    const auto type = [&] (juce::juce_wchar c) {
        peer->handleKeyPress (juce::KeyPress ((int) c, {}, c));
        GuiRig::pump (30);
    };

    // Row 1 is Lima; clicking it leaves the keyboard with the play panel.
    click (page.getList(), { 100, 15 + 34 }); // a row
    EXPECT_TRUE (playPanel.hasKeyboardFocus (false));
    // Category buttons do not take the keyboard either.
    click (page.getCategoryPanel().getButton (CatContainer::kListAll), { 10, 5 });
    EXPECT_TRUE (playPanel.hasKeyboardFocus (false));
    GuiRig::pump (300); // the display's answers to the window raised by the clicks
    EXPECT_TRUE (playPanel.hasKeyboardFocus (false));

    // Only a click in the field moves the keyboard there.
    click (page.getSearchField(), { 50, 13 });
    EXPECT_TRUE (page.getSearchField().hasKeyboardFocus (false));
    type ('l');
    type ('i');
    // li matches only Lima, record 1.
    EXPECT_EQ (page.getStore().getRows(), std::vector<int> { 1 });
    // Lima is now the only row, at y 15; choosing it plays it and hands the keyboard back.
    click (page.getList(), { 100, 15 }); // the match: it plays, and so does the keyboard again
    EXPECT_TRUE (playPanel.hasKeyboardFocus (false));
    EXPECT_EQ (rig.controller().getCurrentProgram(), program ("Lima", 2, 0x52));
    type ('z');
    // z now plays note 36 instead of typing into the field.
    EXPECT_TRUE (playPanel.isSounding (36));
    // The field keeps li.
    EXPECT_EQ (page.getSearchField().getText(), "li");

    window->hide();
    window.reset();
    juce::PopupMenu::dismissAllActiveMenus();
}
