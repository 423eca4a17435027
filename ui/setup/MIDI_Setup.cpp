/*
 * Implements the MIDI setup panel: two painted port boxes with pop-up menus, a
 * follow-program-change check box, SysEx buffer size and output link choosers, Globals and OK
 * buttons, and an instructions text. Port choices, the check box and OK are not applied here. They
 * are stored in lastCommand and lastValue and sent as a synchronous change message. The static
 * performCommand applies such a command to a controller. The SysEx size and link choices go
 * straight to the controller. The global panel is created on demand and shown in place of the
 * instructions. A close request from it is deferred through the timer, so the panel is not
 * destroyed inside its own mouse handler.
 */
#include "ui/setup/MIDI_Setup.h"

#include "library/FileMan.h"
#include "midi/PortsFile.h"

namespace
{
const juce::Colour kBackground { 0xFF15181B };
const juce::Colour kFrameFill { 0xFF1F2429 };
const juce::Colour kFrameOutline { 0xFF457089 };
const juce::Colour kBoxFill { 0xFF0B0D0F };
const juce::Colour kBoxOutline { 0xFF5A6163 };
const juce::Colour kOpenIndicator { 0xFF3BD16F };
const juce::Colour kClosedIndicator { 0xFF6B2A2A };

// Where a press opens the port pop-ups (inclusive ranges, inside the two boxes).
constexpr int kBoxPressLeft = 61, kBoxPressRight = 349;
// Each press range sits one pixel inside its box. The input box covers y 80 to 103, and presses
// count from 81 to 103.
constexpr int kInputPressTop = 81, kInputPressBottom = 103;
constexpr int kOutputPressTop = 131, kOutputPressBottom = 153;

const juce::Rectangle<int> kInputBox { 60, 80, 290, 24 }, kOutputBox { 60, 130, 290, 24 };
// The indicators sit at the right end of each box, inside the 30 pixels that the name text leaves
// free.
const juce::Rectangle<int> kInputIndicator { 330, 88, 10, 8 }, kOutputIndicator { 330, 138, 10, 8 };
// The output's link, on the output's row, right of its box.
const juce::Rectangle<int> kLinkLabel { 470, 134, 170, 16 };
const juce::Rectangle<float> kPortsFrame { 40.0f, 20.0f, 749.0f, 250.0f },
    kInstructionsFrame { 40.0f, 310.0f, 749.0f, 160.0f };

// The size label's two entries: kSmallSysExItem stores size 0, kLargeSysExItem size 1.
constexpr const char* kSmallSysEx = "256";
constexpr const char* kLargeSysEx = "SySex Size";

juce::Font arial (float height) { return juce::Font ("Arial", height, juce::Font::plain); }

// Both bounds count as inside.
bool within (int v, int low, int high) { return v >= low && v <= high; }
} // namespace

const char* const MIDI_Setup::kInstructions = "Prophet 12 Global Settings should be set manually as follows:\n\n"
                                              "MIDI Channel: All\n"
                                              "MIDI Parameter Send: NRPN\n"
                                              "MIDI Parameter Receive: NRPN\n"
                                              "MIDI Control Enable: ON\n"
                                              "MIDI Sysex Enable: ON\n"
                                              "MIDI Sysex Cable: USB or MIDI (depending on your connection)\n"
                                              "MIDI Out Select: USB";

MIDI_Setup::MIDI_Setup (MidiCntrState& c) : controller (c)
{
    setOpaque (true);

    // The status text is chosen once, from whether the instrument has answered. setStatusText
    // replaces it later.
    statusLabel.setup (controller.hasInstrumentAnswered() ? "DSI:  PROPHET 12 KBD ON-LINE" : "OFF-LINE", "Arial",
                       14.0f);
    addAndMakeVisible (statusLabel);

    followCheckBox.setCaptionColour (juce::Colours::white);
    followCheckBox.setCaptionHeight (14.0f);
    // The check box and both labels report through changeListenerCallback. A change message from
    // either label opens that label's menu.
    followCheckBox.addChangeListener (this);
    addAndMakeVisible (followCheckBox);

    sysExSizeLabel.setup ({}, "Arial", 14.0f);
    sysExSizeLabel.setFrame (StsLabel::kFilledOutlined, kBoxFill, kBoxOutline);
    sysExSizeLabel.addChangeListener (this);
    addAndMakeVisible (sysExSizeLabel);

    linkLabel.setup ({}, "Arial", 14.0f);
    linkLabel.setFrame (StsLabel::kFilledOutlined, kBoxFill, kBoxOutline);
    linkLabel.addChangeListener (this);
    addAndMakeVisible (linkLabel);

    globalsButton.setup (690, 200, 74, 18, false);
    globalsButton.addListener (this);
    addAndMakeVisible (globalsButton);

    okButton.setup (690, 240, 74, 18, false);
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    instructionsLabel.setText (kInstructions, juce::dontSendNotification);
    instructionsLabel.setFont (arial (14.0f));
    instructionsLabel.setJustificationType (juce::Justification::topLeft);
    instructionsLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    // Ignores the mouse, so presses on the text fall through to this panel's mouseDown. That
    // handler ignores them, since they are outside the port boxes.
    instructionsLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (instructionsLabel);

    // The name lists must exist before the shown indices are set. The +1 skips the NONE entry that
    // rebuildNames puts at position 0.
    rebuildNames();
    const auto& ports = controller.getPorts();
    shownInput = ports.getInputIndex() + 1;
    shownOutput = ports.getOutputIndex() + 1;
    refresh();
    // Places the children here, because the panel's bounds may be set before the children exist.
    resized();
}

MIDI_Setup::~MIDI_Setup()
{
    // The timer is stopped so a pending deferred close cannot run on a half-destroyed panel. The
    // global panel is unhooked before the member destructors delete it.
    stopTimer();
    if (globalPanel != nullptr)
        globalPanel->removeListener (this);
    followCheckBox.removeChangeListener (this);
    sysExSizeLabel.removeChangeListener (this);
    linkLabel.removeChangeListener (this);
    globalsButton.removeListener (this);
    okButton.removeListener (this);
}

// ---- The editor's side -----------------------------------------------------------------------------

bool MIDI_Setup::performCommand (MidiCntrState& controller, int command, int value, juce::String* writeFailure)
{
    switch (command)
    {
        case kOk:
        {
            // Returns true only for kOk. If the settings file was written, failed refers to the
            // ports file, which produces no message if it was written too. If the settings file
            // failed, that failure is reported even if the ports file also failed.
            controller.requestGlobals();
            // Both files are tried; the user hears of the first that failed. What the panel set stays
            // in memory and is tried again at the next save.
            const auto settings = controller.saveSettings();
            const auto ports = controller.savePortsFile();
            const auto& failed = settings.wasWritten() ? ports : settings;
            if (! failed.wasWritten() && writeFailure != nullptr)
                *writeFailure = FileMan::failureText (failed.file, failed.reason);
            return true;
        }

        case kFollowProgramChange:
            controller.setFollowProgramChange (value != 0); // settings byte 11 with it
            controller.requestGlobals();
            controller.saveSettings();
            return false;

        case kSelectInput:
        case kSelectOutput:
            // value is the panel's list position, where 0 is the NONE entry.
            if (command == kSelectInput)
                controller.selectInput (value);
            else
                controller.selectOutput (value);
            // Ask at once whether the instrument answers through the new port.
            controller.requestGlobals();
            controller.saveSettings();
            return false;

        default: return false;
    }
}

void MIDI_Setup::refresh()
{
    const auto& ports = controller.getPorts();
    // Copies the open states that paint uses for the indicators. Call after the ports change,
    // since paint does not ask the controller itself.
    inputOpen = ports.isInputOpen();
    outputOpen = ports.isOutputOpen();
    followCheckBox.setOn (controller.followsProgramChange());
    showSysExSize();
    showLink();
    repaint();
}

void MIDI_Setup::setStatusText (const juce::String& text)
{
    statusLabel.setText (text);
    // The on-line text follows a global dump: the open global panel shows the new block.
    if (globalPanel != nullptr)
        globalPanel->repaint();
}

void MIDI_Setup::broadcast (int command, int value)
{
    // Stored before the synchronous message, so listeners can read lastCommand and lastValue
    // during the call. The next broadcast overwrites them.
    lastCommand = command;
    lastValue = value;
    sendSynchronousChangeMessage();
}

// ---- Ports -----------------------------------------------------------------------------------------

void MIDI_Setup::rebuildNames()
{
    // A device that came or went moves the others in the lists: the boxes follow their ports by
    // name, and one whose port is gone shows "NONE".
    const auto shownInputName = inputNames[shownInput], shownOutputName = outputNames[shownOutput];

    // Worked example: the box shows device B at position 2. If device A, listed before it,
    // disappears, B moves to position 1 and shownInput follows. If B itself is gone, indexOf
    // returns -1, which jmax turns into 0, NONE.
    auto& devices = controller.getPorts().getDevices();
    inputNames = devices.getInputNames();
    // With NONE at 0, each device's list position is its device index + 1.
    inputNames.insert (0, PortsFile::kNone);
    outputNames = devices.getOutputNames();
    outputNames.insert (0, PortsFile::kNone);

    shownInput = juce::jmax (0, inputNames.indexOf (shownInputName));
    shownOutput = juce::jmax (0, outputNames.indexOf (shownOutputName));
    repaint();
}

juce::PopupMenu MIDI_Setup::buildPortMenu (const juce::StringArray& names)
{
    juce::PopupMenu menu;
    // Ids are offset by kFirstPortItem, so a dismissed menu's 0 can never be mistaken for the
    // first entry.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (kFirstPortItem + i, names[i]);
    return menu;
}

juce::PopupMenu MIDI_Setup::buildSysExSizeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (kSmallSysExItem, kSmallSysEx);
    menu.addItem (kLargeSysExItem, kLargeSysEx);
    return menu;
}

bool MIDI_Setup::openMenu (juce::PopupMenu menu, juce::Component& target, void (MIDI_Setup::*handler) (int))
{
    // Both overloads end in the Options overload below, which applies the look and feel and the
    // callback.
    return openMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&target), handler);
}

bool MIDI_Setup::openMenu (juce::PopupMenu menu, juce::Rectangle<int> area, void (MIDI_Setup::*handler) (int))
{
    // The port boxes are painted, not children: the menu hangs from the box's place on screen (the
    // panel stays its target for the scale and the look).
    return openMenu (
        std::move (menu),
        juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (localAreaToGlobal (area)), handler);
}

bool MIDI_Setup::openMenu (juce::PopupMenu menu, juce::PopupMenu::Options options, void (MIDI_Setup::*handler) (int))
{
    menu.setLookAndFeel (&lookAndFeel.get());
    // The handler receives every result, including 0 on dismissal; each handler filters out ids it
    // does not know. The SafePointer drops the result if the panel was deleted while the menu was
    // open.
    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<MIDI_Setup> (this), handler] (int result) {
        if (safe != nullptr)
            (safe.getComponent()->*handler) (result);
    });
    return true;
}

juce::PopupMenu MIDI_Setup::buildLinkMenu (OutputLink::Choice current)
{
    juce::PopupMenu menu;
    // Only the current choice is ticked.
    for (const auto& item : kLinkItems)
        menu.addItem (item.id, item.text, true, current == item.choice);
    return menu;
}

juce::String MIDI_Setup::linkText (MidiCntrState& controller)
{
    auto& ports = controller.getPorts();
    switch (controller.getOutputLinkChoice())
    {
        case OutputLink::Choice::din: return "MIDI DIN";
        case OutputLink::Choice::usb: return "USB";
        case OutputLink::Choice::automatic: break;
    }
    // Only the automatic choice reaches here. With the output open, the text reports which link
    // the pacing implies, for example MIDI DIN (auto) when paced.
    if (! ports.isOutputOpen())
        return "Automatic";
    return juce::String (ports.isPaced() ? "MIDI DIN" : "USB") + " (auto)";
}

bool MIDI_Setup::openInputMenu()
{
    // The devices may have changed since the panel opened: list them as they are now, so the index
    // chosen is the index the controller opens.
    rebuildNames();
    // Fewer than two entries means the list holds only NONE. No menu opens and false is returned.
    if (inputNames.size() < 2)
        return false;
    return openMenu (buildPortMenu (inputNames), kInputBox, &MIDI_Setup::inputChosen);
}

bool MIDI_Setup::openOutputMenu()
{
    rebuildNames();
    if (outputNames.size() < 2)
        return false;
    return openMenu (buildPortMenu (outputNames), kOutputBox, &MIDI_Setup::outputChosen);
}

bool MIDI_Setup::openSysExSizeMenu()
{
    return openMenu (buildSysExSizeMenu(), sysExSizeLabel, &MIDI_Setup::sysExSizeChosen);
}

bool MIDI_Setup::openLinkMenu()
{
    return openMenu (buildLinkMenu (controller.getOutputLinkChoice()), linkLabel, &MIDI_Setup::linkChosen);
}

void MIDI_Setup::inputChosen (int id)
{
    if (id < kFirstPortItem)
        return;
    shownInput = id - kFirstPortItem;
    // Repainted before the broadcast, so the box shows the new port even while listeners are
    // handling the command.
    repaint();
    broadcast (kSelectInput, shownInput);
}

void MIDI_Setup::outputChosen (int id)
{
    if (id < kFirstPortItem)
        return;
    shownOutput = id - kFirstPortItem;
    repaint();
    broadcast (kSelectOutput, shownOutput);
}

void MIDI_Setup::sysExSizeChosen (int id)
{
    if (id != kSmallSysExItem && id != kLargeSysExItem)
        return;
    // Only remembered in the ports file (written when the panel closes); dumps always go out whole.
    controller.getPorts().setSysExBufferSize (id == kLargeSysExItem ? 1 : 0);
    showSysExSize();
}

void MIDI_Setup::linkChosen (int id)
{
    // Each item whose id matches applies its choice. An id matching no item, such as a dismissal,
    // changes nothing.
    for (const auto& item : kLinkItems)
    {
        if (item.id != id)
            continue;
        // Takes effect at once; remembered for this output port in the ports file's neighbour.
        controller.setOutputLinkChoice (item.choice);
        showLink();
    }
}

void MIDI_Setup::showLink() { linkLabel.setText (linkText (controller)); }

void MIDI_Setup::showSysExSize()
{
    // Any nonzero stored size shows the large entry.
    sysExSizeLabel.setText (controller.getPorts().getSysExBufferSize() != 0 ? kLargeSysEx : kSmallSysEx);
}

// ---- Global settings panel -------------------------------------------------------------------------

void MIDI_Setup::toggleGlobals()
{
    if (globalPanel != nullptr)
        closeGlobals();
    else
        showGlobals();
}

void MIDI_Setup::showGlobals()
{
    // Does nothing if the panel is already open, so a second request creates no second panel or
    // listener.
    if (globalPanel != nullptr)
        return;
    // The answer fills the block the panel shows.
    controller.requestGlobals();
    globalPanel = std::make_unique<Global_Container> (controller);
    globalPanel->addListener (this);
    // The global panel takes the instructions' place. paint also skips the instructions frame
    // while the label is hidden.
    instructionsLabel.setVisible (false);
    addAndMakeVisible (*globalPanel);
    // Gives the new panel its bounds. Without this it would stay at zero size and draw nothing.
    resized();
    repaint();
}

void MIDI_Setup::closeGlobals()
{
    // Stopping the timer here makes the deferred close fire only once, since timerCallback leads
    // back here. It also cancels a pending close when the panel is closed by the button.
    stopTimer();
    if (globalPanel == nullptr)
        return;
    // Unhooked before the reset, so the destroyed panel is never asked to call back into this
    // listener list.
    globalPanel->removeListener (this);
    globalPanel.reset();
    instructionsLabel.setVisible (true);
    repaint();
}

void MIDI_Setup::globalPanelEvent (int code)
{
    // Told from inside the panel's own mouse press: close it a moment later, not from under it.
    if (code == Global_Container::kCloseRequested)
        startTimer (kCloseGlobalsMilliseconds);
}

// Runs after kCloseGlobalsMilliseconds, outside the global panel's mouse press.
void MIDI_Setup::timerCallback() { closeGlobals(); }

// ---- Children --------------------------------------------------------------------------------------

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &followCheckBox)
        broadcast (kFollowProgramChange, followCheckBox.isOn() ? 1 : 0);
    else if (source == &sysExSizeLabel)
        openSysExSizeMenu();
    else if (source == &linkLabel)
        openLinkMenu();
}

void MIDI_Setup::stsButClicked (StsBut* button)
{
    if (button == &globalsButton)
        toggleGlobals();
    else if (button == &okButton)
        broadcast (kOk, 0);
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on the painted port boxes react. The gap between the two boxes and the area
    // outside them are ignored.
    if (! within (e.x, kBoxPressLeft, kBoxPressRight))
        return;
    if (within (e.y, kInputPressTop, kInputPressBottom))
        openInputMenu();
    else if (within (e.y, kOutputPressTop, kOutputPressBottom))
        openOutputMenu();
}

// ---- Painting --------------------------------------------------------------------------------------

void MIDI_Setup::resized()
{
    // Fixed places: the panel covers the editor, whatever its size, and keeps its own layout.
    statusLabel.setBounds (40, 30, 400, 14);
    followCheckBox.setBounds (390, 60, 300, 18);
    sysExSizeLabel.setBounds (180, 172, 100, 16);
    linkLabel.setBounds (kLinkLabel);
    globalsButton.setBounds (690, 200, 74, 18);
    okButton.setBounds (690, 240, 74, 18);
    instructionsLabel.setBounds (50, 310, 730, 160);
    // The global panel is placed only while it exists; showGlobals calls this after creating it.
    if (globalPanel != nullptr)
        globalPanel->setBounds (kGlobalX, kGlobalY, kGlobalWidth, kGlobalHeight);
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (kBackground);

    // Every frame shares the same fill, outline and 10-pixel corner radius.
    auto frame = [&g] (juce::Rectangle<float> area) {
        g.setColour (kFrameFill);
        g.fillRoundedRectangle (area, 10.0f);
        g.setColour (kFrameOutline);
        g.drawRoundedRectangle (area, 10.0f, 1.0f);
    };
    frame (kPortsFrame);
    // Drawn only while the global panel is closed, since the panel covers this area otherwise.
    if (instructionsLabel.isVisible())
        frame (kInstructionsFrame);

    g.setColour (juce::Colours::white);
    g.setFont (arial (14.0f));
    g.drawSingleLineText ("MIDI In Port", 60, 74);
    g.drawSingleLineText ("MIDI Out Port", 60, 124);
    g.drawSingleLineText ("SysEx Buffer Size:", 60, 184);
    g.drawSingleLineText ("Out Port Link:", 380, 148);

    auto portBox = [&g] (juce::Rectangle<int> box, const juce::String& name, juce::Rectangle<int> indicator,
                         bool open) {
        g.setColour (kBoxFill);
        g.fillRect (box);
        g.setColour (kBoxOutline);
        g.drawRect (box, 1);
        g.setColour (juce::Colours::white);
        g.setFont (arial (14.0f));
        // The name is trimmed 8 pixels on the left and 30 on the right, so it never runs under the
        // indicator.
        g.drawText (name, box.withTrimmedLeft (8).withTrimmedRight (30), juce::Justification::centredLeft, true);
        g.setColour (open ? kOpenIndicator : kClosedIndicator);
        g.fillRect (indicator);
    };
    portBox (kInputBox, inputNames[shownInput], kInputIndicator, inputOpen);
    portBox (kOutputBox, outputNames[shownOutput], kOutputIndicator, outputOpen);

    g.setColour (juce::Colours::grey);
    g.setFont (arial (12.0f));
    g.drawSingleLineText ("Change only if receiving causes an error (Receiving SysEx).", 60, 204);
}
