/*
 * Drives the MIDI setup panel and its global-settings panel against the rig's in-process devices,
 * checking port lists, menus, the commands the panel broadcasts, the files it saves and what
 * rig.standIn receives. SetupOwner plays the editor's role: each broadcast is logged as a command
 * and value pair and passed to MIDI_Setup::performCommand, which either closes the panel or has it
 * refreshed. The MidiSetup fixture adds a second port on each side that opens but never answers,
 * so a port that replies can be told from a silent one. The GlobalPanel fixture builds a
 * Global_Container on its own and feeds it global dumps.
 */
#include "midi/PortsFile.h"
#include "model/GlobalSettings.h"
#include "tests/gui/GuiRig.h"
#include "ui/setup/Global_Container.h"
#include "ui/setup/MIDI_Setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The exact message counted among those received by rig.standIn; each probe the panel triggers
// shows up as one copy.
const std::vector<uint8_t> kProbe { 0xF0, 0x01, 0x2A, 0x0E, 0xF7 };
const juce::String kOtherPort = "Other Port";

// The main editor's part: carries out every command the panel broadcasts, as the editor does, and
// closes the panel on OK once the broadcast is over.
struct SetupOwner : juce::ChangeListener
{
    // The panel gets the full 1200 by 730 area, so the press coordinates used in the tests fall on
    // its layout.
    explicit SetupOwner (MidiCntrState& c) : controller (c), panel (std::make_unique<MIDI_Setup> (c))
    {
        panel->addChangeListener (this);
        panel->setBounds (0, 0, 1200, 730);
    }
    // OK may already have reset the panel, so the listener is removed only while the panel exists.
    ~SetupOwner() override
    {
        if (panel != nullptr)
            panel->removeChangeListener (this);
    }

    // Each command is logged before it runs. When performCommand returns true, the panel is reset
    // through callAsync rather than here, because this call runs inside the panel's own broadcast;
    // otherwise the panel is refreshed to show the new state.
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        commands.push_back ({ panel->getCommand(), panel->getValue() });
        if (MIDI_Setup::performCommand (controller, panel->getCommand(), panel->getValue()))
            juce::MessageManager::callAsync ([this] { panel.reset(); });
        else
            panel->refresh();
    }

    MidiCntrState& controller;
    std::unique_ptr<MIDI_Setup> panel;
    std::vector<std::pair<int, int>> commands;
};

// Closes whatever pop-up menus are open; true when there was one.
bool closeOpenMenus()
{
    // The pump lets the dismissed menus finish closing before the next step.
    const bool open = juce::PopupMenu::dismissAllActiveMenus();
    GuiRig::pump (20);
    return open;
}

void click (StsBut& button)
{
    // The pump lets the click's broadcast and any deferred close run before the caller checks.
    button.getButton().triggerClick();
    GuiRig::pump (30);
}

// Collects the texts of the menu's top-level items in order.
std::vector<juce::String> itemTexts (const juce::PopupMenu& menu)
{
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.push_back (it.getItem().text);
    return texts;
}

class MidiSetup : public ::testing::Test
{
protected:
    MidiSetup()
    {
        // Settling first and then clearing the received messages makes every later probe count
        // start from zero.
        rig.settle();
        rig.standIn.clearReceivedMessages();
        // A second port on each side that opens but leads nowhere.
        rig.devices->setPortNames ({ InProcessMidiDevices::kStandInPort, kOtherPort },
                                   { InProcessMidiDevices::kStandInPort, kOtherPort });
    }

    MidiCntrState& controller() { return rig.controller(); }

    GuiRig rig;
};
} // namespace

TEST_F (MidiSetup, OpensShowingThePortsInUseWithNoneFirst)
{
    SetupOwner owner (controller());
    auto& panel = *owner.panel;

    // "NONE" is always at index 0, and the ports follow in device order.
    EXPECT_EQ (panel.getInputNames(), juce::StringArray ("NONE", InProcessMidiDevices::kStandInPort, kOtherPort));
    EXPECT_EQ (panel.getOutputNames()[0], "NONE");
    // Index 1 is the port in use, and it is shown as open.
    EXPECT_EQ (panel.getShownInput(), 1);
    EXPECT_EQ (panel.getShownOutput(), 1);
    EXPECT_TRUE (panel.isInputShownOpen());
    EXPECT_TRUE (panel.isOutputShownOpen());
    EXPECT_FALSE (panel.getFollowCheckBox().isOn());
    EXPECT_EQ (panel.getSysExSizeLabel().getText(), "256");
    EXPECT_TRUE (panel.getInstructionsLabel().getText().startsWith (
        "Prophet 12 Global Settings should be set manually as follows:\n\nMIDI Channel: All\n"));

    // Item ids are the list index plus one, so "NONE" has id 1 and id 0 stays free to mean a
    // dismissed menu.
    const auto menu = MIDI_Setup::buildPortMenu (panel.getInputNames());
    EXPECT_EQ (itemTexts (menu),
               (std::vector<juce::String> { "NONE", InProcessMidiDevices::kStandInPort, kOtherPort }));
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 1);
}

TEST_F (MidiSetup, PortMenuOpensOnlyInsideTheBoxAndNotWithNoneAlone)
{
    SetupOwner owner (controller());
    auto& panel = *owner.panel;
    Mouse mouse (panel);

    // Only points strictly inside the two 290 by 24 boxes, whose top edges lie at y 80 and y 130,
    // open a menu: (61, 81) opens one, while (60, 90) and (100, 80) on the edges do not.
    const struct
    {
        float x, y;
        bool opens;
    } presses[] = {
        { 61, 81, true },   { 349, 103, true }, { 61, 131, true },   { 349, 153, true },  { 60, 90, false },
        { 350, 90, false }, { 100, 80, false }, { 100, 104, false }, { 100, 130, false }, { 100, 154, false },
    };
    for (const auto& p : presses)
    {
        mouse.click (p.x, p.y);
        EXPECT_EQ (closeOpenMenus(), p.opens) << p.x << ", " << p.y;
    }

    // The SysEx size label opens its own pop-up.
    Mouse (panel.getSysExSizeLabel()).click (50, 8);
    EXPECT_TRUE (closeOpenMenus());

    // No device at all: the list holds only "NONE", and there is nothing to choose.
    rig.devices->setPortNames ({}, {});
    // With no devices the list holds only "NONE", so neither menu opens, presses in the boxes open
    // nothing, and no command is broadcast.
    EXPECT_FALSE (panel.openInputMenu());
    EXPECT_FALSE (panel.openOutputMenu());
    mouse.click (100, 90);
    mouse.click (100, 140);
    EXPECT_FALSE (closeOpenMenus());
    EXPECT_TRUE (owner.commands.empty());
}

TEST_F (MidiSetup, ChoosingNoneClosesThePortAndChoosingAPortOpensIt)
{
    SetupOwner owner (controller());
    auto& panel = *owner.panel;
    auto& ports = controller().getPorts();

    // Id 1 is "NONE": input broadcasts command 300 and output command 302, both with value 0,
    // which closes each port and stores "NONE" in the port settings.
    panel.inputChosen (1); // "NONE"
    panel.outputChosen (1);
    EXPECT_EQ (owner.commands, (std::vector<std::pair<int, int>> { { 300, 0 }, { 302, 0 } }));
    EXPECT_FALSE (ports.isInputOpen());
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_EQ (panel.getShownInput(), 0);
    EXPECT_FALSE (panel.isInputShownOpen());
    EXPECT_FALSE (panel.isOutputShownOpen());
    EXPECT_EQ (controller().getPortSettings().input, "NONE");
    EXPECT_EQ (controller().getPortSettings().output, "NONE");

    // A dismissed menu changes nothing.
    panel.outputChosen (0);
    EXPECT_EQ (owner.commands.size(), 2u);

    // Cleared again so that only the probes from the two choices below are counted.
    rig.settle();
    rig.standIn.clearReceivedMessages();
    panel.outputChosen (2); // the stand-in
    panel.inputChosen (2);
    // The value is the item id minus one, so the first real port sends 1.
    EXPECT_EQ (owner.commands.back(), std::make_pair (300, 1));
    EXPECT_TRUE (ports.isOutputOpen());
    EXPECT_TRUE (ports.isInputOpen());
    EXPECT_TRUE (panel.isOutputShownOpen());
    EXPECT_TRUE (panel.isInputShownOpen());
    EXPECT_EQ (controller().getPortSettings().output, InProcessMidiDevices::kStandInPort);

    // Each selection probes through the port now open, and the answer comes back in.
    rig.settle();
    // One probe for each of the two selections, and the instrument's answer arrives on the input.
    EXPECT_EQ (rig.standIn.countReceived (kProbe), 2);
    EXPECT_TRUE (controller().hasInstrumentAnswered());

    // A port that leads nowhere opens too, and the instrument stays silent.
    panel.outputChosen (3);
    // getOutputIndex counts real ports only, so "Other Port", menu id 3, is index 1.
    EXPECT_EQ (ports.getOutputIndex(), 1);
    EXPECT_TRUE (panel.isOutputShownOpen());
    rig.settle();
    GuiRig::pump (20);
    EXPECT_FALSE (controller().hasInstrumentAnswered());
}

// The output's link: read from the port's name until the user chooses, chosen from the label's
// pop-up, remembered for that port, saved beside the ports file, and placed clear of every control.
TEST_F (MidiSetup, TheLinkLabelShowsAndChoosesTheOutputsLink)
{
    SetupOwner owner (controller());
    auto& panel = *owner.panel;
    auto& ports = controller().getPorts();
    const auto link = panel.getLinkLabel().getBounds();
    EXPECT_FALSE (link.isEmpty());
    // Until the user chooses, the label shows the link read from the port's name, marked "(auto)".
    EXPECT_EQ (panel.getLinkLabel().getText(), "USB (auto)"); // the stand-in names itself "Prophet 12"

    Mouse (panel.getLinkLabel()).click (50, 8);
    EXPECT_TRUE (closeOpenMenus());
    EXPECT_EQ (itemTexts (MIDI_Setup::buildLinkMenu (OutputLink::Choice::automatic)),
               (std::vector<juce::String> { "Automatic (by port name)", "MIDI DIN", "USB" }));

    // Link ids follow the menu order: 1 automatic, 2 MIDI DIN, 3 USB. Choosing DIN turns pacing
    // on.
    panel.linkChosen (2);
    EXPECT_EQ (panel.getLinkLabel().getText(), "MIDI DIN");
    EXPECT_TRUE (ports.isPaced());
    // Id 0 is a dismissed menu and leaves the DIN choice in place.
    panel.linkChosen (0); // dismissed
    EXPECT_EQ (controller().getOutputLinkChoice(), OutputLink::Choice::din);

    // The choice is kept for each port: "Other Port" shows its name-derived link, "NONE" shows
    // plain "Automatic", and returning to the first port brings back the DIN that was chosen for
    // it.
    panel.outputChosen (3); // "Other Port": a MIDI interface, paced by its name
    EXPECT_EQ (panel.getLinkLabel().getText(), "MIDI DIN (auto)");
    panel.outputChosen (1); // "NONE"
    EXPECT_EQ (panel.getLinkLabel().getText(), "Automatic");
    panel.outputChosen (2);
    EXPECT_EQ (panel.getLinkLabel().getText(), "MIDI DIN");
    // The three output choices are the only commands broadcast; link choices broadcast none.
    EXPECT_TRUE (owner.commands.size() == 3u && owner.commands.back() == std::make_pair (302, 1));

    click (owner.panel->getOkButton());
    const auto linkFile = controller().getFolder().portsFile().getSiblingFile (PortsFile::kLinkFileName);
    // OK saves the link beside the ports file as the choice and the port name separated by a tab,
    // one line per port.
    EXPECT_EQ (linkFile.loadFileAsString(), "DIN\tProphet 12 Stand-in\n");

    // Clear of the specified places: the port boxes with their indicators, the check box, the buttons.
    for (const auto& r : { juce::Rectangle<int> { 60, 80, 290, 24 }, juce::Rectangle<int> { 60, 130, 290, 24 },
                           juce::Rectangle<int> { 330, 138, 10, 8 }, juce::Rectangle<int> { 390, 60, 300, 18 },
                           juce::Rectangle<int> { 690, 200, 74, 18 }, juce::Rectangle<int> { 690, 240, 74, 18 },
                           juce::Rectangle<int> { 180, 172, 100, 16 }, juce::Rectangle<int> { 40, 30, 400, 14 } })
        EXPECT_FALSE (link.intersects (r)) << r.toString();
}

TEST_F (MidiSetup, FollowCheckBoxBroadcastsAndStoresSettingsByte11)
{
    SetupOwner owner (controller());
    auto& box = owner.panel->getFollowCheckBox();
    const auto settingsFile = controller().getFolder().settingsFile();

    // A click broadcasts 212 with the new state, and the byte is written at once both to memory
    // and to the settings file.
    Mouse (box).click (5, 5);
    EXPECT_EQ (owner.commands, (std::vector<std::pair<int, int>> { { 212, 1 } }));
    EXPECT_TRUE (controller().followsProgramChange());
    EXPECT_EQ (controller().getSettingsBlock()[SettingsFiles::kFollowProgramChangeByte], 1);
    EXPECT_EQ (SettingsFiles::loadSettings (settingsFile)[SettingsFiles::kFollowProgramChangeByte], 1);

    Mouse (box).click (5, 5);
    EXPECT_EQ (owner.commands.back(), std::make_pair (212, 0));
    EXPECT_FALSE (controller().followsProgramChange());
    EXPECT_EQ (SettingsFiles::loadSettings (settingsFile)[SettingsFiles::kFollowProgramChangeByte], 0);

    rig.settle();
    // Each toggle sends one probe, two in all.
    EXPECT_EQ (rig.standIn.countReceived (kProbe), 2);
}

TEST_F (MidiSetup, OkSavesTheSettingsAndPortsFilesAndClosesThePanel)
{
    SetupOwner owner (controller());
    const auto& folder = controller().getFolder();
    // With both files deleted, only the save done by OK can bring them back.
    folder.settingsFile().deleteFile();
    folder.portsFile().deleteFile();
    controller().setFollowProgramChange (true); // memory only until a save

    // Id 2 is the second size item; the stored buffer size is its index, 1.
    owner.panel->sysExSizeChosen (2);
    EXPECT_EQ (owner.panel->getSysExSizeLabel().getText(), "SySex Size");
    EXPECT_EQ (controller().getPorts().getSysExBufferSize(), 1);
    EXPECT_EQ (itemTexts (MIDI_Setup::buildSysExSizeMenu()), (std::vector<juce::String> { "256", "SySex Size" }));

    // OK broadcasts 203, performCommand closes the panel, and the pump inside click lets the
    // deferred reset run.
    click (owner.panel->getOkButton());
    EXPECT_EQ (owner.commands, (std::vector<std::pair<int, int>> { { 203, 0 } }));
    EXPECT_TRUE (owner.panel == nullptr);

    EXPECT_EQ (SettingsFiles::loadSettings (folder.settingsFile())[SettingsFiles::kFollowProgramChangeByte], 1);
    juce::MemoryBlock content;
    ASSERT_TRUE (folder.portsFile().loadFileAsData (content));
    PortsFile::Settings saved;
    // Both names are blanked before decoding, so the checked values can only have come from the
    // file.
    saved.input = saved.output = "";
    PortsFile::decode (content.getData(), content.getSize(), saved);
    EXPECT_EQ (saved.input, InProcessMidiDevices::kStandInPort);
    EXPECT_EQ (saved.output, InProcessMidiDevices::kStandInPort);
    EXPECT_EQ (saved.sysExBufferSize, 1);

    rig.settle();
    // Only the probe sent on OK remains after the fixture's clear.
    EXPECT_EQ (rig.standIn.countReceived (kProbe), 1);
}

TEST_F (MidiSetup, GlobalsTogglesTheGlobalPanelAndShowingItProbes)
{
    SetupOwner owner (controller());
    auto& panel = *owner.panel;
    rig.settle();
    rig.standIn.clearReceivedMessages();
    // A value the panel cannot have by default, so seeing it proves the answer reached the panel.
    rig.standIn.setGlobal (0, 5);

    // Showing the global panel sends exactly one probe, places the panel at fixed bounds and hides
    // the instructions label.
    click (panel.getGlobalsButton());
    ASSERT_NE (panel.getGlobalPanel(), nullptr);
    EXPECT_EQ (panel.getGlobalPanel()->getBounds(), juce::Rectangle<int> (38, 285, 750, 350));
    EXPECT_TRUE (panel.getGlobalPanel()->isVisible());
    EXPECT_FALSE (panel.getInstructionsLabel().isVisible());
    rig.settle();
    GuiRig::pump (20);
    EXPECT_EQ (rig.standIn.getReceivedMessages(), std::vector<std::vector<uint8_t>> { kProbe });
    // The answer fills the block the panel draws.
    EXPECT_EQ (panel.getGlobalPanel()->getControl (0)->getValue(), 5);

    // Hiding sends nothing and broadcasts no command, because the panel handles the toggle itself.
    click (panel.getGlobalsButton());
    EXPECT_EQ (panel.getGlobalPanel(), nullptr);
    EXPECT_TRUE (panel.getInstructionsLabel().isVisible());
    rig.settle();
    EXPECT_EQ (rig.standIn.countReceived (kProbe), 1); // hiding asks nothing
    EXPECT_TRUE (owner.commands.empty());
}

TEST_F (MidiSetup, CloseMarkClosesTheGlobalPanelAfterItsPressOnly)
{
    SetupOwner owner (controller());
    auto& panel = *owner.panel;
    panel.showGlobals();
    auto* globals = panel.getGlobalPanel();
    ASSERT_NE (globals, nullptr);
    const float w = (float) globals->getWidth();

    // Just outside the mark on each side: nothing.
    const std::pair<float, float> misses[] = { { w - 27, 9 }, { w - 10, 9 }, { w - 26, 8 }, { w - 26, 25 } };
    for (auto [x, y] : misses)
    {
        Mouse (*globals).click (x, y);
        GuiRig::pump (150);
        ASSERT_EQ (panel.getGlobalPanel(), globals) << x << ", " << y;
    }

    Mouse (*globals).click (w - 26, 9);
    // The close is deferred, so the panel is still there right after the press and gone after the
    // pump.
    EXPECT_EQ (panel.getGlobalPanel(), globals); // still there while its own press is handled
    GuiRig::pump (200);
    EXPECT_EQ (panel.getGlobalPanel(), nullptr);
    EXPECT_TRUE (panel.getInstructionsLabel().isVisible());

    panel.showGlobals();
    Mouse (*panel.getGlobalPanel()).click (w - 11, 24);
    GuiRig::pump (200);
    EXPECT_EQ (panel.getGlobalPanel(), nullptr);
}

// ---- The global panel ------------------------------------------------------------------------------

class GlobalPanel : public ::testing::Test
{
protected:
    // The panel is built from the rig's controller and settled so startup traffic is over before
    // any test starts.
    GlobalPanel() : panel (rig.controller()) { rig.settle(); }

    GlbCont& control (int index) { return *panel.getControl (index); }
    MidiCntrState& controller() { return rig.controller(); }

    void dump (std::vector<uint8_t> data)
    {
        // Wraps the given setting values between a fixed header and 0xF7; value i lands in setting
        // i.
        std::vector<uint8_t> bytes { 0xF0, 0x01, 0x2A, 0x0F };
        bytes.insert (bytes.end(), data.begin(), data.end());
        bytes.push_back (0xF7);
        controller().receiveGlobalDump (juce::MemoryBlock (bytes.data(), bytes.size()));
    }

    GuiRig rig;
    Global_Container panel;
};

TEST_F (GlobalPanel, LaysOutTheTwentySixSettings)
{
    EXPECT_EQ (panel.getBounds().getWidth(), 750);
    EXPECT_EQ (panel.getBounds().getHeight(), 350);

    const struct
    {
        int index;
        GlbCont::Kind kind;
        juce::Rectangle<int> bounds;
    } rows[] = {
        { 0, GlbCont::kKnob, { 44, 50, 64, 65 } },          { 1, GlbCont::kKnob, { 114, 50, 64, 65 } },
        { 2, GlbCont::kList, { 340, 50, 100, 30 } },        { 7, GlbCont::kSwitch, { 410, 128, 40, 30 } },
        { 11, GlbCont::kSwitch, { -1000, -1000, 40, 30 } }, { 18, GlbCont::kSwitch, { 410, 196, 40, 24 } },
        { 22, GlbCont::kSwitch, { 650, 298, 100, 30 } },    { 25, GlbCont::kList, { 140, 298, 200, 30 } },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (control (row.index).getKind(), row.kind) << row.index;
        EXPECT_EQ (control (row.index).getBounds(), row.bounds) << row.index;
        EXPECT_TRUE (control (row.index).isVisible()) << row.index;
    }
    for (int i = 0; i < GlobalSettings::kCount; ++i)
        EXPECT_EQ (control (i).getMaximum(), GlobalSettings::maximum (i)) << i;
    // Controls past kCount are left unconfigured with empty bounds, and getControl returns null at
    // index kControls.
    for (int i = GlobalSettings::kCount; i < Global_Container::kControls; ++i)
    {
        EXPECT_FALSE (control (i).isConfigured()) << i;
        EXPECT_TRUE (control (i).getBounds().isEmpty()) << i;
    }
    EXPECT_EQ (panel.getControl (Global_Container::kControls), nullptr);

    // The background is redrawn for the new size.
    panel.setSize (600, 300);
    EXPECT_EQ (panel.getBackground().getBounds(), juce::Rectangle<int> (0, 0, 600, 300));
}

TEST_F (GlobalPanel, KnobFramesSpanTheStrip)
{
    // The frame is value * 54 / maximum clamped to 0 to 54: 12 of 24 gives 27 and 50 of 100 gives
    // 27, while 30 of 24 stops at 54 and -3 stops at 0.
    const struct
    {
        int value, maximum, frame;
    } cases[] = {
        { 0, 24, 0 },
        { 24, 24, 54 },
        { 12, 24, 27 },
        { 0, 100, 0 },
        { 100, 100, 54 },
        { 50, 100, 27 },
        { 30, 24, 54 }, // past the range (a dump): the end of the strip, never
                        // beyond it
        { -3, 24, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GlbCont::knobFrame (c.value, c.maximum), c.frame) << c.value << " / " << c.maximum;

    controller().setGlobalValue (0, 24);
    EXPECT_EQ (control (0).getKnobFrame(), 54);
}

TEST_F (GlobalPanel, KnobDragsStepByRange)
{
    // Steps depend on the range: coarse moves one step per 15 pixels, fine one step per 2 pixels.
    controller().setGlobalValue (0, 12); // "Coarse", highest 24: one step per 15 pixels
    controller().setGlobalValue (1, 50); // "Fine", highest 100: one step per 2 pixels

    Mouse coarse (control (0));
    coarse.press (30, 30);
    // 14 pixels right is short of a step; at 15 the value rises to 13. Moving 15 down then takes
    // one step off again, so right adds and down subtracts.
    coarse.drag (44, 30);
    EXPECT_EQ (controller().getGlobalValue (0), 12);
    coarse.drag (45, 30);
    EXPECT_EQ (controller().getGlobalValue (0), 13);
    coarse.drag (45, 45); // right one step, down one step
    EXPECT_EQ (controller().getGlobalValue (0), 12);
    coarse.release (45, 45);
    EXPECT_FALSE (control (0).isDragging());

    Mouse fine (control (1));
    fine.press (30, 30);
    // Moving 10 pixels up gives 5 fine steps, from 50 to 55.
    fine.drag (30, 20);
    EXPECT_EQ (controller().getGlobalValue (1), 55);
    fine.drag (30, -200); // clamped at the top
    EXPECT_EQ (controller().getGlobalValue (1), 100);
    fine.release (30, -200);

    // A drag on a list changes nothing.
    const int before = controller().getGlobalValue (2);
    Mouse list (control (2));
    list.press (10, 5);
    list.drag (90, -40);
    EXPECT_EQ (controller().getGlobalValue (2), before);
}

TEST_F (GlobalPanel, SwitchesToggleAndAnyOtherValueTurnsOff)
{
    // 2 counts as on, so the first click turns it to 0. A click gives 1 only from 0.
    dump ({ 0, 0, 0, 0, 0, 0, 0, 2 }); // "MIDI Controller Enable" holds 2
    Mouse (control (7)).click (10, 10);
    EXPECT_EQ (controller().getGlobalValue (7), 0);
    Mouse (control (7)).click (10, 10);
    EXPECT_EQ (controller().getGlobalValue (7), 1);
    Mouse (control (7)).click (10, 10);
    EXPECT_EQ (controller().getGlobalValue (7), 0);
}

TEST_F (GlobalPanel, WheelStepsAndStopsAtTheEnds)
{
    Mouse mouse (control (4)); // "MIDI Clock Cable", 0..2
    // Each upward wheel move steps once, and three of them end at the top value, 2; a downward
    // move steps back to 1.
    mouse.wheel (10, 5, 0.5f);
    mouse.wheel (10, 5, 0.5f);
    mouse.wheel (10, 5, 0.5f);
    EXPECT_EQ (controller().getGlobalValue (4), 2);
    mouse.wheel (10, 5, -0.5f);
    EXPECT_EQ (controller().getGlobalValue (4), 1);
}

TEST_F (GlobalPanel, ValueMenusListTheTextsOfEveryValue)
{
    const auto channel = itemTexts (control (2).buildValueMenu());
    // 17 items: "ALL CHANNELS" followed by channels 1 to 16.
    ASSERT_EQ (channel.size(), 17u);
    EXPECT_EQ (channel.front(), "ALL CHANNELS");
    EXPECT_EQ (channel.back(), "CHANNEL 16");

    const auto clockCable = itemTexts (control (4).buildValueMenu());
    EXPECT_EQ (clockCable, (std::vector<juce::String> { "MIDI port", "USB", "2" }));

    const auto tuning = itemTexts (control (25).buildValueMenu());
    EXPECT_EQ (tuning.size(), 17u);

    // A press arms the menu and the release opens it; a dismissed menu changes nothing.
    Mouse mouse (control (3));
    mouse.press (20, 5);
    EXPECT_TRUE (control (3).isMenuArmed());
    mouse.release (20, 5);
    EXPECT_FALSE (control (3).isMenuArmed());
    EXPECT_TRUE (closeOpenMenus());
    // Value ids are the value plus one, so id 3 selects 2; id 0 leaves the value as it was, 0
    // here.
    control (3).valueChosen (0);
    EXPECT_EQ (controller().getGlobalValue (3), 0);
    control (3).valueChosen (3);
    EXPECT_EQ (controller().getGlobalValue (3), 2);
}

TEST_F (GlobalPanel, AChangeReachesTheInstrumentAsTheGlobalNrpn)
{
    rig.clearSent();
    // Id 17 stores value 16 in the controller's global block and on the instrument.
    control (25).valueChosen (17); // "17. Arabic 12-Tone"
    EXPECT_EQ (controller().getGlobalBlock()[25], 16);
    rig.settle();
    EXPECT_EQ (rig.standIn.getGlobal (25), 16);

    // Control-change status for the controller's channel: 0xB0 plus the channel minus one.
    const auto channel = (uint8_t) (0xB0 + controller().getMidiChannel() - 1);
    // The standard NRPN order: CC 99 with 8, CC 98 with the setting index 25, then CC 6 with 0 and
    // CC 38 with the value 16.
    const std::vector<std::vector<uint8_t>> nrpn {
        { channel, 99, 8 }, { channel, 98, 25 }, { channel, 6, 0 }, { channel, 38, 16 }
    };
    EXPECT_EQ (rig.sentMessages(), nrpn);

    // The same value again sends nothing.
    rig.clearSent();
    // Choosing the value already held sends nothing.
    control (25).valueChosen (17);
    rig.settle();
    EXPECT_TRUE (rig.sentMessages().empty());
}

TEST_F (GlobalPanel, ADumpWhileOpenShowsAtTheNextRepaint)
{
    auto& coarse = control (0);
    controller().setGlobalValue (0, 12);
    // The pixels are compared before and after the dump, so the dump alone must make the knob draw
    // differently, with no explicit update call.
    const auto before = coarse.createComponentSnapshot (coarse.getLocalBounds());
    dump ({ 0 }); // "Coarse" -12
    EXPECT_EQ (coarse.getValue(), 0);
    const auto after = coarse.createComponentSnapshot (coarse.getLocalBounds());

    bool differs = false;
    for (int y = 0; y < after.getHeight() && ! differs; ++y)
        for (int x = 0; x < after.getWidth() && ! differs; ++x)
            differs = before.getPixelAt (x, y) != after.getPixelAt (x, y);
    EXPECT_TRUE (differs);
}

// Every value a setting can show, measured with the font it is drawn in: inside its control, clear
// of the list's arrow, a knob's value under the middle of its knob and clear of its caption.
TEST_F (GlobalPanel, EveryValueFitsItsBoxClearOfTheArrowAndUnderItsKnob)
{
    // Ink bounds of a line as arranged for drawing, taken from the outline path rather than the
    // layout box.
    auto inkOf = [] (const FittedText::Line& line) {
        juce::Path outline;
        FittedText::arrange (line).createPath (outline);
        return outline.getBounds();
    };
    for (int index = 0; index < GlobalSettings::kCount; ++index)
    {
        auto& c = control (index);
        if (c.getX() < 0) // kept off the panel
            continue;
        for (int value = 0; value <= c.getMaximum(); ++value)
        {
            const auto lines = c.textsFor (value);
            SCOPED_TRACE (GlobalSettings::label (index) + " = " + GlobalSettings::valueText (index, value));
            for (const auto& line : lines)
            {
                // The text may be squeezed down to kMinSqueeze, so its natural width at that
                // squeeze has to fit the line's area.
                EXPECT_LE (FittedText::naturalWidth (line) * FittedText::kMinSqueeze, line.area.getWidth());
                // Ink may spill half a pixel past the control's bounds, to allow for antialiasing.
                EXPECT_TRUE (c.getLocalBounds().toFloat().expanded (0.5f).contains (inkOf (line)));
            }
            // The first line's ink ends at least one pixel left of the list's arrow.
            if (! c.arrowArea().isEmpty() && ! lines.empty())
                EXPECT_LE (inkOf (lines[0]).getRight() + 1.0f, c.arrowArea().getX());
            // A knob shows two lines: the first is centred under the knob to within 1.5 pixels and
            // ends at least one pixel above the second.
            if (! c.knobArea().isEmpty())
            {
                ASSERT_EQ (lines.size(), 2u);
                EXPECT_NEAR (inkOf (lines[0]).getCentreX(), c.knobArea().getCentreX(), 1.5f);
                EXPECT_LE (inkOf (lines[0]).getBottom() + 1.0f, inkOf (lines[1]).getY());
            }
        }
    }
}
