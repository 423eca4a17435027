/*
 * Hosts the plug-in editor's top component. It lays out the editor page, the bank panel, the
 * keyboard drawer and the overlay panels, and routes their clicks, menus and change messages to
 * the controller. The controller posts notification codes, which handleAsyncUpdate drains on the
 * message thread. Menus are built fresh by buildMenu when opened and shown asynchronously;
 * menuChosen answers them, dispatching on the menu kind captured with the callback. Each optional
 * panel lives in a unique_ptr whose presence is its open state, and layoutPanels re-stacks them
 * after each change. Geometry is read from the processor's editor state on construction, and
 * written back on every layout and on destruction.
 */
#include "ui/main/MainComp.h"
#include "model/ParameterTable.h"
#include "plugin/OstrelAudioProcessor.h"
#include "ui/editor/CommandIds.h"
#include "ui/main/EditorMenus.h"

namespace
{
constexpr int kTopBand = EditorPanel::kTopBand;
constexpr int kBankViewBottom = 20; // the bank panel stops this much above the component's foot
// Stored keyboard heights below this are treated as unset and replaced by kKeyboardHeight.
constexpr int kMinKeyboardHeight = 50;
// The two status texts for the keyboard panel's line; showPresence and toggleMidiSetup choose
// between them.
const juce::String kOnLine = "DSI:  PROPHET 12 KBD ON-LINE", kOffLine = "OFF-LINE";

// The work area of the display the component is on (most of it, when it spans two).
juce::Rectangle<int> displayArea (const juce::Component& c)
{
    return EditorPanel::workAreaFor (juce::Desktop::getInstance().getDisplays().displays, c.getScreenBounds());
}
} // namespace

// transfer is built from controller, so controller must be initialised first, as members are
// initialised in declaration order. The numbered steps below also depend on their order: for
// example, the geometry is loaded in step 1 before step 6 reads it.
MainComp::MainComp (OstrelAudioProcessor& p) : processor (p), controller (p.getController()), transfer (controller)
{
    // Set before any child exists, so the children inherit this look and feel.
    setLookAndFeel (&lookAndFeel.get());

    // 1. The geometry the last editor left behind.
    auto& state = processor.getEditorState();
    // When loadGeometry gives nothing, the geometry the processor already holds stays as it is.
    if (auto stored = SettingsFiles::loadGeometry (controller.getFolder().geometryFile()))
        state.geometry = *stored;

    // 2. Listen to the controller.
    controller.addStateListener (this);
    controller.addStateChangeListener (this);

    // 3. No chain survives a closed editor: its overlay went with it.
    const auto display = displayArea (*this);
    if (controller.isChained())
        controller.finishChainedTransfer();

    // 4. The shared knob and key pictures.
    processor.getSkin().loadImages();

    // 5. The panels.
    bankPanel = std::make_unique<BankComp> (controller);
    // Added hidden; toggleBankView shows it.
    addChildComponent (*bankPanel);
    bankPanel->addChangeListener (this);
    bankPanel->getOkButton().addListener (this);
    bankPanel->getGrid().addListener (this);

    editorPanel = std::make_unique<EditorPanel> (processor);
    addAndMakeVisible (*editorPanel);
    gestureWatcher = std::make_unique<GestureWatcher> (processor);
    // true: the watcher also hears the mouse events of every child of the page. A press and
    // release on any control therefore begin and end one edit gesture.
    editorPanel->addMouseListener (gestureWatcher.get(), true);
    editorPanel->addChangeListener (this);
    for (int i = 0; i < AppBar::kNumFunctionButtons; ++i)
        editorPanel->getAppBar().getFunctionButton (i).addListener (this);
    editorPanel->getAppBar().getChannelLabel().addChangeListener (this);
    editorPanel->getAppBar().getWindowButton().addListener (this);
    editorPanel->getLcd().addChangeListener (this);
    editorPanel->getSettingsButton().addChangeListener (this);
    editorPanel->getZoomCorner().addChangeListener (this);

    keyboard = std::make_unique<KeyBrd> (controller);
    addAndMakeVisible (*keyboard);
    keyboard->addChangeListener (this);

    // 6. Size and scale from the geometry, within the display.
    const auto& g = state.geometry;
    // A stored size under 100 pixels counts as unset: a width of 0 becomes kDefaultWidth. Both
    // sizes are then clamped to 10 pixels inside the display.
    int width = g.main.getWidth() < 100 ? kDefaultWidth : g.main.getWidth();
    int height = g.main.getHeight() < 100 ? kDefaultHeight : g.main.getHeight();
    width = juce::jmin (width, display.getWidth() - 10);
    height = juce::jmin (height, display.getHeight() - 10);
    // Scales under 0.1, including an unset 0, become 1 before the clamp.
    float scale = (float) g.editorScale;
    if (scale < 0.1f)
        scale = 1.0f;
    // An older editor may have left a size too small to read.
    scale = juce::jlimit (kMinReadableScale, 1.5f, scale);
    keyboardHeight = g.keyboard.getHeight() < kMinKeyboardHeight ? kKeyboardHeight : g.keyboard.getHeight();
    // The page height follows the scale linearly: scale 1 gives kPageHeightPerScale + kPageExtra.
    pageHeight = (int) (scale * (float) kPageHeightPerScale) + kPageExtra;
    editorPanel->setBounds (0, 0, width, pageHeight);
    editorPanel->setEditorScale (scale);
    // The zoom corner shows a percent: scale 1.25 shows 125.
    editorPanel->getZoomCorner().setZoomPercent (juce::roundToInt (scale * 100.0f));
    setSize (width, height);

    // 7. The about panel, once in the processor's life.
    if (! state.aboutShown && writeDialog == nullptr)
    {
        // aboutShown lives in the processor's editor state, so later editors of the same processor
        // skip this panel.
        state.aboutShown = true;
        aboutPanel = std::make_unique<AboutPanel> (JucePlugin_VersionString, getWidth(), kAboutMilliseconds);
        // The panel closes through its change message, which changeListenerCallback answers by
        // resetting it.
        aboutPanel->addChangeListener (this);
        addAndMakeVisible (*aboutPanel);
        layoutPanels();
    }

    // Until the globals requested at the end are answered, the status shows whatever the
    // controller last heard.
    presenceText = controller.hasInstrumentAnswered() ? kOnLine : kOffLine;

    // 8. The library's last write when the previous editor closed failed: the user hears of it now
    // (the records wait in memory for the library page).
    if (const auto& keeper = state.libraryKeeper; keeper != nullptr)
        if (const auto reason = keeper->takeFailureToReport(); reason.isNotEmpty())
            showMessage (FileMan::failureText (keeper->getFile(), reason));

    // 9. Show the program and ask whether the instrument is there.
    editorPanel->refreshAll();
    editorPanel->getAppBar().setChannel (controller.getMidiChannel());
    // The answer arrives as a globalsReceived notification and switches the status to on-line.
    controller.requestGlobals();
}

MainComp::~MainComp()
{
    // Teardown order matters. The timer and controller listeners go first, so no callback reaches
    // a half-destroyed component. Then the geometry is saved and any transfer is ended and
    // recorded. Only after that are the panels destroyed.
    stopTimer();
    controller.removeStateListener (this);
    controller.removeStateChangeListener (this);
    // Drops any pending handleAsyncUpdate call.
    cancelPendingUpdate();

    auto& state = processor.getEditorState();
    SettingsFiles::saveGeometry (controller.getFolder().geometryFile(), state.geometry);

    // A chain left open after a transmit is closed here too.
    if (transfer.isTransmitting() || controller.isChained())
        transfer.finish();
    // An unfinished receive still becomes one undo step, holding whatever arrived.
    recordReceivedBanks();

    for (int i = 0; i < AppBar::kNumFunctionButtons; ++i)
        editorPanel->getAppBar().getFunctionButton (i).removeListener (this);
    editorPanel->getAppBar().getWindowButton().removeListener (this);
    bankPanel->getOkButton().removeListener (this);
    bankPanel->getGrid().removeListener (this);

    // Nothing the editor started may sound on once it is gone.
    keyboard->releaseAllNotes();
    libraryWindow.reset();
    midiSetup.reset();
    bankPanel.reset();
    // The mouse listener is removed before the page is destroyed. endEditGesture closes any
    // gesture that a held button left open.
    editorPanel->removeMouseListener (gestureWatcher.get());
    processor.endEditGesture();
    editorPanel.reset();
    aboutPanel.reset();
    writeDialog.reset();
    progressOverlay.reset();
    keyboard.reset();
    // Cleared last, once every child that used the look and feel is gone.
    setLookAndFeel (nullptr);
}

// ---- Notifications ----------------------------------------------------------------------------------

void MainComp::handleAsyncUpdate()
{
    // Drains every queued code in one pass, so many notifications posted between message-loop
    // turns cost a single update.
    for (auto code : controller.takeNotifications())
        handleNotification (code);
    // Whatever changed, the LCD's edited mark and compare text follow the program.
    const bool comparing = controller.isComparing();
    // While comparing, the edited mark is off and the compare flag is on, whatever the edit state.
    editorPanel->getLcd().setEditState (controller.isCurrentProgramEdited() && ! comparing, comparing);
}

void MainComp::handleNotification (int32_t c)
{
    // Channel messages first: on channel 16 their kind bytes are not those of channels 1..15.
    if (const auto event = Notification::channelEvent (c))
    {
        showChannelEvent (*event);
        return;
    }

    using Kind = Notification::Kind;
    const auto n = Notification::decode (c);
    switch (n.kind)
    {
        case Kind::parameterChanged: editorPanel->routeValue (n.position, n.value, false); break;
        case Kind::programReplaced:
            editorPanel->refreshAll();
            // Only a program replaced from the edit buffer answers a pending RECEIVE. Other
            // replacements leave the wait, and its timeout, running.
            if (awaitingReceive && controller.getCurrentPlace().origin.kind == ProgramHistory::Origin::editBuffer)
            {
                awaitingReceive = false;
                say (Feedback::kReceived);
            }
            break;
        // globalsRequested marks the instrument off-line until it answers; globalsReceived marks
        // it on-line.
        case Kind::globalsReceived: showPresence (true); break;
        case Kind::globalsRequested: showPresence (false); break;
        case Kind::bankReceiveFinished: finishTransfer(); break;
        case Kind::bankReceiveProgress:
            if (progressOverlay != nullptr)
                progressOverlay->setProgress (n.program, Transfers::progressLabel (n.bank, n.program));
            break;
        case Kind::bankChanged: bankPanel->refresh(); break;
        case Kind::sliderLatchChanged:
            // A sub of 0 means the first latch; any other value means the second.
            editorPanel->showSliderLatch (n.sub == 0 ? ParameterTable::kSliderLatch1 : ParameterTable::kSliderLatch2);
            repaintSliders();
            break;
        case Kind::sliderChanged: repaintSliders(); break;
        // An editorCommand code may carry a command that jumps to a page; stateEvent handles that.
        case Kind::editorCommand: stateEvent (c); break;
        case Kind::fileNotWritten: reportFileNotWritten(); break;
        case Kind::none: break;
    }
}

void MainComp::showChannelEvent (const Notification::ChannelEvent& event)
{
    // Notes are played by the instrument, not shown; the wheels follow.
    if (event.status == 0xB0 && ((event.data >> 7) & 0x7F) == 1)
        keyboard->getModWheel().setValue (event.data & 0x7F, false);
    else if (event.status == 0xE0)
        keyboard->getPitchWheel().setValue ((event.data >> 7) & 0x7F, false);
}

void MainComp::showPresence (bool onLine)
{
    presenceText = onLine ? kOnLine : kOffLine;
    // A message being shown stays its while; the presence comes back after it.
    if (! sayingSomething)
        keyboard->setStatusText (presenceText);
    // Only the status strip at the top left of the keyboard panel is repainted.
    keyboard->repaint (20, 0, 200, 20);
    if (midiSetup != nullptr)
        midiSetup->setStatusText (presenceText);
}

void MainComp::repaintSliders()
{
    // Group (0, 0) holds the two sliders and the pad. Any that are missing are skipped.
    auto& sliders = editorPanel->getGroup (0, 0);
    for (int which = 1; which <= 2; ++which)
        if (auto* slider = sliders.getSlider (which))
            slider->repaint();
    if (auto* pad = sliders.getPad())
        pad->repaint();
}

void MainComp::reportFileNotWritten()
{
    // The bank image or settings file could not be written after a change: memory keeps it, the next
    // change or the close tries again.
    if (const auto failure = controller.takeWriteFailure(); ! failure.wasWritten())
    {
        const auto text = FileMan::failureText (failure.file, failure.reason);
        // If the same text is already showing, it is not shown again, so repeated failures of one
        // file leave the visible box as it is.
        if (messageBox == nullptr || ! messageBox->isVisible() || messageBox->getText() != text)
            showMessage (text);
    }
}

void MainComp::stateEvent (int code)
{
    // The code is decoded again and anything but an editor command is ignored. A command whose
    // page is 0 or less changes nothing.
    const auto n = Notification::decode (code);
    if (n.kind != Notification::Kind::editorCommand)
        return;
    const int page = KeyPlayClass::pageForCommand (n.command);
    if (page > 0)
        editorPanel->showPage (page);
}

// ---- Commands ---------------------------------------------------------------------------------------

void MainComp::performCommand (int id)
{
    // The panels that replace the page do not open over the write dialog.
    const bool writing = writeDialog != nullptr;
    // Null when no function button carries this id. openMenu then shows the menu without a target
    // component.
    auto* button = editorPanel->getAppBar().findFunctionButton (id);
    switch (id)
    {
        case CommandId::banks:
            if (! writing)
                toggleBankView();
            break;
        case CommandId::midiSetup:
            if (! writing)
                toggleMidiSetup();
            break;
        case CommandId::receive: receiveEditBuffer(); break;
        case CommandId::sendCurrentProgram: Transfers::sendCurrentProgram (controller); break;
        // WRITE is not blocked by the open dialog: a second press closes it.
        case CommandId::write: toggleWriteDialog(); break;
        case CommandId::toggleAbout:
            if (! writing)
                toggleAbout();
            break;
        case CommandId::fileMenu: openMenu (Menu::file, button); break;
        case CommandId::editMenu: openMenu (Menu::edit, button); break;
        case CommandId::sendMenu: openMenu (Menu::send, button); break;
        default: break;
    }
}

// ---- Menus ------------------------------------------------------------------------------------------

juce::PopupMenu MainComp::buildMenu (Menu which)
{
    // Built on every open, so names, ticks and enabled states show the state at that moment.
    const auto current = controller.getCurrentProgram();
    const auto currentName = ProgramDump::readName (current.data(), ProgramDump::NameVariant::slot);
    auto clipName = [this] { return clipboard.name(); };

    switch (which)
    {
        case Menu::send:
            return EditorMenus::sendMenu (
                currentName,
                controller.getSlotName (MidiCntrState::kProgramBank, juce::jmax (0, controller.getCurrentSlot())));
        case Menu::file: return EditorMenus::fileMenu (currentName);
        case Menu::edit:
        {
            auto m = EditorMenus::editMenu (currentName, clipName(), clipboardFull);
            const auto undo = controller.nextUndo(), redo = controller.nextRedo();
            // A missing undo or redo step becomes an empty text, which addHistoryItems turns into
            // a disabled item. canCompare is passed as true.
            EditorMenus::addHistoryItems (m, undo ? controller.describe (*undo) : juce::String(),
                                          redo ? controller.describe (*redo) : juce::String(), true,
                                          controller.isComparing());
            EditorMenus::addExploreItem (m, explorePanel != nullptr);
            return m;
        }
        case Menu::channel: return EditorMenus::channelMenu (controller.getMidiChannel());
        case Menu::programPicker:
        {
            juce::StringArray banks, programs;
            for (int b = 0; b < ProgramDump::kUserBanks; ++b)
                banks.add (controller.getBankName (b));
            // The bank is clamped into 0..kBanks-1 only for reading slot names. The unclamped
            // current bank decides the tick, so a negative bank ticks no bank.
            const int bank = juce::jlimit (0, MidiCntrState::kBanks - 1, controller.getCurrentBank());
            for (int p = 0; p < ProgramDump::kProgramsPerBank; ++p)
                programs.add (controller.getSlotName (bank, p));
            return EditorMenus::programPicker (banks, controller.getCurrentBank(), programs,
                                               controller.getCurrentProgramNumber());
        }
        case Menu::slotProgram:
            // menuBank and menuSlot were set by setMenuSlot in gridChanged just before the menu
            // opened.
            return EditorMenus::slotProgramMenu (controller.getSlotName (menuBank, menuSlot), clipName(),
                                                 clipboardFull);
        case Menu::slotCategory:
            // The category byte is read straight from the stored record, 0-based as categoryMenu
            // expects.
            return EditorMenus::categoryMenu (controller.getSlot (menuBank, menuSlot)[ProgramDump::kCategoryOffset]);
        case Menu::lcdCategory: return EditorMenus::categoryMenu (current[ProgramDump::kCategoryOffset]);
        case Menu::presets: return EditorMenus::presetsMenu (controller.getCurrentBank());
        case Menu::bankFile:
        {
            juce::StringArray names;
            for (int b = 0; b < ProgramDump::kUserBanks; ++b)
                names.add (controller.getBankName (b));
            return EditorMenus::bankFileMenu (names);
        }
        case Menu::transfer: return EditorMenus::transferMenu (Transfers::transferMenu (controller));
        case Menu::none: break;
    }
    return {};
}

void MainComp::openMenu (Menu which, juce::Component* target, juce::Rectangle<int> screenArea)
{
    lastMenuKind = which;
    // The kind and the built menu are both kept in members before the menu is shown.
    lastMenu = buildMenu (which);
    lastMenu.setLookAndFeel (&lookAndFeel.get());
    auto options = juce::PopupMenu::Options();
    if (target != nullptr)
        options = options.withTargetComponent (target);
    if (! screenArea.isEmpty())
        options = options.withTargetScreenArea (screenArea);
    juce::Component::SafePointer<MainComp> safe (this);
    // The callback captures a SafePointer and the menu kind by value. If the editor closed
    // meanwhile, the choice is dropped; a later menu cannot change which handler answers this one.
    lastMenu.showMenuAsync (options, [safe, which] (int id) {
        if (safe != nullptr)
            safe->menuChosen (which, id);
    });
}

FileMan& MainComp::newFileMan()
{
    // Replaces any previous FileMan with a new one, built from the shared dialog state and the
    // settings folder. The caller's callback then uses the returned reference.
    fileMan =
        std::make_unique<FileMan> (processor.getEditorState().fileDialogs, controller.getFolder().settingsFolder());
    return *fileMan;
}

void MainComp::saveFile (const juce::MemoryBlock& bytes, int mode, const juce::String& suggestedName)
{
    auto& files = newFileMan();
    files.saveBytes (bytes, mode, suggestedName, [this, &files] (bool) {
        // Only a write error is reported; a cancelled dialog leaves none and stays silent.
        if (files.getWriteError().isNotEmpty())
            showMessage (files.getWriteError());
    });
}

void MainComp::showMessage (const juce::String& text) { MsgCont::showNotice (*this, messageBox, text); }

void MainComp::reportNoProgram (const FileMan& files)
{
    // A cancelled dialog leaves no file chosen: only a file that was read and refused is reported.
    if (files.getChosenFile() != juce::File())
        showMessage ("No program was found in " + files.getChosenFile().getFileName() + ".");
}

void MainComp::copyProgram (const ProgramDump::Record& record)
{
    clipboard.setData (record.data(), record.size());
    clipboard.name();
    // Once set, paste items act on the clipboard and show its name.
    clipboardFull = true;
}

void MainComp::afterBankChange()
{
    // Posts kBankChanged for other listeners, and refreshes the bank list at once if it is
    // showing.
    controller.postNotification (Notification::kBankChanged);
    if (bankView)
        bankPanel->refresh();
}

void MainComp::menuChosen (Menu which, int id)
{
    // 0 is what every kind of menu answers when dismissed.
    if (id == EditorMenus::kNoItem)
        return;

    switch (which)
    {
        case Menu::send: sendMenuChosen (id); break;
        case Menu::file: fileMenuChosen (id); break;
        case Menu::edit: editMenuChosen (id); break;
        case Menu::channel: channelMenuChosen (id); break;
        case Menu::programPicker: programPickerChosen (id); break;
        case Menu::slotProgram: slotProgramMenuChosen (id); break;
        case Menu::slotCategory: slotCategoryChosen (id); break;
        case Menu::lcdCategory: lcdCategoryChosen (id); break;
        case Menu::presets: presetsMenuChosen (id); break;
        case Menu::bankFile: bankFileMenuChosen (id); break;
        case Menu::transfer:
            // Only ids that map to a chain start a transfer; all others are ignored.
            if (auto chain = Transfers::chainForMenuId (id))
                startTransfer (chain->mode, chain->firstBank);
            break;
        case Menu::none: break;
    }
}

void MainComp::sendMenuChosen (int id)
{
    using namespace EditorMenus;
    switch (id)
    {
        case SendItem::currentProgram: Transfers::sendCurrentProgram (controller); break;
        case SendItem::slotProgram: controller.sendCurrentSlot(); break;
        default: break;
    }
}

void MainComp::fileMenuChosen (int id)
{
    using namespace EditorMenus;
    switch (id)
    {
        case FileItem::loadProgram:
        {
            auto& files = newFileMan();
            files.loadSingleProgram ([this, &files] (bool ok) {
                if (! ok)
                {
                    reportNoProgram (files);
                    return;
                }
                // The loaded program becomes current as one undo step of kind file, then goes to
                // the instrument's edit buffer.
                controller.setCurrentProgram (files.getProgram().getData(),
                                              ProgramHistory::Action::of (ProgramHistory::Action::file));
                Transfers::sendCurrentProgram (controller);
            });
            break;
        }
        case FileItem::saveProgram:
        case FileItem::saveProgramAsSysEx:
        {
            const auto current = controller.getCurrentProgram();
            // Both ids write the same edit-buffer dump; only the FileMan mode differs. The
            // suggested file name is the program's name, trimmed.
            saveFile (ProgramDump::editBufferDump (current),
                      id == FileItem::saveProgram ? FileMan::saveProgram : FileMan::saveProgramSysEx,
                      ProgramDump::readName (current.data(), ProgramDump::NameVariant::slot).trim());
            break;
        }
        case FileItem::about:
            // As with the function button, About does not open over the write dialog.
            if (writeDialog == nullptr)
                toggleAbout();
            break;
        default: break;
    }
}

void MainComp::editMenuChosen (int id)
{
    using namespace EditorMenus;
    switch (id)
    {
        case EditItem::copy:
            // The copy is also sent to the instrument's edit buffer, so both hold what was copied.
            copyProgram (controller.getCurrentProgram());
            Transfers::sendCurrentProgram (controller);
            break;
        case EditItem::paste:
            // Paste with nothing copied does nothing.
            if (! clipboardFull)
                break;
            // The paste is one undo step of kind paste, then the program is sent.
            controller.setCurrentProgram (clipboard.getData(),
                                          ProgramHistory::Action::of (ProgramHistory::Action::paste));
            Transfers::sendCurrentProgram (controller);
            break;
        case EditItem::undo:
        case EditItem::redo:
        case EditItem::compare: performHistoryCommand (id); break;
        case EditItem::explore: toggleExplorePanel(); break;
        default:
            // Any other id is tried as a voice page jump. Unknown ids give -1 and are ignored.
            if (const int page = pageForVoiceItem (id); page > 0)
                editorPanel->showPage (page);
            break;
    }
}

void MainComp::channelMenuChosen (int channel)
{
    // Ids outside 1..16 are ignored; any other id is the channel.
    if (channel < EditorMenus::ChannelItem::first || channel > EditorMenus::ChannelItem::last)
        return;
    controller.setMidiChannel (channel);
    editorPanel->getAppBar().setChannel (channel);
}

void MainComp::programPickerChosen (int id)
{
    using EditorMenus::PickerItem::firstBank, EditorMenus::PickerItem::firstProgram;
    // Starts from the current bank and program, and changes only the one the id names. Id 1005
    // keeps the bank and picks program 5; id 100002 keeps the program number and moves to bank 2.
    int bank = controller.getCurrentBank(), program = controller.getCurrentProgramNumber();
    if (id >= firstBank && id < firstBank + ProgramDump::kUserBanks)
        bank = id - firstBank;
    else if (id >= firstProgram && id < firstProgram + ProgramDump::kProgramsPerBank)
        program = id - firstProgram;
    else
        return;
    // The flat index is bank * kProgramsPerBank + program, with negative parts clamped to 0. With
    // 99 programs per bank, bank 2 program 5 is 203.
    controller.selectProgram (juce::jmax (0, bank) * ProgramDump::kProgramsPerBank + juce::jmax (0, program),
                              ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
}

void MainComp::slotProgramMenuChosen (int id)
{
    using namespace EditorMenus;
    switch (id)
    {
        case SlotItem::copy:
            copyProgram (controller.getSlot (menuBank, menuSlot));
            Transfers::sendCurrentProgram (controller);
            break;
        case SlotItem::paste:
            if (! clipboardFull)
                break;
            // Written both into the stored bank and into the same location on the instrument;
            // afterBankChange then refreshes the list.
            controller.putSlot (menuBank, menuSlot, clipboard.getData());
            controller.sendSysEx (ProgramDump::programDump (clipboard.getData(), menuBank, menuSlot));
            afterBankChange();
            break;
        case SlotItem::save:
        case SlotItem::saveAsSysEx:
        {
            const auto bytes = controller.withBank (
                menuBank, [this] (Bank_Program& bank) { return FileMan::singleProgramFile (bank, menuSlot); });
            saveFile (bytes, id == SlotItem::save ? FileMan::saveProgram : FileMan::saveProgramSysEx,
                      controller.getSlotName (menuBank, menuSlot).trim());
            break;
        }
        case SlotItem::load:
        {
            auto& files = newFileMan();
            // Copied out now, because menuBank and menuSlot may change before the file dialog
            // answers.
            const int bank = menuBank, slot = menuSlot;
            files.loadSingleProgram ([this, &files, bank, slot] (bool ok) {
                if (! ok)
                {
                    reportNoProgram (files);
                    return;
                }
                const auto& record = files.getProgram().getData();
                controller.putSlot (bank, slot, record);
                controller.sendSysEx (ProgramDump::programDump (record, bank, slot));
                afterBankChange();
            });
            break;
        }
        default: break;
    }
}

namespace
{
// The category a category menu's item stands for, or -1.
int categoryOfItem (int id)
{
    using EditorMenus::CategoryItem::first, EditorMenus::CategoryItem::last;
    // Id 1 gives category 0 and id 26 gives 25; anything else gives -1.
    return id >= first && id <= last ? id - first : -1;
}
} // namespace

void MainComp::slotCategoryChosen (int id)
{
    const int category = categoryOfItem (id);
    if (category < 0)
        return;
    // Only the category byte of the stored slot changes; nothing is sent to the instrument here.
    auto record = controller.getSlot (menuBank, menuSlot);
    record[ProgramDump::kCategoryOffset] = (uint8_t) category;
    controller.putSlot (menuBank, menuSlot, record);
    afterBankChange();
}

void MainComp::lcdCategoryChosen (int id)
{
    // The category is a byte of the program, which the LCD, the bank list and "WRITE" read. The
    // instrument has no parameter for it: it travels with the next dump or write.
    const int category = categoryOfItem (id);
    if (category < 0)
        return;
    // Stored through storeValue at the category byte's offset; then only the LCD is refreshed.
    controller.storeValue (ProgramDump::kCategoryOffset, category);
    editorPanel->refreshLcd();
}

void MainComp::presetsMenuChosen (int id)
{
    using namespace EditorMenus;
    using Action = ProgramHistory::Action;
    const int bank = controller.getCurrentBank();
    // A current bank outside 0..kBanks-1 disables both actions.
    if (bank < 0 || bank >= MidiCntrState::kBanks)
        return;
    // Each replaces 99 programs at once: one undo step, named in the EDIT menu.
    if (id >= PresetsItem::firstFactoryTarget && id <= PresetsItem::lastFactoryTarget)
    {
        // Id 100 loads factory bank 0 into the current bank, up to id 103, which loads factory
        // bank 3.
        const int factoryBank = id - PresetsItem::firstFactoryTarget;
        // changeBanks receives the undo action, the banks it touches and the change to apply, so
        // the step can restore the whole bank.
        controller.changeBanks (
            Action::ofBank (Action::bankFactory, bank, factoryBank), { bank }, [this, bank, factoryBank] {
                controller.withBank (bank, [factoryBank] (Bank_Program& b) { b.loadFactory (factoryBank); });
            });
    }
    else if (id == PresetsItem::initialiseUserBank && bank < ProgramDump::kUserBanks)
    {
        controller.changeBanks (Action::ofBank (Action::bankInitialise, bank), { bank }, [this, bank] {
            controller.withBank (bank, [] (Bank_Program& b) { b.reset (false); });
        });
    }
    else
    {
        return;
    }
    // Reached only after one of the two changes was made.
    afterBankChange();
}

void MainComp::bankFileMenuChosen (int id)
{
    using namespace EditorMenus;
    // inRange(first) is true for first..first + kUserBanks - 1. The hundred of an id picks the
    // action and the remainder picks the bank.
    const auto inRange = [id] (int first) { return id >= first && id < first + ProgramDump::kUserBanks; };
    if (inRange (BankFileItem::firstLoad))
    {
        auto& files = newFileMan();
        // Computed before the dialog opens, so the callback captures the bank as a value.
        const int bank = id - BankFileItem::firstLoad;
        files.loadProgramBank ([this, &files, bank] (bool ok) {
            if (! ok)
            {
                reportNoProgram (files);
                return;
            }
            controller.changeBanks (
                ProgramHistory::Action::ofBank (ProgramHistory::Action::bankFile, bank), { bank }, [&] {
                    controller.withBank (bank,
                                         [&files] (Bank_Program& b) { FileMan::decodeBank (files.getBankDumps(), b); });
                });
            afterBankChange();
        });
    }
    else if (inRange (BankFileItem::firstSave) || inRange (BankFileItem::firstSaveAsSysEx))
    {
        // The SysEx range decides both the mode and the offset: 302 saves bank 2 as SysEx, and 202
        // saves bank 2 as a plain bank file.
        const bool sysEx = inRange (BankFileItem::firstSaveAsSysEx);
        const int bank = id - (sysEx ? BankFileItem::firstSaveAsSysEx : BankFileItem::firstSave);
        const auto bytes =
            controller.withBank (bank, [bank] (Bank_Program& b) { return FileMan::programBankFile (b, bank); });
        saveFile (bytes, sysEx ? FileMan::saveBankSysEx : FileMan::saveBank, FileMan::suggestedBankName (bank));
    }
}

void MainComp::toggleBankView()
{
    bankView = ! bankView;
    // "BANKS" stays lit while the bank view is open, as the page button of the page shown does.
    if (auto* banksButton = editorPanel->getAppBar().findFunctionButton (CommandId::banks))
        banksButton->setSelected (bankView);
    if (bankView)
    {
        bankPanel->showCurrentBank();
        bankPanel->setVisible (true);
    }
    else
    {
        bankPanel->setVisible (false);
        // When hidden, the panel is also parked off the left edge at a 10-pixel size.
        bankPanel->setBounds (-20, kTopBand, 10, 10);
    }
    // layoutPanels gives the page back its full height, or cuts it down to the top band.
    layoutPanels();
}

void MainComp::toggleWriteDialog()
{
    // A second WRITE closes the dialog without writing.
    if (writeDialog != nullptr)
    {
        writeDialog.reset();
        return;
    }
    const auto record = controller.getCurrentProgram();
    // The dialog starts from the edited program's current bank, program number, name and category.
    writeDialog =
        std::make_unique<WriteSnd> (controller, controller.getCurrentBank(), controller.getCurrentProgramNumber(),
                                    ProgramDump::readName (record.data(), ProgramDump::NameVariant::slot),
                                    (int) record[ProgramDump::kCategoryOffset]);
    // Its buttons report to stsButClicked, which either performs the write or closes the dialog.
    writeDialog->getWriteButton().addListener (this);
    writeDialog->getCancelButton().addListener (this);
    addAndMakeVisible (*writeDialog);
    layoutPanels();
}

void MainComp::toggleExplorePanel()
{
    if (explorePanel != nullptr)
    {
        explorePanel.reset();
        return;
    }
    explorePanel = std::make_unique<ExplorePanel> (controller);
    explorePanel->onClose = [this] {
        // The panel's own button is still in its click: the panel goes after it.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)] {
            if (safe != nullptr)
                safe->explorePanel.reset();
        });
    };
    addAndMakeVisible (*explorePanel);
    layoutPanels();
}

void MainComp::toggleAbout()
{
    if (aboutPanel != nullptr)
    {
        aboutPanel.reset();
        return;
    }
    aboutPanel = std::make_unique<AboutPanel> (JucePlugin_VersionString, getWidth(), 0);
    aboutPanel->addChangeListener (this);
    addAndMakeVisible (*aboutPanel);
    layoutPanels();
}

void MainComp::toggleMidiSetup()
{
    if (midiSetup != nullptr)
    {
        // Closing the panel saves the port choices. A failed write is reported, but the panel
        // closes anyway.
        if (const auto written = controller.savePortsFile(); ! written.wasWritten())
            showMessage (FileMan::failureText (written.file, written.reason));
        midiSetup.reset();
        return;
    }
    midiSetup = std::make_unique<MIDI_Setup> (controller);
    midiSetup->addChangeListener (this);
    midiSetup->setStatusText (controller.hasInstrumentAnswered() ? kOnLine : kOffLine);
    addAndMakeVisible (*midiSetup);
    layoutPanels();
    // Asks for the globals, so the panel's status follows the instrument's answer.
    controller.requestGlobals();
}

void MainComp::showLibraryWindow()
{
    if (libraryWindow == nullptr)
    {
        // Created on first use and then kept; later calls only show it again.
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor, processor.getEditorState().fileDialogs);
        libraryWindow->addCloseListener (this);
    }
    // Told whether a transfer is running, because the library waits for any transfer to end.
    libraryWindow->getContent().setWaitingForTransfer (progressOverlay != nullptr);
    libraryWindow->show();
}

void MainComp::startTransfer (int mode, int firstBank)
{
    transferName = Feedback::transferName (mode, controller.getBankName (firstBank));
    // These three modes count as receives; every other mode counts as a transmit for the messages
    // shown.
    transferReceives = mode == Transfers::kReceiveBank || mode == Transfers::kReceiveUserBanks ||
                       mode == Transfers::kReceiveFactoryBanks;
    // With no output port nothing would ever go out or come back: the overlay would wait for ever.
    if (! controller.getPorts().isOutputOpen())
    {
        say (transferReceives ? Feedback::kReceiveOffLine : Feedback::kTransmitOffLine);
        return;
    }
    progressOverlay = std::make_unique<ProgBar> (getWidth(), getHeight());
    progressOverlay->getCancelButton().addListener (this);
    addAndMakeVisible (*progressOverlay);
    progressOverlay->setBounds (getLocalBounds());
    // Raised above every other child, so the overlay covers the whole component during the
    // transfer.
    progressOverlay->toFront (true);
    // The library works on the same banks the transfer fills or sends: it waits until the end.
    if (libraryWindow != nullptr)
        libraryWindow->getContent().setWaitingForTransfer (true);
    // A receive replaces the programs of whole banks as they arrive: one undo step for the chain,
    // made when it ends, with whatever arrived until then.
    using Action = ProgramHistory::Action;
    // The banks a receive will overwrite are snapshotted before it starts: one bank, user banks
    // 0..3, or factory banks 4..7. A transmit takes no snapshot.
    if (mode == Transfers::kReceiveBank)
        pendingReceive = { Action::ofBank (Action::bankReceive, firstBank), controller.snapshotBanks ({ firstBank }) };
    else if (mode == Transfers::kReceiveUserBanks)
        pendingReceive = { Action::ofBank (Action::bankReceive, Action::kAllUserBanks),
                           controller.snapshotBanks ({ 0, 1, 2, 3 }) };
    else if (mode == Transfers::kReceiveFactoryBanks)
        pendingReceive = { Action::ofBank (Action::bankReceive, Action::kAllFactoryBanks),
                           controller.snapshotBanks ({ 4, 5, 6, 7 }) };
    // Only a transmit is paced by the timer. A receive advances on bankReceiveProgress
    // notifications and ends on bankReceiveFinished.
    transfer.start (mode, firstBank);
    if (transfer.isTransmitting())
        startTimer (Transfers::kTickMilliseconds);
}

void MainComp::recordReceivedBanks()
{
    // The snapshot becomes one undo step and is then cleared, so a second call records nothing.
    if (pendingReceive)
        controller.recordBankChange (pendingReceive->first, pendingReceive->second);
    pendingReceive.reset();
}

void MainComp::finishTransfer (bool cancelled)
{
    // Stops ticking, ends the transfer and records received banks before the overlay goes, since
    // its caption is read for the message.
    stopTimer();
    transfer.finish();
    recordReceivedBanks();
    if (progressOverlay != nullptr)
    {
        // The overlay's caption names the last program that went or came.
        if (cancelled)
            say ((transferReceives ? "Receive stopped at " : "Transmit stopped at ") + progressOverlay->getCaption());
        else
            say ((transferReceives ? "Received " : "Sent ") + transferName);
    }
    progressOverlay.reset();
    if (libraryWindow != nullptr)
        libraryWindow->getContent().setWaitingForTransfer (false);
    // The list is refreshed to show whatever the transfer changed.
    bankPanel->refresh();
}

// ---- What happened, in the keyboard panel's status line ----------------------------------------------

bool MainComp::isOnLine() const { return controller.getPorts().isOutputOpen() && controller.hasInstrumentAnswered(); }

void MainComp::say (const juce::String& text)
{
    sayingSomething = true;
    keyboard->setStatusText (text);
    // Each message bumps sayingSerial, and the delayed restore runs only if no newer message came.
    // The latest message therefore gets its full kShowMilliseconds.
    const int serial = ++sayingSerial;
    juce::Timer::callAfterDelay (Feedback::kShowMilliseconds,
                                 [safe = juce::Component::SafePointer<MainComp> (this), serial] {
                                     if (safe != nullptr && safe->sayingSerial == serial)
                                     {
                                         safe->sayingSomething = false;
                                         safe->keyboard->setStatusText (safe->presenceText);
                                     }
                                 });
}

void MainComp::receiveEditBuffer()
{
    // Without an output port nothing is fetched; only the off-line message is shown.
    if (! controller.getPorts().isOutputOpen())
    {
        say (Feedback::kReceiveOffLine);
        return;
    }
    Transfers::fetchEditBuffer (controller);
    // Cleared by a programReplaced from the edit buffer. If it is still set after
    // kAnswerMilliseconds and no newer RECEIVE began, the no-answer message is shown.
    awaitingReceive = true;
    const int serial = ++receiveSerial;
    juce::Timer::callAfterDelay (Feedback::kAnswerMilliseconds,
                                 [safe = juce::Component::SafePointer<MainComp> (this), serial] {
                                     if (safe != nullptr && safe->awaitingReceive && safe->receiveSerial == serial)
                                     {
                                         safe->awaitingReceive = false;
                                         safe->say (Feedback::kNoAnswer);
                                     }
                                 });
}

void MainComp::timerCallback()
{
    // Each tick takes one step of the transmit. The overlay shows that step's program and label
    // only when something was sent.
    const auto step = transfer.tick();
    if (step.sent && progressOverlay != nullptr)
        progressOverlay->setProgress (step.program, step.label);
    if (step.finished)
        finishTransfer();
}

void MainComp::resizePageTo (int proposed, int displayHeight)
{
    // Displays up to 1000 pixels high allow scale 1.0, up to 1200 allow 1.2, and taller ones 1.5.
    const float f = displayHeight <= 1000 ? 1.0f : (displayHeight <= 1200 ? 1.2f : 1.5f);
    const int fullSize = kPageHeightPerScale + kPageExtra;
    // A proposal within kFullSizeSnapPixels of the scale-1 height snaps to it.
    if (std::abs (proposed - fullSize) <= kFullSizeSnapPixels)
        proposed = fullSize;
    // Clamped between the minimum readable scale and the display's limit. On an 1100-pixel
    // display, for example, the page can grow to 1.2 * kPageHeightPerScale + kPageExtra.
    const int h = juce::jlimit ((int) (kMinReadableScale * (float) kPageHeightPerScale) + kPageExtra,
                                (int) (f * (float) kPageHeightPerScale) + kPageExtra, proposed);
    // The scale is recomputed from the clamped height, so the page and the zoom percent agree.
    const float scale = (float) (h - kPageExtra) / (float) kPageHeightPerScale;
    editorPanel->setSize (editorPanel->getWidth(), h);
    editorPanel->setEditorScale (scale);
    pageHeight = h;
    // The component's height becomes the keyboard's own height plus the new page height.
    setSize (getWidth(), keyboardHeight + h);
    layoutPanels(); // also when the size stayed: the page's height is new
    editorPanel->getZoomCorner().setZoomPercent (juce::roundToInt (scale * 100.0f));
    // Tells this component's change listeners that the size changed.
    sendChangeMessage();
}

// ---- Listeners --------------------------------------------------------------------------------------

void MainComp::stsButClicked (StsBut* button)
{
    // Dialog, overlay and bank panel buttons are checked first. Anything unmatched is taken as a
    // function button and dispatched by its id.
    if (button == nullptr)
        return;
    if (writeDialog != nullptr && button == &writeDialog->getWriteButton())
    {
        // The dialog is destroyed whether or not the write was done.
        const auto written = writeDialog->performWrite();
        writeDialog.reset();
        // The program now lives where it was written, under its new name.
        if (written.done)
        {
            editorPanel->refreshLcd();
            say (Feedback::written (Bank_Program::locationText (written.bank, written.slot), isOnLine()));
        }
        return;
    }
    if (writeDialog != nullptr && button == &writeDialog->getCancelButton())
    {
        writeDialog.reset();
        return;
    }
    if (progressOverlay != nullptr && button == &progressOverlay->getCancelButton())
    {
        finishTransfer (true);
        return;
    }
    if (button == &bankPanel->getOkButton())
    {
        if (bankView)
            toggleBankView();
        return;
    }
    performCommand (button->getId());
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Sources are compared in order and the first match wins. Optional panels are checked for
    // presence before their pointers are compared.
    auto& appBar = editorPanel->getAppBar();
    // The page's own broadcast is handled the same way as the zoom corner's.
    if (source == editorPanel.get() || source == &editorPanel->getZoomCorner())
        zoomCornerChanged();
    else if (source == bankPanel.get())
        bankPanelChanged();
    else if (midiSetup != nullptr && source == midiSetup.get())
        midiSetupChanged();
    else if (source == &editorPanel->getSettingsButton())
        showLibraryWindow();
    else if (source == &appBar.getChannelLabel())
        openMenu (Menu::channel, &appBar.getChannelLabel());
    else if (source == &editorPanel->getLcd())
        lcdClicked();
    else if (aboutPanel != nullptr && source == aboutPanel.get())
        aboutPanel.reset();
    else if (source == keyboard.get())
        keyboardDragged();
}

void MainComp::zoomCornerChanged()
{
    auto& zoomCorner = editorPanel->getZoomCorner();
    switch (zoomCorner.getCode())
    {
        case CorButton::kResizeStarted:
            // The page is unzoomed when a resize drag starts.
            editorPanel->unzoom();
            repaint();
            break;
        case CorButton::kResizing:
            resizePageTo (zoomCorner.getProposedHeight(), displayArea (*this).getHeight());
            break;
        // The display is remembered only when the drag ends.
        case CorButton::kResizeEnded: processor.getEditorState().workArea = displayArea (*this); break;
        case CorButton::kResetZoom:
            editorPanel->unzoom();
            // Reset goes to the scale-1 height, subject to the same snap and clamp as a drag.
            resizePageTo (kPageHeightPerScale + kPageExtra, displayArea (*this).getHeight());
            processor.getEditorState().workArea = displayArea (*this);
            break;
        default: break;
    }
}

void MainComp::bankPanelChanged()
{
    auto& grid = bankPanel->getGrid();
    switch (bankPanel->getActionCode())
    {
        case BankComp::kSelectBank:
            // A bank button put the list on a bank: that bank's program at the current number is
            // selected.
            if (grid.getMode() != StsGrid::kListBank)
                break;
            // Keeps the current program number in the new bank; a negative number is taken as 0.
            Transfers::selectStoredProgram (controller, grid.getBank(),
                                            juce::jmax (0, controller.getCurrentProgramNumber()));
            bankPanel->showCurrentBank();
            break;
        case BankComp::kPresetsMenu: openMenu (Menu::presets, &bankPanel->getPresetsButton()); break;
        case BankComp::kFileMenu: openMenu (Menu::bankFile, &bankPanel->getFileButton()); break;
        case BankComp::kMidiMenu: openMenu (Menu::transfer, &bankPanel->getMidiButton()); break;
        default: break;
    }
}

void MainComp::midiSetupChanged()
{
    juce::String writeFailure;
    // performCommand reports whether the panel should close. A settings write failure is shown
    // either way.
    const bool close =
        MIDI_Setup::performCommand (controller, midiSetup->getCommand(), midiSetup->getValue(), &writeFailure);
    if (writeFailure.isNotEmpty())
        showMessage (writeFailure);
    if (! close)
    {
        midiSetup->refresh();
        return;
    }
    // "OK": the panel goes once its own broadcast is over.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComp> (this)] {
        if (safe != nullptr)
            safe->midiSetup.reset();
    });
}

void MainComp::lcdClicked()
{
    auto& lcd = editorPanel->getLcd();
    // Clicks in any other region do nothing.
    const int region = lcd.getClickedRegion();
    if (region == LCD_Comp::kLocationRegion)
        openMenu (Menu::programPicker, &lcd);
    else if (region == LCD_Comp::kCategoryRegion)
        openMenu (Menu::lcdCategory, &lcd);
}

void MainComp::keyboardDragged()
{
    // The keyboard panel was dragged by its title bar: pushed back down to (or past) its place it is
    // closed again, exactly where it was; anywhere else it stays where it was dropped.
    const int top = keyboard->getY();
    // Dropped within kDrawerSnap above its closed top, or lower, the drawer closes. Dropped
    // higher, drawerTop keeps the drop position, which layoutPanels clamps later.
    drawerTop = top >= closedDrawerTop() - kDrawerSnap ? kDrawerClosed : top;
    layoutPanels();
}

void MainComp::gridChanged (StsGrid* grid)
{
    // Only the bank panel's grid is handled, and only when a bank and a slot are selected.
    if (grid == nullptr || grid != &bankPanel->getGrid())
        return;
    const int bank = grid->getSelectedBank(), slot = grid->getSelectedSlot();
    if (bank < 0 || slot < 0)
        return;
    // A program's menus open at its row, not at the foot of the whole list.
    const auto row = grid->localAreaToGlobal (grid->getRowBounds (grid->getSelectedRow()));
    switch (grid->getActionCode())
    {
        case StsGrid::kRowChosen:
            // A right click only opens the program's menus: the edit stays as it is.
            if (! grid->isMenuPress())
                Transfers::selectStoredProgram (controller, bank, slot);
            break;
        case StsGrid::kProgramMenu:
            // setMenuSlot records the row, so the menu's handlers act on it when the asynchronous
            // choice arrives.
            setMenuSlot (bank, slot);
            openMenu (Menu::slotProgram, grid, row);
            break;
        case StsGrid::kCategoryMenu:
            setMenuSlot (bank, slot);
            // At the category that was clicked, not at the row's start.
            openMenu (Menu::slotCategory, grid,
                      grid->localAreaToGlobal (grid->getCategoryBounds (grid->getSelectedRow())));
            break;
        default: break;
    }
}

void MainComp::winToolClicked (WinMovCan*, int code)
{
    // The library window hides itself on its close control; the three-button strip of the app bar
    // would toggle a full screen, which a plug-in window does not own.
    if (code == WinMovCan::kClose && libraryWindow != nullptr)
        libraryWindow->hide();
}

// ---- Layout -----------------------------------------------------------------------------------------

void MainComp::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void MainComp::resized() { layoutPanels(); }

int MainComp::closedDrawerTop() const
{
    // With the bank view open, the drawer closes kBankViewBottom above the foot, but never above
    // the top band.
    if (bankView)
        return juce::jmax (kTopBand, getHeight() - kBankViewBottom);
    // Closes at the page's height, but not above highestDrawerTop, and not so low that its title
    // bar leaves the window. With pageHeight 700 in a 600-high window, the top is 600 -
    // kTitleHeight.
    return juce::jlimit (highestDrawerTop(), juce::jmax (highestDrawerTop(), pageHeight),
                         getHeight() - KeyBrd::kTitleHeight);
}

int MainComp::highestDrawerTop() const
{
    // Pulled all the way up, the drawer leaves the top band and, over the editor page, the scroller.
    return bankView ? kTopBand : kTopBand + EditorPanel::kScrollerHeight;
}

void MainComp::layoutPanels()
{
    const int W = getWidth(), H = getHeight();
    auto& geometry = processor.getEditorState().geometry;
    // Every layout writes the current bounds into the stored geometry, so the destructor saves the
    // latest.
    geometry.main = getBounds();

    if (writeDialog != nullptr)
        writeDialog->setBounds (0, kTopBand, W, H - kTopBand);
    if (midiSetup != nullptr)
        midiSetup->setBounds (getLocalBounds());

    // The keyboard panel is a drawer: closed, it lies below the editor page (or the bank panel), at
    // least its title bar (the status line) in view, and the page stops above it so the page
    // scroller and the zoom corner stay in view whatever the window's height. Pulled up, it reaches
    // down to the foot of the window, and the page, its scroller and zoom corner end at its top.
    const int closedTop = closedDrawerTop();
    // An open drawer's top is clamped between highestDrawerTop and the closed top, so a window
    // resize cannot leave it out of range.
    const int top = drawerTop == kDrawerClosed ? closedTop : juce::jlimit (highestDrawerTop(), closedTop, drawerTop);
    if (bankView)
    {
        editorPanel->setBounds (0, 0, W, kTopBand);
        // The list takes the panel down to 20 pixels above the component's foot; the keyboard panel
        // follows below it, out of the way.
        bankPanel->setBounds (0, kTopBand, W, juce::jmax (0, H - kTopBand - kBankViewBottom));
    }
    else
        editorPanel->setBounds (0, 0, W, top);
    const int below = bankView ? bankPanel->getBottom() : editorPanel->getBottom();
    // The keyboard is stretched down to the window's foot whenever there is more room than its own
    // height.
    keyboard->setScale (1.0f, top, W, juce::jmax (keyboardHeight, H - top));
    geometry.editor = editorPanel->getBounds();
    // The panel's own height, not the room it was stretched over to the window's foot.
    geometry.keyboard = keyboard->getBounds().withHeight (keyboardHeight);

    if (aboutPanel != nullptr)
    {
        aboutPanel->setBounds (getLocalBounds());
        // Overlays are raised in a fixed order: about, explore, write dialog, MIDI setup,
        // progress. The transfer overlay therefore ends up on top.
        aboutPanel->toFront (false);
    }
    if (explorePanel != nullptr)
    {
        // Over the editor page below its top band; the keyboard panel stays in view and playable.
        explorePanel->setBounds (0, kTopBand, W, juce::jmax (0, below - kTopBand));
        explorePanel->setScale (editorPanel->getEditorScale());
        explorePanel->toFront (false);
    }
    if (writeDialog != nullptr)
        writeDialog->toFront (false);
    if (midiSetup != nullptr)
        midiSetup->toFront (false);
    if (progressOverlay != nullptr)
    {
        progressOverlay->setBounds (getLocalBounds());
        progressOverlay->toFront (false);
    }
}

// ---- Undo, redo and compare ---------------------------------------------------------------------

int MainComp::historyCommandFor (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only Command combinations without Alt are history keys.
    if (! mods.isCommandDown() || mods.isAltDown())
        return EditorMenus::kNoItem;
    const int code = key.getKeyCode();
    // Upper-case letter codes are folded to lower case by adding 32, so 'Z' and 'z' match alike.
    const auto letter = (juce::juce_wchar) (code >= 'A' && code <= 'Z' ? code + 32 : code);
    switch (letter)
    {
        // Cmd+Z undoes; Cmd+Shift+Z and Cmd+Y redo; Cmd+E compares. Shift with Y or E gives
        // nothing.
        case 'z': return mods.isShiftDown() ? EditorMenus::EditItem::redo : EditorMenus::EditItem::undo;
        case 'y': return mods.isShiftDown() ? EditorMenus::kNoItem : EditorMenus::EditItem::redo;
        case 'e': return mods.isShiftDown() ? EditorMenus::kNoItem : EditorMenus::EditItem::compare;
        default: return EditorMenus::kNoItem;
    }
}

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    const int item = historyCommandFor (key);
    // Unhandled keys return false, so they pass on to other key listeners.
    if (item == EditorMenus::kNoItem)
        return false;
    performHistoryCommand (item);
    return true;
}

void MainComp::GestureWatcher::mouseDown (const juce::MouseEvent& e)
{
    // Only a left press begins a gesture, but any release ends one.
    if (e.mods.isLeftButtonDown())
        processor.beginEditGesture();
}

void MainComp::GestureWatcher::mouseUp (const juce::MouseEvent&) { processor.endEditGesture(); }

void MainComp::takeKeyboardFocus()
{
    // Focus goes to the play panel only while it is on screen.
    if (keyboard != nullptr && keyboard->getPlayPanel().isShowing())
        keyboard->getPlayPanel().grabKeyboardFocus();
}

void MainComp::performHistoryCommand (int item)
{
    // Undo and redo go through the processor, and compare goes through the controller; any other
    // id does nothing.
    switch (item)
    {
        case EditorMenus::EditItem::undo: processor.undoProgramEdit(); break;
        case EditorMenus::EditItem::redo: processor.redoProgramEdit(); break;
        case EditorMenus::EditItem::compare: controller.toggleCompare(); break;
        default: break;
    }
}
