/*
 * Builds the library window's LIBRARY page and its category panel on top of a LibraryStore.
 * Buttons, the load menu and file dialogs stage programs in the store; afterStaging commits them
 * or asks through a TextInputCont overlay, whose answers come back by code and value. Local edits
 * mark the page dirty, and a timer hands the store's bytes to a LibraryKeeper, merging its added
 * and removed records back while mergingIn stops them counting as edits. Selecting a row plays it,
 * the search field narrows the rows, and EXPORT writes the shown rows as SysEx.
 */
#include "ui/library/LibClass.h"

#include "model/ParDes.h"
#include "plugin/OstrelAudioProcessor.h"

namespace
{
constexpr juce::uint32 kBackground = 0xff373535, kDarkLine = 0xff0a0a0a, kStatusText = 0xffcebdbd;
// Size of every command button and category button on this page.
constexpr int kButtonWidth = 100, kButtonHeight = 34;

// The length test comes first, so memcmp only runs on content at least kMarkerBytes long; shorter
// content is never a library.
bool hasLibraryHeader (const juce::MemoryBlock& content)
{
    return content.getSize() >= (size_t) LibraryStore::kMarkerBytes &&
           memcmp (content.getData(), FileMarkers::kLibraryHead.data(), FileMarkers::kLibraryHead.size()) == 0;
}

// A program bank file picked where a library is expected is read as what it is: by its extension,
// or because it lacks the library's header and holds program dumps. A single program file is
// neither a library nor a bank.
bool isBankFile (const juce::File& file, const juce::MemoryBlock& content)
{
    if (file.hasFileExtension ("p12b"))
        return true;
    if (file.hasFileExtension ("p12p"))
        return false;
    // With neither extension, the content decides: a library header rules out a bank, and
    // otherwise the file counts as a bank only if readProgramBank parses it.
    return ! hasLibraryHeader (content) && FileMan::readProgramBank (content.getData(), content.getSize()).has_value();
}

// Stages the programs of a bank file (none when it holds no program dump).
void stageBank (LibraryStore& store, const std::optional<ProgramDump::Collected>& dumps)
{
    // Empties the pending set first, so a bank that decodes to nothing leaves nothing staged and
    // the caller's getNumPending check reports no program.
    store.stageFromImage (nullptr, 0, 0);
    if (! dumps)
        return;
    Bank_Program decoded;
    // decodeBank returns how many programs it filled; a count of zero or less stages nothing.
    const int count = FileMan::decodeBank (*dumps, decoded);
    if (count > 0)
        store.stageFromBank (decoded.slotBytes(), count);
}

// The singular is used only for exactly 1, so 0 reads "0 programs".
juce::String programsText (int count) { return juce::String (count) + (count == 1 ? " program" : " programs"); }

juce::String duplicatesText (int count)
{
    // For example, 0 gives "none was a duplicate", 1 gives "1 was a duplicate" and 3 gives "3 were
    // duplicates".
    return count == 0 ? juce::String ("none was a duplicate")
                      : juce::String (count) + (count == 1 ? " was a duplicate" : " were duplicates");
}

// Where the i-th exported program goes: the slots of User Bank 1, then of the next user banks.
juce::String exportPlace (int i)
{
    // Index 0 is always "User Bank 1 P 1". With N programs per bank, index N gives "User Bank 2 P
    // 1" and index N + 1 gives "User Bank 2 P 2".
    return "User Bank " + juce::String (i / ProgramDump::kProgramsPerBank + 1) + " P " +
           juce::String (i % ProgramDump::kProgramsPerBank + 1);
}

constexpr juce::uint32 kSearchFill = 0xff272527, kSearchText = 0xfff2f0f0, kSearchHint = 0xff8a8790,
                       kSearchOutline = 0xff4b4f57, kSearchFocus = 0xff7b7f95;

juce::String noProgramText (const juce::File& file) { return "No program was found in " + file.getFileName() + "."; }

// The 16 stored name characters, blanks included, as the questions quote them.
juce::String storedName (const uint8_t* record)
{
    return ProgramDump::readName (record, ProgramDump::NameVariant::editBuffer);
}
} // namespace

// ---- Category panel --------------------------------------------------------------------------------

CatContainer::CatContainer()
{
    // Index 0 is captioned with dashes, kListAll with LIST ALL, and every other index with its
    // category name in upper case.
    for (int i = 0; i < kButtons; ++i)
    {
        const auto caption = i == 0          ? juce::String ("-----")
                             : i == kListAll ? juce::String ("LIST ALL")
                                             : ParDes::categoryText (i).toUpperCase();
        // Each button carries its index as its id. changeListenerCallback still finds the index by
        // comparing pointers.
        buttons[(size_t) i] = std::make_unique<StBut> (caption, i);
        buttons[(size_t) i]->addChangeListener (this);
        addAndMakeVisible (*buttons[(size_t) i]);

        labels[(size_t) i] = std::make_unique<SimpleLabel> (12.0f, juce::Colours::transparentBlack, juce::Font::plain,
                                                            juce::Justification::centred);
        addAndMakeVisible (*labels[(size_t) i]);
    }
    // Starting text for the total before updateCounts runs.
    labels[kListAll]->setText ("Size: 0");
}

CatContainer::~CatContainer()
{
    // Unregisters from each button before the arrays destroy them.
    for (auto& button : buttons)
        button->removeChangeListener (this);
}

void CatContainer::updateCounts (const LibraryStore& store)
{
    // Only indices below kListAll get a count, and an empty category shows a blank label rather
    // than 0.
    for (int i = 0; i < kListAll; ++i)
    {
        const int count = store.getCategoryCount (i);
        labels[(size_t) i]->setText (count > 0 ? juce::String (count) : juce::String());
    }
    labels[kListAll]->setText (sizeText (store));
}

juce::String CatContainer::sizeText (const LibraryStore& store)
{
    if (store.getSearchText().isEmpty())
        return "Size: " + juce::String (store.getNumRecords());
    // With a search the counts are of the records it found. The list may show fewer, when a
    // category narrows it: the label says both, so it never claims more than the list holds.
    const int shown = store.getRowCount(), found = store.getMatchCount();
    // For example, a search that finds 12 records while a category narrows the list to 5 reads
    // "Found: 5 of 12". When both counts are 12 it reads "Found: 12".
    return "Found: " + juce::String (shown) + (shown == found ? juce::String() : " of " + juce::String (found));
}

void CatContainer::addListener (CatListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void CatContainer::removeListener (CatListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

void CatContainer::resized()
{
    for (int i = 0; i < kButtons; ++i)
    {
        // kListAll sits apart at fixed coordinates. The other buttons fill a four-column grid, so
        // index 5 lands in column 1 of row 1.
        const int x = i == kListAll ? 330 : kColumnStep * (i % 4);
        const int y = i == kListAll ? 276 : kRowStep * (i / 4);
        buttons[(size_t) i]->setBounds (x, y, kButtonWidth, kButtonHeight);
        // Each label takes its button's size and sits directly beneath it.
        labels[(size_t) i]->setBounds (x, y + kButtonHeight, kButtonWidth, kButtonHeight);
    }
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    int index = -1;
    // The source is matched against every button; a broadcaster that is not one of them is
    // ignored.
    for (int i = 0; i < kButtons; ++i)
        if (buttons[(size_t) i].get() == source)
            index = i;
    if (index < 0)
        return;

    // BailOutChecker stops the loop if a listener deletes this panel while it is being told.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [index] (CatListener& l) { l.categoryChosen (index); });
}

// ---- LIBRARY page ----------------------------------------------------------------------------------

namespace
{
LibraryKeeper& libraryKeeperOf (OstrelAudioProcessor& processor)
{
    // Created on first use and then held by the processor's editor state, so later pages built on
    // the same processor share this keeper.
    auto& keeper = processor.getEditorState().libraryKeeper;
    if (keeper == nullptr)
        keeper = std::make_unique<LibraryKeeper> (processor.getController().getFolder().libraryFile());
    return *keeper;
}
} // namespace

LibClass::LibClass (OstrelAudioProcessor& p, std::shared_ptr<FileDialogs> d)
    : processor (p), dialogs (std::move (d)), keeper (libraryKeeperOf (p))
{
    // Any store change that does not come from merging marks the library dirty for the next tick.
    // It also lifts retryOnChangeOnly, so a write that failed earlier is tried again with this
    // change.
    getStore().onRecordsChanged = [this] {
        if (mergingIn)
            return;
        dirty = true;
        retryOnChangeOnly = false;
    };
    startTimer (kKeeperTickMilliseconds);

    addAndMakeVisible (list);
    list.addListener (this);
    addAndMakeVisible (categories);
    categories.addListener (this);
    addAndMakeVisible (filterLabel);
    statusLabel.setTextColour (juce::Colour (kStatusText));
    addAndMakeVisible (statusLabel);

    loadButton.setHoverText ("Load Library or Bank Files");
    saveButton.setHoverText ("Save Library File");
    clearAllButton.setHoverText ("Remove all items from Library");
    renameButton.setHoverText ("Rename selected program in the Library");
    deleteButton.setHoverText ("Delete selected program from the Library");
    addCurrentButton.setHoverText ("Add the current program to the Library");
    exportButton.setHoverText (
        juce::String (juce::CharPointer_UTF8 ("Export as SysEx\xe2\x80\xa6 the programs shown, for User Bank 1 on")));
    // Every command button starts hidden; updateVisibility, called at the end of the constructor,
    // decides which ones show.
    for (auto* button : { &loadButton, &saveButton, &clearAllButton, &renameButton, &deleteButton, &addCurrentButton,
                          &doneButton, &exportButton })
    {
        addChildComponent (*button);
        button->addListener (this);
    }

    searchField.setFont (OstrelLookAndFeel::fieldFont (15.0f));
    searchField.setIndents (8, 0);
    searchField.setJustification (juce::Justification::centredLeft);
    searchField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (kSearchFill));
    searchField.setColour (juce::TextEditor::textColourId, juce::Colour (kSearchText));
    searchField.setColour (juce::TextEditor::outlineColourId, juce::Colour (kSearchOutline));
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (kSearchFocus));
    searchField.setColour (juce::TextEditor::highlightColourId, juce::Colour (kSearchFocus).withAlpha (0.6f));
    searchField.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    searchField.setTextToShowWhenEmpty ("Search names", juce::Colour (kSearchHint));
    searchField.setSelectAllWhenFocused (true);
    searchField.addListener (this);
    addAndMakeVisible (searchField);

    // The labels show what the store already holds, which matters when the page is rebuilt over an
    // existing library.
    categories.updateCounts (getStore());
    updateVisibility();
}

LibClass::~LibClass()
{
    // What changed since the last write goes to the default file now (emptied too, when the user
    // emptied the library). An answer still on its way is taken in first: what another instance
    // added is in the file already, and a last write without it would take it for removed here.
    stopTimer();
    // Tells keeperDone not to open a failure box while the page is being destroyed.
    closing = true;
    keeper.waitUntilIdle();
    keeper.deliverPending();
    // Only unsaved changes trigger the last write; a clean page writes nothing.
    if (dirty)
        keeper.writeLast (getStore().getRecordBytes()); // a failure stays with the keeper
    // Cleared so that the store no longer calls back into this destroyed page.
    getStore().onRecordsChanged = nullptr;
    searchField.removeListener (this);
    list.removeListener (this);
    categories.removeListener (this);
}

juce::File LibClass::getDefaultLibraryFile() const { return processor.getController().getFolder().libraryFile(); }

void LibClass::readDefaultLibrary()
{
    // Lets any submission in flight finish before the unsaved records are taken or the file is
    // read.
    keeper.waitUntilIdle();
    if (auto unsaved = keeper.takeUnsavedRecords())
    {
        // The last page's records never reached the file: they come back and go to it with the next
        // tick, merged with what the file holds by then.
        juce::MemoryBlock image;
        // The unsaved records are wrapped in the library head and tail markers, so loadImage takes
        // them as it would a library file's image.
        image.append (FileMarkers::kLibraryHead.data(), FileMarkers::kLibraryHead.size());
        image.append (unsaved->data(), unsaved->size());
        image.append (FileMarkers::kLibraryTail.data(), FileMarkers::kLibraryTail.size());
        {
            // Loading under mergingIn keeps onRecordsChanged from setting dirty; dirty is then set
            // here on purpose so that the next tick writes these records.
            const juce::ScopedValueSetter<bool> reading (mergingIn, true);
            getStore().loadImage (image.getData(), image.getSize());
        }
        dirty = true;
        retryOnChangeOnly = false;
        return;
    }

    // Empty content leaves the store as it is.
    const auto content = keeper.read();
    if (content.isEmpty())
        return;
    const juce::ScopedValueSetter<bool> reading (mergingIn, true);
    getStore().loadImage (content.getData(), content.getSize());
}

void LibClass::timerCallback()
{
    // One submission at a time: while the keeper is busy, ticks pass without counting toward the
    // next look.
    if (keeper.isBusy())
        return;
    // The keeper may answer after this page is deleted; the SafePointer drops the answer then.
    const juce::Component::SafePointer<LibClass> safe (this);
    const auto done = [safe] (const LibraryKeeper::Outcome& outcome) {
        if (safe != nullptr)
            safe->keeperDone (outcome);
    };
    // A pending change goes out with true at the first free tick, unless the last write failed, in
    // which case only a new change or the destructor tries again. Otherwise every
    // kKeeperLookEveryTicks idle ticks the bytes go out with false.
    if (dirty && ! retryOnChangeOnly)
    {
        // dirty is cleared before submitting, so a change made while the keeper works sets it
        // again and is sent on a later tick.
        dirty = false;
        idleTicks = 0;
        keeper.submit (getStore().getRecordBytes(), true, done);
    }
    else if (++idleTicks >= kKeeperLookEveryTicks)
    {
        idleTicks = 0;
        keeper.submit (getStore().getRecordBytes(), false, done);
    }
}

void LibClass::keeperDone (const LibraryKeeper::Outcome& outcome)
{
    {
        // Records added or removed elsewhere must not count as local edits, or they would be
        // written back as if made here.
        const juce::ScopedValueSetter<bool> merging (mergingIn, true);
        getStore().applyChanges (outcome.added, outcome.removed);
    }
    if (outcome.result.failed())
    {
        // Kept in memory and tried again with the next change, or when the editor closes.
        dirty = true;
        retryOnChangeOnly = true;
        if (closing)
            return; // the last write follows at once and tells the next editor
        const auto text = FileMan::failureText (keeper.getFile(), outcome.result.getErrorMessage());
        // A box already showing the same text is left alone, so a failure that repeats does not
        // open the same notice again.
        if (messageBox == nullptr || ! messageBox->isVisible() || messageBox->getText() != text)
            showMessage (text);
    }
    updateVisibility();
}

FileMan& LibClass::newFileMan()
{
    // One dialog at a time: a new command drops the answer of a dialog still open.
    fileMan = std::make_unique<FileMan> (dialogs, processor.getController().getFolder().settingsFolder());
    return *fileMan;
}

// ---- Layout ----------------------------------------------------------------------------------------

void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackground));
    g.setColour (juce::Colour (kDarkLine));
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::resized()
{
    const int w = getWidth(), h = getHeight(), x = w - 120;
    // The list is 15 rows tall.
    list.setBounds (20, 10, 334, 15 * ProgramListView::kRowHeight);
    filterLabel.setBounds (400, 16, 200, 20);
    categories.setBounds (400, 140, 440, 380);
    statusLabel.setBounds (400, h - 30, 400, 24);
    loadButton.setBounds (x, 10, kButtonWidth, kButtonHeight);
    saveButton.setBounds (x, 50, kButtonWidth, kButtonHeight);
    clearAllButton.setBounds (x, 90, kButtonWidth, kButtonHeight);
    addCurrentButton.setBounds (x, h - 210, kButtonWidth, kButtonHeight);
    deleteButton.setBounds (x, h - 170, kButtonWidth, kButtonHeight);
    renameButton.setBounds (x, h - 130, kButtonWidth, kButtonHeight);
    doneButton.setBounds (x, h - 40, kButtonWidth, kButtonHeight);
    exportButton.setBounds (x, kExportY, kButtonWidth, kButtonHeight);
    searchField.setBounds (kSearchX, kSearchY, kSearchWidth, kSearchHeight);
    // The overlay follows the page size only while it shows; ask sets its bounds again each time
    // it opens.
    if (overlay != nullptr && overlay->isVisible())
        overlay->setBounds (getLocalBounds());
}

void LibClass::updateVisibility()
{
    // SAVE, CLEAR ALL and EXPORT need rows in the current view; RENAME and DELETE need a valid
    // selection; LOAD, ADD CURRENT and DONE always show.
    const bool hasRows = getStore().getRowCount() > 0;
    const bool selected = getStore().hasValidSelection();
    loadButton.setVisible (true);
    addCurrentButton.setVisible (true);
    doneButton.setVisible (true);
    saveButton.setVisible (hasRows);
    clearAllButton.setVisible (hasRows);
    exportButton.setVisible (hasRows);
    renameButton.setVisible (selected);
    deleteButton.setVisible (selected);
}

void LibClass::mouseDown (const juce::MouseEvent&)
{
    // A press on the bare page shows the filter category again.
    categoryChosen (getStore().getFilterCategory());
}

// ---- Buttons ---------------------------------------------------------------------------------------

void LibClass::libButClicked (LibBut*, int id)
{
    switch (id)
    {
        case kLoadId: showLoadMenu(); break;
        case kSaveId: save ({}); break;
        case kClearAllId: clearAll(); break;
        case kRenameId: rename(); break;
        case kDeleteId: deleteSelected(); break;
        case kAddCurrentId: addCurrent(); break;
        case kExportId: exportSysEx(); break;
        default: break; // DONE: the window listens to it
    }
    // Any command may change the rows or the selection, so visibility is refreshed after each one.
    updateVisibility();
}

// While the pointer is over a button, its hover text is shown in the status line; libButLeft
// empties it again.
void LibClass::libButEntered (LibBut* button, int) { statusLabel.setText (button->getHoverText()); }

void LibClass::libButLeft (LibBut*, int) { statusLabel.setText ({}); }

// ---- LOAD ------------------------------------------------------------------------------------------

juce::PopupMenu LibClass::buildLoadMenu() const
{
    auto& controller = processor.getController();
    juce::PopupMenu menu;
    menu.addItem (kFromLibraryFile, "From Library File");
    menu.addItem (kFromProgramBankFile, "From Program Bank File");
    menu.addSeparator();
    // Separators split the first four banks from the rest. Each item id is kFromBank plus the bank
    // index, which loadMenuChosen subtracts back.
    for (int bank = 0; bank < 4; ++bank)
        menu.addItem (kFromBank + bank, controller.getBankName (bank));
    menu.addSeparator();
    for (int bank = 4; bank < MidiCntrState::kBanks; ++bank)
        menu.addItem (kFromBank + bank, controller.getBankName (bank));
    menu.addSeparator();
    menu.addItem (kFromPresetBank, "Import from FX Preset Bank");
    return menu;
}

void LibClass::showLoadMenu()
{
    auto menu = buildLoadMenu();
    menu.setLookAndFeel (&lookAndFeel.get());
    // The choice arrives asynchronously, and the page may be gone by then, hence the SafePointer.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&loadButton),
                        [safe = juce::Component::SafePointer<LibClass> (this)] (int result) {
                            if (safe != nullptr)
                                safe->loadMenuChosen (result);
                        });
}

void LibClass::loadMenuChosen (int item)
{
    // SysEx bookkeeping left from an earlier load is dropped, so commit reports counts only for
    // the load now starting.
    sysExImport = {};
    if (item == kFromLibraryFile)
        loadLibraryFile();
    else if (item == kFromProgramBankFile)
        loadProgramBankFile();
    else if (item >= kFromBank && item < kFromBank + MidiCntrState::kBanks)
        stageStoredBank (item - kFromBank);
    else if (item == kFromPresetBank)
        stageStoredBank (MidiCntrState::kProgramBank);
    updateVisibility();
}

void LibClass::loadLibraryFile()
{
    auto& files = newFileMan();
    files.choose (FileMan::openLibrary, {},
                  [safe = juce::Component::SafePointer<LibClass> (this), &files] (bool chosen) {
                      if (safe != nullptr)
                          safe->stageChosenFile (files, chosen);
                  });
}

void LibClass::stageChosenFile (const FileMan& files, bool chosen)
{
    auto& s = getStore();
    // A cancelled dialog still empties the import set, so nothing from an earlier pick stays
    // pending.
    if (! chosen)
    {
        s.stageFromImage (nullptr, 0, 0); // empties the import set
        return;
    }
    const auto& file = files.getChosenFile();
    const auto content = FileMan::readFile (file);
    // The SysEx test runs first, then the bank test, then the library header; any other file is
    // refused with a notice.
    if (FileMan::isSysExFile (file))
        stageSysEx (file, content);
    else if (isBankFile (file, content))
        stageBank (s, FileMan::readProgramBank (content.getData(), content.getSize()));
    else if (hasLibraryHeader (content))
        s.stageFromImage (content.getData(), content.getSize(), (size_t) LibraryStore::kMarkerBytes);
    else
    {
        // Read as a library, any other file would be filed as nameless programs of garbage.
        s.stageFromImage (nullptr, 0, 0);
        showMessage (file.getFileName() + " is not a library file: nothing was loaded.");
        return;
    }
    // A file that was read but yielded no program is reported and its staging discarded, so the
    // append question is never asked for nothing.
    if (s.getNumPending() == 0)
    {
        s.stageFromImage (nullptr, 0, 0);
        showMessage (noProgramText (file));
        return;
    }
    afterStaging();
}

void LibClass::loadProgramBankFile()
{
    // Cleared before the dialog opens, so a cancel leaves no earlier staging behind.
    getStore().stageFromImage (nullptr, 0, 0);
    auto& files = newFileMan();
    files.loadProgramBank ([safe = juce::Component::SafePointer<LibClass> (this), &files] (bool found) {
        if (safe == nullptr)
            return;
        if (found)
            stageBank (safe->getStore(), files.getBankDumps());
        if (safe->getStore().getNumPending() == 0)
        {
            // A file was picked (not a cancel) but holds no program.
            if (files.getChosenFile() != juce::File())
                safe->showMessage (noProgramText (files.getChosenFile()));
            return;
        }
        safe->afterStaging();
    });
}

void LibClass::stageStoredBank (int bank)
{
    auto& store = getStore();
    // All kSlots slots of the bank are staged while withBank holds it.
    processor.getController().withBank (
        bank, [&] (Bank_Program& b) { store.stageFromBank (b.slotBytes(), Bank_Program::kSlots); });
    afterStaging();
}

void LibClass::stageSysEx (const juce::File& file, const juce::MemoryBlock& content)
{
    // Every whole dump of either kind becomes a record as it is, its category in byte 426.
    const auto records = FileMan::readSysExRecords (content.getData(), content.getSize());
    juce::MemoryBlock image;
    for (const auto& record : records)
        image.append (record.data(), record.size());
    getStore().stageFromImage (image.getData(), image.getSize(), 0);
    // found counts every whole dump read, so commit can later report how many of them were refused
    // as duplicates.
    if (getStore().getNumPending() > 0)
        sysExImport = { file.getFileName(), (int) records.size() };
}

void LibClass::commit (bool append)
{
    auto& store = getStore();
    // found stays 0 for every load that is not SysEx, which keeps the plain commit without a
    // report.
    if (sysExImport.found == 0)
    {
        store.commitPending (append);
        return;
    }
    // A SysEx file's programs are filed like added ones: what the library holds already is refused,
    // and the user is told how many came in.
    const int added = store.commitPendingRefusingDuplicates (append);
    showMessage ("Added " + programsText (added) + " from " + sysExImport.fileName + "; " +
                 duplicatesText (sysExImport.found - added) + ".");
    sysExImport = {};
}

void LibClass::afterStaging()
{
    // An empty library has nothing to append to or to lose, so the staged programs are committed
    // at once as a replacement.
    if (getStore().getNumRecords() == 0)
        commit (false);
    else
        ask ("Append Programs?", {}, "CANCEL", "YES", "NO", TextInputCont::kNoCategory, kImportCode, kAppendValue);
    updateVisibility();
}

// ---- SAVE, CLEAR ALL -------------------------------------------------------------------------------

void LibClass::save (std::function<void (bool)> then)
{
    auto& files = newFileMan();
    files.choose (
        FileMan::saveLibrary, "Untitled",
        [safe = juce::Component::SafePointer<LibClass> (this), &files, then = std::move (then)] (bool chosen) {
            if (safe == nullptr)
                return;
            // An empty library writes nothing (and the questions that lead here need records).
            const auto image = safe->getStore().buildFileImage();
            // written is false on a cancel, an empty image or a failed write. then receives it, so
            // callers replace or clear the library only after a real save.
            const bool written = chosen && image.getSize() > 0 && files.write (files.getChosenFile(), image);
            if (files.getWriteError().isNotEmpty())
                safe->showMessage (files.getWriteError());
            if (then)
                then (written);
        });
}

void LibClass::showMessage (const juce::String& text) { MsgCont::showNotice (*this, messageBox, text); }

void LibClass::clearAll()
{
    // An empty library has nothing to save and is cleared at once. Otherwise YES saves first and
    // clears only after the write, NO clears without saving, and CANCEL keeps it.
    if (getStore().getNumRecords() > 0)
        ask ("Save Current Library?", {}, "CANCEL", "YES", "NO", TextInputCont::kNoCategory, kClearCode,
             kSaveFirstValue);
    else
        getStore().clear();
}

// ---- RENAME, DELETE, ADD CURRENT -------------------------------------------------------------------

void LibClass::rename()
{
    auto& store = getStore();
    if (! store.hasValidSelection())
        return;
    // A copy of the record is kept, not its row, so the answer acts on that record even if the
    // rows change while the question is open.
    const auto record = store.getRecord (store.getSelectedRecord());
    questionedRecord = record;
    const auto name = storedName (record.data());
    // The title quotes all 16 name characters; the field offers the name without trailing blanks,
    // and the overlay starts on the record's own category.
    ask ("Rename " + name + ":", name.trimEnd(), "CANCEL", "OK", {}, record[ProgramDump::kCategoryOffset], kRenameCode,
         kNoValue);
}

void LibClass::deleteSelected()
{
    auto& store = getStore();
    if (! store.hasValidSelection())
        return;
    const auto record = store.getRecord (store.getSelectedRecord());
    questionedRecord = record;
    ask ("Delete " + storedName (record.data()) + " ?", {}, "CANCEL", "OK", {}, TextInputCont::kNoCategory, kDeleteCode,
         kNoValue);
}

void LibClass::addCurrent()
{
    // The program as it is now is what gets filed, whatever happens before OK.
    const auto current = processor.getController().getCurrentProgram();
    programToAdd = current;
    // An exact copy that is already filed is reported at once, without asking for a name.
    if (getStore().contains (current))
        tellAlreadyFiled (current);
    else
        ask ("Program name:", storedName (current.data()).trimEnd(), "CANCEL", "OK", {},
             current[ProgramDump::kCategoryOffset], kAddCode, kNoValue);
}

void LibClass::tellAlreadyFiled (const ProgramDump::Record& record)
{
    // Only the third button is captioned, so the answer comes through textNoPressed, which just
    // closes the overlay for kExistsCode.
    ask (storedName (record.data()).trimEnd() + " Program already exists in the library.", {}, {}, {}, "OK",
         TextInputCont::kNoCategory, kExistsCode, kNoValue);
}

// ---- Answers ---------------------------------------------------------------------------------------

void LibClass::ask (const juce::String& title, const juce::String& text, const juce::String& cancelCaption,
                    const juce::String& okCaption, const juce::String& noCaption, int category, int code, int value)
{
    // The overlay is built on the first question and reused for every later one.
    if (overlay == nullptr)
    {
        overlay = std::make_unique<TextInputCont>();
        overlay->addListener (this);
        addChildComponent (*overlay);
    }
    // Sized each time, since the page may have been resized while the overlay was hidden.
    overlay->setBounds (getLocalBounds());
    overlay->showRequest (title, text, cancelCaption, okCaption, noCaption, category, code, value);
}

void LibClass::closeOverlay()
{
    if (overlay != nullptr)
        overlay->close();
}

void LibClass::textOkPressed (int code, int value)
{
    auto& store = getStore();
    closeOverlay();

    // Answers are told apart by code, and for imports also by value: kAppendValue marks "Append
    // Programs?" and kSaveFirstValue the save-first question.
    if (code == kImportCode && value == kAppendValue)
        commit (true);
    else if (code == kImportCode && value == kSaveFirstValue)
    {
        // The library is replaced only once it is safely in a file: cancelling the save dialog or a
        // failed write keeps it as it was.
        save ([safe = juce::Component::SafePointer<LibClass> (this)] (bool saved) {
            if (safe != nullptr && saved)
            {
                safe->commit (false);
                safe->updateVisibility();
            }
        });
    }
    else if (code == kClearCode)
    {
        save ([safe = juce::Component::SafePointer<LibClass> (this)] (bool saved) {
            if (safe != nullptr && saved)
            {
                safe->getStore().clear();
                safe->updateVisibility();
            }
        });
    }
    else if (code == kDeleteCode)
        store.removeRecord (questionedRecord);
    else if (code == kRenameCode)
    {
        // When renameRecord reports a change, the current filter is applied again, so the list
        // shows the new name or category.
        const auto text = overlay->getText();
        if (store.renameRecord (questionedRecord, text, overlay->getCategory()))
            categoryChosen (store.getFilterCategory());
    }
    else if (code == kAddCode)
    {
        auto text = overlay->getText();
        if (text.isEmpty())
            text = "Untitled";
        auto copy = programToAdd;
        // The category picked in the overlay goes into the copy's category byte before the copy is
        // filed.
        copy[ProgramDump::kCategoryOffset] = (uint8_t) overlay->getCategory();
        // Named and filed under its category, the copy can equal a record already there: then
        // nothing is added, nothing selected and nothing played, and the user is told.
        if (! store.addProgram (text, copy.data(), copy.size()))
            tellAlreadyFiled (LibraryStore::namedRecord (text, copy.data(), copy.size()));
    }
    updateVisibility();
}

void LibClass::textNoPressed (int code, int value)
{
    auto& store = getStore();
    // NO to "Append Programs?" keeps the overlay open for the save-first question. Its YES saves
    // and then replaces the library, its NO replaces without saving.
    if (code == kImportCode && value == kAppendValue)
        ask ("Save the Current Library?", {}, "CANCEL", "YES", "NO", TextInputCont::kNoCategory, kImportCode,
             kSaveFirstValue);
    else
    {
        closeOverlay();
        if (code == kImportCode && value == kSaveFirstValue)
            commit (false);
        else if (code == kClearCode)
            store.clear();
    }
    updateVisibility();
}

void LibClass::textCancelPressed (int, int)
{
    closeOverlay();
    updateVisibility();
}

// ---- List and categories ---------------------------------------------------------------------------

void LibClass::libraryListChanged (int code, int value)
{
    // Category counts are recomputed only for a rebuild carrying kRowsRebuiltValue; every other
    // list change just refreshes buttons and plays the selection.
    if (code == LibraryStore::kRowsRebuilt && value == LibraryStore::kRowsRebuiltValue)
        categories.updateCounts (getStore());
    updateVisibility();
    // Runs on every list change, so any valid selection is sent to the processor again.
    applySelection();
    if (code == LibraryStore::kRowSelected)
        leaveSearchField(); // the chosen program is played on the computer keyboard, not typed
}

void LibClass::libraryListDoubleClicked (int, int) { doneButton.notifyClicked(); }

void LibClass::applySelection()
{
    auto& store = getStore();
    if (! store.hasValidSelection())
        return;
    // As a host would restore a preset: the record becomes the current slot and the edit buffer and
    // goes to the instrument.
    processor.loadFromLibrary (store.getRecord (store.getSelectedRecord()));
}

void LibClass::categoryChosen (int index)
{
    auto& store = getStore();
    // LIST ALL clears the filter label and rebuilds with mode 0. An index from 0 below kListAll
    // sets that category and rebuilds with mode 1. Any other index, such as -1, only refreshes the
    // buttons.
    if (index == CatContainer::kListAll)
    {
        filterLabel.setText ({});
        store.rebuildRows (0);
    }
    else if (juce::isPositiveAndBelow (index, CatContainer::kListAll))
    {
        filterLabel.setText (ParDes::categoryText (index));
        store.setFilterCategory (index);
        store.rebuildRows (1);
    }
    updateVisibility();
}

// ---- Search ----------------------------------------------------------------------------------------

void LibClass::textEditorTextChanged (juce::TextEditor&) { getStore().setSearchText (searchField.getText()); }

void LibClass::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // The first program the search leaves is played, as a click on it would.
    if (getStore().getRowCount() > 0)
        getStore().selectRow (0);
}

void LibClass::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    searchField.clear();
    getStore().setSearchText ({});
    leaveSearchField();
}

void LibClass::leaveSearchField()
{
    // Acts only while the field holds focus, so a selection made from the list does not move focus
    // held elsewhere.
    if (! searchField.hasKeyboardFocus (false))
        return;
    searchField.giveAwayKeyboardFocus();
    // giveKeyboardBack may be unset; focus is then only released.
    if (giveKeyboardBack)
        giveKeyboardBack();
}

std::unique_ptr<juce::ComponentTraverser> LibClass::createKeyboardFocusTraverser()
{
    // Without a default component here, a click on a button or the list leaves the keyboard where it
    // was (the window's play panel) instead of handing it to the first field of the page.
    struct NoDefault : juce::KeyboardFocusTraverser
    {
        juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
    };
    return std::make_unique<NoDefault>();
}

// ---- EXPORT SYSEX ----------------------------------------------------------------------------------

juce::MemoryBlock LibClass::exportImage() const
{
    const auto& store = list.getStore();
    // At most kMaxExport rows, in the order the list shows them. Row i goes to bank i /
    // kProgramsPerBank, slot i % kProgramsPerBank, the same places exportPlace names.
    const int count = juce::jmin (store.getRowCount(), kMaxExport);
    juce::MemoryBlock image;
    for (int i = 0; i < count; ++i)
    {
        const auto dump =
            ProgramDump::programDump (store.getRecord (store.getRows()[(size_t) i]), i / ProgramDump::kProgramsPerBank,
                                      i % ProgramDump::kProgramsPerBank);
        image.append (dump.getData(), dump.getSize());
    }
    return image;
}

juce::String LibClass::exportTitle() const
{
    const int shown = list.getStore().getRowCount(), count = juce::jmin (shown, kMaxExport);
    if (count == 0)
        return {};
    // With more rows than kMaxExport the title reads "the First kMaxExport of shown Programs"; a
    // single row reads "1 Program" and names no range.
    const auto what = shown > count ? "the First " + juce::String (count) + " of " + juce::String (shown) + " Programs"
                      : count == 1  ? juce::String ("1 Program")
                                    : juce::String (count) + " Programs";
    return "Export " + what + " as SysEx to " + exportPlace (0) +
           (count > 1 ? " .. " + exportPlace (count - 1) : juce::String());
}

void LibClass::exportSysEx()
{
    // What the title announces is what is written, whatever the list shows when the user confirms.
    auto image = exportImage();
    if (image.isEmpty())
        return;
    const auto& store = getStore();
    // The suggested file name is the category's name while a category filter is active (mode 1),
    // and "Library" otherwise.
    const auto name = store.getFilterMode() == 1 ? ParDes::categoryText (store.getFilterCategory()) : "Library";
    auto& files = newFileMan();
    files.choose (
        FileMan::exportLibrarySysEx, name,
        [safe = juce::Component::SafePointer<LibClass> (this), &files, image = std::move (image)] (bool chosen) {
            if (safe == nullptr || ! chosen)
                return;
            if (! files.write (files.getChosenFile(), image))
                safe->showMessage (files.getWriteError());
        },
        exportTitle());
}
