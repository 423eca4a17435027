#pragma once

#include "library/FileMan.h"
#include "midi/Listeners.h"
#include "midi/NotificationCodes.h"
#include "midi/Transfers.h"
#include "ui/controls/StsGrid.h"
#include "ui/editor/EditorPanel.h"
#include "ui/explore/ExplorePanel.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/library/Lib_Manager_Win.h"
#include "ui/look/MsgCont.h"
#include "ui/look/OstrelLookAndFeel.h"
#include "ui/look/WinMovCan.h"
#include "ui/main/AboutPanel.h"
#include "ui/main/BankComp.h"
#include "ui/main/ProgBar.h"
#include "ui/main/WriteSnd.h"
#include "ui/setup/MIDI_Setup.h"

class OstrelAudioProcessor;

// What the editor says in the keyboard panel's status line when an action with the instrument is
// done: for a few seconds, then the on-line state is back. Each fits the line at every scale.
namespace Feedback
{
static constexpr int kShowMilliseconds = 5000;
// RECV waits this long for the edit buffer before saying that nothing came.
static constexpr int kAnswerMilliseconds = 2500;
inline const char* const kReceived = "RECV: program received";
inline const char* const kNoAnswer = "RECV: the instrument did not answer";
inline const char* const kReceiveOffLine = "OFF-LINE: nothing was received";
inline const char* const kTransmitOffLine = "OFF-LINE: nothing was sent";
// "WRITE: stored in U1 P 5", or off-line "WRITE: off-line, kept in U1 P 5".
inline juce::String written (const juce::String& slot, bool onLine)
{
    return onLine ? "WRITE: stored in " + slot : "WRITE: off-line, kept in " + slot;
}
// What a chained transfer moves: "User Bank 2", "all user banks", "all factory banks".
inline juce::String transferName (int mode, const juce::String& firstBankName)
{
    if (mode == MidiCntrState::kReceiveUserBanks || mode == MidiCntrState::kTransmitUserBanks)
        return "all user banks";
    if (mode == MidiCntrState::kReceiveFactoryBanks || mode == MidiCntrState::kTransmitFactoryBanks)
        return "all factory banks";
    return firstBankName;
}
} // namespace Feedback

// The content of the plug-in editor: the editor page over the keyboard panel, the bank panel and
// the transient panels. It is the one place where the controller's notification codes become
// screen updates, and it sizes and zooms the editor and keeps its geometry. It broadcasts a change
// when it wants the editor window to take its new size.
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public stsbutChangeListener,
                 public MidiCntrStateListener,
                 public winToolListener,
                 private juce::Timer,
                 public GridListener,
                 public juce::AsyncUpdater
{
public:
    static constexpr int kDefaultWidth = 1200, kDefaultHeight = 730;
    static constexpr int kKeyboardHeight = 172;
    static constexpr int kPageHeightPerScale = 640, kPageExtra = 70;
    // Below half size the panel's texts are no longer readable; a drag that ends this close to
    // 100 % (in pixels of page height) is 100 %.
    static constexpr float kMinReadableScale = 0.5f;
    static constexpr int kFullSizeSnapPixels = 6;
    static constexpr int kAboutMilliseconds = 2000;

    explicit MainComp (OstrelAudioProcessor& processor);
    ~MainComp() override;

    EditorPanel& getEditorPanel() noexcept { return *editorPanel; }
    KeyBrd& getKeyboard() noexcept { return *keyboard; }
    BankComp& getBankPanel() noexcept { return *bankPanel; }
    WriteSnd* getWriteDialog() noexcept { return writeDialog.get(); }
    AboutPanel* getAboutPanel() noexcept { return aboutPanel.get(); }
    ProgBar* getProgressOverlay() noexcept { return progressOverlay.get(); }
    bool isBankViewOn() const noexcept { return bankView; }
    // The keyboard panel lies at its place below the page, not pulled up over it.
    bool isKeyboardClosed() const noexcept { return drawerTop == kDrawerClosed; }

    // The commands of the function buttons and the panels (CommandId).
    void performCommand (int id);
    void toggleBankView();
    void toggleWriteDialog();
    void toggleAbout();
    void toggleMidiSetup();
    // EDIT's "Explore...": the Explore panel over the editor page.
    void toggleExplorePanel();
    ExplorePanel* getExplorePanel() noexcept { return explorePanel.get(); }
    // The settings button: the library window, created on first use and then shown again.
    void showLibraryWindow();
    MIDI_Setup* getMidiSetup() noexcept { return midiSetup.get(); }
    Lib_Manager_Win* getLibraryWindow() noexcept { return libraryWindow.get(); }
    // A chained bank transfer with its progress overlay.
    // With no output port open it only says so.
    void startTransfer (int mode, int firstBank);
    // The end of the chain, or its "CANCEL": either is said in the status line.
    void finishTransfer (bool cancelled = false);
    // "RECV": the edit buffer is asked for; its arrival, its absence or a closed port is said.
    void receiveEditBuffer();
    // A short message in the keyboard panel's status line (Feedback).
    void say (const juce::String& text);
    bool isOnLine() const;

    // ---- Menus: each opens asynchronously; the chosen item reaches menuChosen ------------------
    enum class Menu
    {
        none,
        send,
        file,
        edit,
        channel,
        programPicker,
        slotProgram,
        slotCategory,
        presets,
        bankFile,
        transfer,
        lcdCategory
    };
    // The menu hangs from the target, or from screenArea when one is given (a row of a list).
    void openMenu (Menu which, juce::Component* target, juce::Rectangle<int> screenArea = {});
    // What a click on an item does; 0 (dismissed) does nothing.
    void menuChosen (Menu which, int id);
    Menu getLastMenuKind() const noexcept { return lastMenuKind; }
    const juce::PopupMenu& getLastMenu() const noexcept { return lastMenu; }
    // The bank-list slot a program or category menu acts on.
    void setMenuSlot (int bank, int slot) noexcept { menuBank = bank, menuSlot = slot; }

    bool isClipboardFull() const noexcept { return clipboardFull; }

    // The product's message box over the editor (a failed write says which file and why), or
    // nullptr when none is shown.
    void showMessage (const juce::String& text);
    MsgCont* getMessageBox() noexcept { return messageBox.get(); }

    // ---- Undo, redo and compare: the EDIT menu's history items and their keys -------------------
    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+E compares; the play panel passes every
    // Ctrl chord up to here. EditorMenus::kNoItem for any other key.
    static int historyCommandFor (const juce::KeyPress& key);
    void performHistoryCommand (int item);
    bool keyPressed (const juce::KeyPress& key) override;
    // The play panel takes the computer keyboard, so the history keys reach the editor before any
    // click (inside a host's window nothing of ours has the focus until then).
    void takeKeyboardFocus();

    // The zoom corner's drag: the editor page grows to height h (limited by the display's height).
    void resizePageTo (int proposedHeight, int displayHeight);

    // ---- Listeners ------------------------------------------------------------------------------
    void stateChanged() override { triggerAsyncUpdate(); }
    void stateEvent (int code) override;
    void midiCntrStateChanged (MidiCntrState*) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;
    // One notification code from the controller, shown.
    void handleNotification (int32_t code);
    void stsButClicked (StsBut* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void gridChanged (StsGrid* grid) override;
    void winToolClicked (WinMovCan* source, int code) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // What a chosen item of each menu does (EditorMenus names the ids).
    void sendMenuChosen (int id);
    void fileMenuChosen (int id);
    void editMenuChosen (int id);
    void channelMenuChosen (int channel);
    void programPickerChosen (int id);
    void slotProgramMenuChosen (int id);
    void slotCategoryChosen (int id);
    void lcdCategoryChosen (int id);
    void presetsMenuChosen (int id);
    void bankFileMenuChosen (int id);

    // What each source of a change broadcast asks for.
    void zoomCornerChanged();
    void bankPanelChanged();
    void midiSetupChanged();
    void lcdClicked();
    void keyboardDragged();

    // The notifications that take more than a line.
    void showChannelEvent (const Notification::ChannelEvent& event);
    void showPresence (bool onLine);
    void repaintSliders();
    void reportFileNotWritten();

    void timerCallback() override;
    void layoutPanels();
    juce::PopupMenu buildMenu (Menu which);
    FileMan& newFileMan();
    // A save dialog, then the write; a failed write is reported in the message box.
    void saveFile (const juce::MemoryBlock& bytes, int mode, const juce::String& suggestedName);
    // A load that found no program in the chosen file says so; the program and banks stay.
    void reportNoProgram (const FileMan& files);
    void copyProgram (const ProgramDump::Record& record);
    void afterBankChange();
    // A bank receive that ran is one undo step.
    void recordReceivedBanks();

    // The product's one look, for this component, its children and its menus; declared first so
    // it outlives every child that uses it.
    juce::SharedResourcePointer<OstrelLookAndFeel> lookAndFeel;
    OstrelAudioProcessor& processor;
    MidiCntrState& controller;

    std::unique_ptr<BankComp> bankPanel;
    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<KeyBrd> keyboard;
    std::unique_ptr<WriteSnd> writeDialog;
    std::unique_ptr<ExplorePanel> explorePanel;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<ProgBar> progressOverlay;
    std::unique_ptr<MIDI_Setup> midiSetup;
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    ChainedTransfer transfer;
    // The banks as they were when a receive began, and the step it will be.
    std::optional<std::pair<ProgramHistory::Action, MidiCntrState::BankSnapshot>> pendingReceive;
    juce::String transferName;
    bool transferReceives = false;
    // The status line: the presence text, or a message for a while.
    juce::String presenceText;
    bool sayingSomething = false, awaitingReceive = false;
    int sayingSerial = 0, receiveSerial = 0;

    std::unique_ptr<FileMan> fileMan; // one per file command
    std::unique_ptr<MsgCont> messageBox;
    // A press on any control of the editor page until its release is one gesture of the user: one
    // undo step, one host gesture per parameter, pauses included.
    struct GestureWatcher : juce::MouseListener
    {
        explicit GestureWatcher (OstrelAudioProcessor& p) : processor (p) {}
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        OstrelAudioProcessor& processor;
    };
    std::unique_ptr<GestureWatcher> gestureWatcher;
    DSI_Program clipboard;
    bool clipboardFull = false;
    Menu lastMenuKind = Menu::none;
    juce::PopupMenu lastMenu;
    int menuBank = 0, menuSlot = 0;

    bool bankView = false;
    int pageHeight = kPageHeightPerScale + kPageExtra; // the editor page's height outside the bank view
    int keyboardHeight = kKeyboardHeight;
    // Where the keyboard panel was dropped when pulled up; closed, it sits at closedDrawerTop().
    static constexpr int kDrawerClosed = -1;
    static constexpr int kDrawerSnap = 8; // dropped this close above its place, it closes
    int drawerTop = kDrawerClosed;
    int closedDrawerTop() const;
    int highestDrawerTop() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
