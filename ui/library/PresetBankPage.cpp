/*
 * Runs the PRESET BANK page and its SET CURRENT overlay over the controller's "Program Bank". A
 * press in the list comes back through plugFileChanged, which makes that slot current. LOAD and
 * SAVE open asynchronous popup menus whose handlers reach the page only through a SafePointer.
 * Each file action builds a new FileMan. RENAME and SET CURRENT each create their overlay on first
 * use, then show it over the whole page; the overlay reports back through a listener call (OK with
 * a code and slot, or with a target slot, or Cancel). After every action updateVisibility works
 * out again which buttons are shown.
 */
#include "ui/library/PresetBankPage.h"

#include "model/ParDes.h"
#include "plugin/OstrelAudioProcessor.h"
#include "plugin/StateChunks.h"

namespace
{
constexpr juce::uint32 kBackground = 0xff373535, kDarkLine = 0xff0a0a0a, kStatusText = 0xffcebdbd;
constexpr juce::uint32 kOverlayBackground = 0xff191919;
// Shared by the overlay's OK and CANCEL buttons and the page's five buttons.
constexpr int kButtonWidth = 100, kButtonHeight = 34;

// A preset file holds one of the plug-in's chunks: its header and at least its whole layout.
bool isOwnChunk (const juce::MemoryBlock& content, bool program)
{
    const auto header = program ? FileMarkers::kProgramChunk : FileMarkers::kBankChunk;
    const auto wholeBytes = (size_t) (program ? StateChunks::kProgramChunkBytes : StateChunks::kBankSlotsEnd);
    // The size test runs first, so a block shorter than the whole chunk layout is refused before
    // its bytes are compared with the header.
    return content.getSize() >= wholeBytes && memcmp (content.getData(), header.data(), header.size()) == 0;
}
} // namespace

// ---- SET CURRENT overlay ---------------------------------------------------------------------------

TextSetCurCont::TextSetCurCont (OstrelAudioProcessor& p) : processor (p)
{
    field.setMultiLine (false);
    field.setFont (OstrelLookAndFeel::fieldFont (16.0f));
    field.setJustification (juce::Justification::centredLeft);
    addAndMakeVisible (field);
    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        // Both buttons report to this one listener; libButClicked tells them apart by address.
        button->addListener (this);
    }
    // Starts hidden: showOverlay makes it visible and close hides it again.
    setVisible (false);
}

TextSetCurCont::~TextSetCurCont() = default;

juce::String TextSetCurCont::slotText (int slot) const
{
    // The number shown is one-based, so slot 0 of a bank whose first name is "Pad" reads "1
    // Pad", the same text in the menu and in the target box.
    return juce::String (slot + 1) + "    " + processor.getController().getSlotName (MidiCntrState::kProgramBank, slot);
}

void TextSetCurCont::setTarget (int slot)
{
    target = slot;
    // The target and its text are always set together here, so the box never shows a slot other
    // than the one OK would report.
    targetText = slotText (slot);
    repaint();
}

void TextSetCurCont::showOverlay()
{
    const auto current = processor.getController().getCurrentProgram();
    auto name = ProgramDump::readName (current.data(), ProgramDump::NameVariant::editBuffer).trimEnd();
    // A name beginning with "---" counts as no name, the same as an empty one.
    if (name.isEmpty() || name.startsWith ("---"))
        name = "Untitled";
    field.setText (name, false);
    // With no current slot (a negative number) the target falls back to slot 0.
    setTarget (juce::jmax (0, processor.getController().getCurrentSlot()));

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    setVisible (true);
    toFront (false);
    // Focus is asked for only when the field is actually on screen, which it can't be while the
    // parent is hidden.
    if (field.isShowing())
        field.grabKeyboardFocus();
}

void TextSetCurCont::close()
{
    setVisible (false);
    // Besides hiding, close parks the overlay at a small rectangle outside the parent; showOverlay
    // and Plugin_Bank::setCurrent size it to the parent again.
    setBounds (-100, -100, 50, 50);
}

juce::Rectangle<int> TextSetCurCont::getTargetBounds() const
{
    // Centred like the name field, with the same width: on a 800-wide overlay the box starts at x
    // 260, 140 down.
    return { (getWidth() - kFieldWidth) / 2, 140, kFieldWidth, 30 };
}

juce::PopupMenu TextSetCurCont::buildTargetMenu() const
{
    juce::PopupMenu menu;
    // Item ids are kTargetItemBase + slot, so they can't collide with the 0 a dismissed menu
    // returns.
    for (int slot = 0; slot < Bank_Program::kSlots; ++slot)
        menu.addItem (kTargetItemBase + slot, slotText (slot));
    return menu;
}

void TextSetCurCont::targetMenuChosen (int result)
{
    // The base is subtracted to get the slot back; a dismissed menu gives 0, i.e. slot -1000, and
    // the target is only changed when the slot check passes.
    if (Bank_Program::isValidSlot (result - kTargetItemBase))
        setTarget (result - kTargetItemBase);
}

void TextSetCurCont::addListener (textSetCurListener* listener)
{
    // Listeners may only be added or removed on the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void TextSetCurCont::removeListener (textSetCurListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (kOverlayBackground));
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Preset name:", 20, 24, w - 40, 30, juce::Justification::centred, false);
    // The text is centred in a box 180 high, so the "Replace:" line sits near y 114, just above
    // the target box at y 140.
    g.drawText ("Replace:", 20, 24, w - 40, 180, juce::Justification::centred, false);

    const auto box = getTargetBounds();
    g.setColour (juce::Colours::black);
    g.fillRect (box);
    g.setColour (juce::Colours::white);
    g.drawRect (box, 1);
    g.setFont (targetFont);
    g.drawText (targetText, box.reduced (6, 0), juce::Justification::centredLeft, true);
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    field.setBounds ((w - kFieldWidth) / 2, 64, kFieldWidth, 24);
    okButton.setBounds ((w - 220) / 2, 256, kButtonWidth, kButtonHeight);
    // The pair is 100 + 20 + 100 = 220 wide, so (w - 220) / 2 centres it, and CANCEL starts 120 to
    // the right of OK.
    cancelButton.setBounds ((w - 220) / 2 + 120, 256, kButtonWidth, kButtonHeight);
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    // Only a press inside the target box opens the slot menu.
    if (! getTargetBounds().contains (e.getPosition()))
        return;
    auto menu = buildTargetMenu();
    menu.setLookAndFeel (&lookAndFeel.get());
    // The menu returns later; if the overlay has been deleted by then, the SafePointer is null and
    // the choice is dropped.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (getTargetBounds())),
                        [safe = juce::Component::SafePointer<TextSetCurCont> (this)] (int result) {
                            if (safe != nullptr)
                                safe->targetMenuChosen (result);
                        });
}

void TextSetCurCont::libButClicked (LibBut* button, int)
{
    // Every listener hears the slot chosen at the click, whatever an earlier one changed.
    const int chosen = target;
    // Any button other than OK is taken as Cancel.
    const bool ok = button == &okButton;
    // The BailOutChecker stops the calls as soon as a listener's response deletes this overlay.
    listeners.callChecked (juce::Component::BailOutChecker (this), [chosen, ok] (textSetCurListener& l) {
        if (ok)
            l.setCurOkPressed (chosen);
        else
            l.setCurCancelPressed();
    });
}

// ---- PRESET BANK page ------------------------------------------------------------------------------

Plugin_Bank::Plugin_Bank (OstrelAudioProcessor& p, std::shared_ptr<FileDialogs> d)
    : processor (p), dialogs (std::move (d)), list (p)
{
    addAndMakeVisible (list);
    // The page hears the list's presses and double clicks through PlugFileListener.
    list.addListener (this);
    statusLabel.setTextColour (juce::Colour (kStatusText));
    addAndMakeVisible (statusLabel);

    loadButton.setHoverText ("Load preset or preset bank from files.");
    saveButton.setHoverText ("Save th current preset or preset bank.");
    renameButton.setHoverText ("Rename the current preset.");
    setCurrentButton.setHoverText ("Import current preset to the preset bank.");
    for (auto* button : { &loadButton, &saveButton, &renameButton, &setCurrentButton, &doneButton })
    {
        // Buttons are added hidden; updateVisibility then decides which of them are shown.
        addChildComponent (*button);
        button->addListener (this);
    }
    updateVisibility();
}

// The list is a member and still exists when this body runs, so the page removes itself from the
// list's listeners first.
Plugin_Bank::~Plugin_Bank() { list.removeListener (this); }

// A negative current slot (none) is read as slot 0.
int Plugin_Bank::currentSlot() const { return juce::jmax (0, processor.getController().getCurrentSlot()); }

FileMan& Plugin_Bank::newFileMan()
{
    // Each file action replaces fileMan with a new one built over the shared dialogs and the
    // settings folder; the returned reference stays good until the next call.
    fileMan = std::make_unique<FileMan> (dialogs, processor.getController().getFolder().settingsFolder());
    return *fileMan;
}

void Plugin_Bank::showCurrentSlot()
{
    // showSlot selects the row without telling listeners, so showing the page doesn't make a
    // program current again.
    list.showSlot (currentSlot());
    updateVisibility();
}

void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackground));
    g.setColour (juce::Colour (kDarkLine));
    g.fillRect (0, 4, getWidth(), 2);
}

void Plugin_Bank::resized()
{
    const int w = getWidth(), h = getHeight(), x = w - 120;
    // Tall enough for 15 rows.
    list.setBounds (20, 10, 334, 15 * ProgramListView::kRowHeight);
    statusLabel.setBounds (400, h - 30, 400, 24);
    loadButton.setBounds (x, 10, kButtonWidth, kButtonHeight);
    saveButton.setBounds (x, 50, kButtonWidth, kButtonHeight);
    setCurrentButton.setBounds (x, h - 170, kButtonWidth, kButtonHeight);
    renameButton.setBounds (x, h - 130, kButtonWidth, kButtonHeight);
    doneButton.setBounds (x, h - 40, kButtonWidth, kButtonHeight);
    // Only the overlays that exist and are showing are stretched over the page; hidden ones get
    // their bounds when they are next shown.
    for (juce::Component* c : { (juce::Component*) overlay.get(), (juce::Component*) setCurrentOverlay.get() })
        if (c != nullptr && c->isVisible())
            c->setBounds (getLocalBounds());
}

void Plugin_Bank::updateVisibility()
{
    loadButton.setVisible (true);
    // SAVE needs at least one row, and RENAME needs a selected slot.
    saveButton.setVisible (list.getNumRows() > 0);
    renameButton.setVisible (list.getSelectedSlot() >= 0);
    setCurrentButton.setVisible (true);
    doneButton.setVisible (true);
}

// ---- Buttons and menus -----------------------------------------------------------------------------

void Plugin_Bank::libButClicked (LibBut*, int id)
{
    switch (id)
    {
        case kLoadId: showMenu (buildLoadMenu(), loadButton, &Plugin_Bank::loadMenuChosen); break;
        case kSaveId: showMenu (buildSaveMenu(), saveButton, &Plugin_Bank::saveMenuChosen); break;
        case kRenameId: rename(); break;
        case kSetCurrentId: setCurrent(); break;
        default: break; // DONE: the window listens to it
    }
    // Any click, including DONE, runs the visibility check again.
    updateVisibility();
}

// While the pointer is over a button, the status line shows that button's hover text; leaving
// clears it.
void Plugin_Bank::libButEntered (LibBut* button, int) { statusLabel.setText (button->getHoverText()); }

void Plugin_Bank::libButLeft (LibBut*, int) { statusLabel.setText ({}); }

void Plugin_Bank::showMenu (juce::PopupMenu menu, LibBut& at, void (Plugin_Bank::*handler) (int))
{
    menu.setLookAndFeel (&lookAndFeel.get());
    // The menu is anchored to its button, and the chosen item reaches the member-function handler
    // only if the page still exists.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&at),
                        [safe = juce::Component::SafePointer<Plugin_Bank> (this), handler] (int result) {
                            if (safe != nullptr)
                                (safe.getComponent()->*handler) (result);
                        });
}

juce::PopupMenu Plugin_Bank::buildLoadMenu() const
{
    auto& controller = processor.getController();
    juce::PopupMenu menu;
    menu.addItem (kLoadPresetFile, "Load Single Preset File");
    menu.addItem (kLoadBankFile, "Load Preset Bank File");
    menu.addSeparator();
    menu.addItem (kLoadProgramBankFile, "Load Program Bank From File");
    menu.addSeparator();
    // The first four banks and the rest are shown in two groups; bank b's item is kLoadFromBank +
    // b, e.g. 105 for bank 5.
    for (int bank = 0; bank < 4; ++bank)
        menu.addItem (kLoadFromBank + bank, "Load From " + controller.getBankName (bank));
    menu.addSeparator();
    for (int bank = 4; bank < MidiCntrState::kBanks; ++bank)
        menu.addItem (kLoadFromBank + bank, "Load From " + controller.getBankName (bank));
    return menu;
}

void Plugin_Bank::loadMenuChosen (int item)
{
    // The two chunk-file items carry the file chooser's mode numbers, and any item in 100 .. 100 +
    // kBanks - 1 is taken as a bank index.
    if (item == kLoadPresetFile || item == kLoadBankFile)
        loadPresetFile (item == kLoadPresetFile);
    else if (item == kLoadProgramBankFile)
        loadProgramBankFile();
    else if (item >= kLoadFromBank && item < kLoadFromBank + MidiCntrState::kBanks)
        loadFromBank (item - kLoadFromBank);
}

void Plugin_Bank::afterLoad()
{
    // The list reads names from the controller when it paints, so a repaint is enough to show the
    // new presets.
    list.repaint();
    updateVisibility();
}

void Plugin_Bank::loadPresetFile (bool onePreset)
{
    auto& files = newFileMan();
    files.choose (onePreset ? FileMan::openFxPreset : FileMan::openFxBank, {},
                  [safe = juce::Component::SafePointer<Plugin_Bank> (this), &files, onePreset] (bool chosen) {
                      // Acts only if the page still exists, a file was chosen, and that file
                      // exists.
                      if (safe != nullptr && chosen && files.getChosenFile().existsAsFile())
                          safe->restoreChosenFile (files.getChosenFile(), onePreset);
                  });
}

void Plugin_Bank::restoreChosenFile (const juce::File& file, bool onePreset)
{
    // The whole file is read into memory before its header is checked.
    const auto content = FileMan::readFile (file);
    // A restore reaches the whole editor, which may take this page away before it returns.
    const juce::Component::SafePointer<Plugin_Bank> safe (this);
    // Only this plug-in's own chunks: anything else would overwrite presets with noise.
    if (! isOwnChunk (content, onePreset))
    {
        showMessage (file.getFileName() +
                     (onePreset ? " is not a Prophet 12 preset file." : " is not a Prophet 12 preset bank file."));
        return;
    }
    if (onePreset)
    {
        // A single preset replaces only the program being edited.
        processor.setCurrentProgramStateInformation (content.getData(), (int) content.getSize());
    }
    else
    {
        // The bank replaces 99 presets: one undo step (the restore itself starts a new history, so the
        // step is the first of it; the presets come back, the program stays).
        auto& c = processor.getController();
        const auto before = c.snapshotBanks ({ MidiCntrState::kProgramBank });
        // The snapshot has to be taken before the restore overwrites the bank, so the recorded
        // step holds the old presets.
        processor.setStateInformation (content.getData(), (int) content.getSize());
        c.recordBankChange (ProgramHistory::Action::of (ProgramHistory::Action::presetBankLoad), before);
    }
    // Only the page's own follow-up is skipped if the restore removed it.
    if (safe != nullptr)
        safe->afterLoad();
}

void Plugin_Bank::loadProgramBankFile()
{
    auto& files = newFileMan();
    files.loadProgramBank ([safe = juce::Component::SafePointer<Plugin_Bank> (this), &files] (bool found) {
        if (safe == nullptr)
            return;
        if (! found)
        {
            if (files.getChosenFile() != juce::File()) // picked, not cancelled
                safe->showMessage ("No program was found in " + files.getChosenFile().getFileName() + ".");
            return;
        }
        Bank_Program decoded;
        // At most 99 programs are written: with 40 decoded, slots 0 to 39 are replaced and slots
        // 40 to 98 keep their presets.
        const int count = juce::jmin ((int) Bank_Program::kSlots, FileMan::decodeBank (files.getBankDumps(), decoded));
        auto& c = safe->processor.getController();
        // The slot writes run inside changeBanks, together with the action and the bank they
        // touch.
        c.changeBanks (ProgramHistory::Action::of (ProgramHistory::Action::presetBankLoad),
                       { MidiCntrState::kProgramBank }, [&] {
                           for (int slot = 0; slot < count; ++slot)
                               c.putSlot (MidiCntrState::kProgramBank, slot, decoded.getSlot (slot));
                       });
        safe->afterLoad();
    });
}

void Plugin_Bank::loadFromBank (int bank)
{
    auto& controller = processor.getController();
    controller.changeBanks (
        ProgramHistory::Action::of (ProgramHistory::Action::presetBankLoad), { MidiCntrState::kProgramBank }, [&] {
            // All 99 slots of the chosen bank are copied over the "Program Bank", slot for slot.
            for (int slot = 0; slot < Bank_Program::kSlots; ++slot)
                controller.putSlot (MidiCntrState::kProgramBank, slot, controller.getSlot (bank, slot));
        });
    afterLoad();
}

juce::PopupMenu Plugin_Bank::buildSaveMenu() const
{
    // The SAVE menu names the preset in the current slot, not the one selected in the list.
    const auto name = processor.getController().getSlotName (MidiCntrState::kProgramBank, currentSlot());
    juce::PopupMenu menu;
    menu.addItem (kSavePresetFile, "Save " + name + " Preset as");
    menu.addItem (kSaveBankFile, "Save Preset Bank as");
    return menu;
}

void Plugin_Bank::saveMenuChosen (int item)
{
    // The chunks are taken only once the user has confirmed the dialog: taking the program chunk
    // stores the program being edited into the current slot, and taking the bank chunk may make
    // slot 0 current.
    const juce::Component::SafePointer<Plugin_Bank> safe (this);
    // The chunk is built only when the file manager calls it; if the page is gone by then, the
    // bytes come back empty.
    auto chunk = [safe, item] {
        juce::MemoryBlock bytes;
        if (safe == nullptr)
            return bytes;
        if (item == kSavePresetFile)
            safe->processor.getCurrentProgramStateInformation (bytes);
        else
            safe->processor.getStateInformation (bytes);
        return bytes;
    };
    // Builds one completion callback per file manager, which shows that manager's write error if
    // there is one.
    auto report = [safe] (FileMan& files) {
        return [safe, &files] (bool) {
            if (safe != nullptr && files.getWriteError().isNotEmpty())
                safe->showMessage (files.getWriteError());
        };
    };

    if (item == kSavePresetFile)
    {
        auto name = processor.getController().getSlotName (MidiCntrState::kProgramBank, currentSlot());
        auto& files = newFileMan();
        // An empty slot name is offered as "Untitled".
        files.saveBytes (chunk, FileMan::saveFxPreset, name.isNotEmpty() ? name : juce::String ("Untitled"),
                         report (files));
    }
    else if (item == kSaveBankFile)
    {
        auto& files = newFileMan();
        files.saveBytes (chunk, FileMan::saveFxBank, "Prophet 12 Preset Bank", report (files));
    }
    updateVisibility();
}

void Plugin_Bank::showMessage (const juce::String& text) { MsgCont::showNotice (*this, messageBox, text); }

// ---- RENAME ----------------------------------------------------------------------------------------

void Plugin_Bank::rename()
{
    // RENAME works on the selected row's slot, which may differ from the current slot.
    const int slot = list.getSelectedSlot();
    if (! Bank_Program::isValidSlot (slot))
        return;
    const auto record = processor.getController().getSlot (MidiCntrState::kProgramBank, slot);
    const auto name = ProgramDump::readName (record.data(), ProgramDump::NameVariant::slot);
    // The rename overlay is created on first use and kept for later renames.
    if (overlay == nullptr)
    {
        overlay = std::make_unique<TextInputCont>();
        overlay->addListener (this);
        addChildComponent (*overlay);
    }
    overlay->setBounds (getLocalBounds());
    // The category byte comes from the slot's record, and kRenameCode with the slot come back
    // unchanged in textOkPressed.
    overlay->showRequest ("Rename " + name + ":", name, "CANCEL", "OK", {}, record[ProgramDump::kCategoryOffset],
                          kRenameCode, slot);
}

void Plugin_Bank::textOkPressed (int code, int slot)
{
    if (overlay == nullptr)
        return;
    overlay->close();
    // Only this page's rename question, with a valid slot, changes anything.
    if (code != kRenameCode || ! Bank_Program::isValidSlot (slot))
        return;

    // The category is filed even when the name field was emptied.
    const auto text = overlay->getText();
    const int category = overlay->getCategory();
    processor.getController().withBank (MidiCntrState::kProgramBank, [&] (Bank_Program& bank) {
        auto record = bank.getSlot (slot);
        if (text.isNotEmpty())
            ProgramDump::writeName (record.data(), text);
        // The category is stored as a single byte at kCategoryOffset.
        record[ProgramDump::kCategoryOffset] = (uint8_t) category;
        bank.putSlot (slot, record);
    });
    list.repaint();
    updateVisibility();
}

void Plugin_Bank::textCancelPressed (int, int)
{
    if (overlay != nullptr)
        overlay->close();
    updateVisibility();
}

// ---- SET CURRENT -----------------------------------------------------------------------------------

void Plugin_Bank::setCurrent()
{
    // The overlay is created on first use; showOverlay fills in a new name and target each time it
    // opens.
    if (setCurrentOverlay == nullptr)
    {
        setCurrentOverlay = std::make_unique<TextSetCurCont> (processor);
        setCurrentOverlay->addListener (this);
        addChildComponent (*setCurrentOverlay);
    }
    setCurrentOverlay->setBounds (getLocalBounds());
    setCurrentOverlay->showOverlay();
}

void Plugin_Bank::setCurOkPressed (int target)
{
    setCurrentOverlay->close();
    if (! Bank_Program::isValidSlot (target))
        return;
    auto& controller = processor.getController();
    auto record = controller.getCurrentProgram();
    // The program being edited is copied, given the field's name, and written over the target
    // slot.
    ProgramDump::writeName (record.data(), setCurrentOverlay->getText());
    controller.putSlot (MidiCntrState::kProgramBank, target, record);
    processor.setCurrentProgram (target);
    // Selects the target's row without a list notification, so plugFileChanged isn't run a second
    // time.
    list.showSlot (target);
    updateVisibility();
}

void Plugin_Bank::setCurCancelPressed()
{
    setCurrentOverlay->close();
    updateVisibility();
}

// ---- The list --------------------------------------------------------------------------------------

void Plugin_Bank::plugFileChanged (int, int)
{
    updateVisibility();
    const int slot = list.getSelectedSlot();
    // The code and value are ignored, so a right press, which is reported twice, makes the same
    // slot current twice.
    if (Bank_Program::isValidSlot (slot))
        processor.setCurrentProgram (slot);
}

// A double click on a row counts as a click on DONE.
void Plugin_Bank::plugFileDoubleClicked (int, int) { doneButton.notifyClicked(); }
