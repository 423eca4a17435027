// Undo, redo and compare from the editor: a real drag on a knob, the keys through the editor
// window's own key handling, the EDIT menu, the LCD's marks, and what the host and the instrument
// stand-in receive.
#include "plugin/OstrelAudioProcessorEditor.h"
#include "tests/gui/GuiRig.h"
#include "ui/main/EditorMenus.h"
#include "ui/main/MainComp.h"

#include <map>

namespace
{
// The whole editor window on the display, the play panel holding the keyboard focus as when the
// user has clicked it.
struct WindowRig : GuiRig
{
    WindowRig()
    {
        // Marks the about panel as already shown before the editor is built.
        processor->getEditorState().aboutShown = true;
        // The host listener is added before the editor exists, so it sees every gesture the editor
        // starts.
        processor->addListener (&host);
        editor = std::make_unique<OstrelAudioProcessorEditor> (*processor);
        // Putting the editor on the desktop gives it a peer, and press sends keys through that
        // peer.
        editor->addToDesktop (0);
        editor->setVisible (true);
        settle();
        pump (50);
        // Keys start at the play panel, as they do once the user has clicked it.
        playPanel().grabKeyboardFocus();
        pump (20);
    }
    // Tears down in the reverse order of construction: the editor leaves the desktop and is
    // destroyed before the host listener is removed.
    ~WindowRig()
    {
        editor->removeFromDesktop();
        editor.reset();
        processor->removeListener (&host);
    }

    MainComp& main() { return editor->getMainComp(); }
    KeyPlayClass& playPanel() { return main().getKeyboard().getPlayPanel(); }
    StsCont& control (int layer, int position)
    {
        // Finds the control in two steps: the parameter table gives the position's panel group,
        // and that group of the given layer holds the control.
        const int group = ParameterTable::get().panelGroup (position);
        auto* c = main().getEditorPanel().getGroup (layer, group).findControl (position);
        EXPECT_NE (c, nullptr) << position;
        return *c;
    }

    // As the window system delivers a key: to the focused component, then up through its parents.
    bool press (int keyCode, juce::ModifierKeys mods)
    {
        // handleKeyPress offers the key to the focused component and then to its parents, as a
        // real key would travel; with no peer it reports false.
        auto* peer = editor->getPeer();
        EXPECT_NE (peer, nullptr);
        return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, mods, 0));
    }

    // Counts three-byte messages whose status has high nibble 0x90, which are note-ons on any
    // channel.
    int noteOnsSent() const
    {
        int n = 0;
        for (const auto& m : sentMessages())
            n += (m.size() == 3 && (m[0] & 0xF0) == 0x90) ? 1 : 0;
        return n;
    }

    HostListener host;
    std::unique_ptr<OstrelAudioProcessorEditor> editor;
};

const auto ctrl = juce::ModifierKeys::ctrlModifier;
const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
} // namespace

TEST (Undo, ADragThenCtrlZAndCtrlShiftZThroughTheEditorsKeys)
{
    WindowRig rig;
    ASSERT_TRUE (rig.playPanel().hasKeyboardFocus (false));
    auto& level = rig.control (0, 8);
    const int before = level.getShownValue();
    // Moves 20 away from the current value, downward when up would reach 100 or more: 64 becomes
    // 84, and 110 becomes 90.
    const int target = before < 100 ? before + 20 : before - 20;
    // The host's automation index for position 8; the gesture begins, ends and changes are all
    // matched against it.
    const int host = rig.controller().getTable().automationIndexOf (8);

    Mouse mouse (level);
    mouse.press (30.0f, 30.0f);
    // Four equal steps with integer division: a difference of 20 drags to x 35, 40, 45 and 50.
    for (int step = 1; step <= 4; ++step)
        mouse.drag (30.0f + (float) ((target - before) * step / 4), 30.0f);
    mouse.release (30.0f + (float) (target - before), 30.0f);
    rig.settle();
    // The host gesture closes some time after the release, so the checks wait for it before going
    // on.
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return ! rig.processor->isGestureOpen (host); }));
    ASSERT_EQ (rig.standIn.getEditBuffer()[8], target);

    // The drag is one step, named for its parameter.
    rig.main().openMenu (MainComp::Menu::edit, nullptr);
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (rig.main().getLastMenu(), true); it.next();)
        texts.add (it.getItem().text);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (texts.contains ("Undo A Level 1")) << texts.joinIntoString ("|");
    EXPECT_TRUE (texts.contains ("Redo"));

    // Both logs are emptied here so that only what the undo itself produces is counted.
    rig.host.clear();
    rig.clearSent();
    EXPECT_TRUE (rig.press ('Z', ctrl));
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram()[8], before);
    EXPECT_EQ (rig.standIn.getEditBuffer()[8], before);
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return level.getShownValue() == before; }));
    // The undo reaches the host as a single gesture with one change, its value normalised over
    // 127.
    EXPECT_EQ (rig.host.begins, std::vector<int> { host });
    EXPECT_EQ (rig.host.ends, std::vector<int> { host });
    ASSERT_EQ (rig.host.changes.size(), 1u);
    EXPECT_FLOAT_EQ (rig.host.changes[0].second, (float) before / 127.0f);

    rig.host.clear();
    EXPECT_TRUE (rig.press ('Z', ctrlShift));
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer()[8], target);
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return level.getShownValue() == target; }));
    EXPECT_EQ (rig.host.begins, std::vector<int> { host });
    ASSERT_EQ (rig.host.changes.size(), 1u);
    EXPECT_FLOAT_EQ (rig.host.changes[0].second, (float) target / 127.0f);

    // Ctrl+Y redoes too (nothing left), and Ctrl+Z again undoes: no chord ever played a note.
    EXPECT_TRUE (rig.press ('Y', ctrl));
    EXPECT_TRUE (rig.press ('z', ctrl));
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer()[8], before);
    EXPECT_EQ (rig.noteOnsSent(), 0);
    // The letter alone still plays its note.
    EXPECT_TRUE (rig.press ('Z', {}));
    rig.settle();
    EXPECT_EQ (rig.noteOnsSent(), 1);
}

TEST (Undo, CompareFromTheMenuAndCtrlEShowsOnTheLcd)
{
    WindowRig rig;
    auto& lcd = rig.main().getEditorPanel().getLcd();
    // Program number 1 * 99 + 2 is the one read back below with getSlot (1, 2).
    rig.controller().selectProgram (1 * 99 + 2, ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
    rig.settle();
    GuiRig::pump (50);
    EXPECT_FALSE (lcd.isEditedMarkShown());

    const auto stored = rig.controller().getSlot (1, 2);
    // The new value always differs from the stored one: 5, or 6 when the stored value is already
    // 5.
    rig.processor->cableValueChanged (8, stored[8] == 5 ? 6 : 5,
                                      CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
    rig.settle();
    GuiRig::pump (50);
    EXPECT_TRUE (lcd.isEditedMarkShown());
    const auto edit = rig.controller().getCurrentProgram();

    // Compare sends the stored program to the instrument and shows it, clearing the edited mark.
    rig.main().menuChosen (MainComp::Menu::edit, EditorMenus::EditItem::compare);
    rig.settle();
    GuiRig::pump (50);
    EXPECT_TRUE (lcd.isCompareShown());
    EXPECT_FALSE (lcd.isEditedMarkShown());
    EXPECT_EQ (rig.standIn.getEditBuffer(), stored);
    EXPECT_EQ (rig.control (0, 8).getShownValue(), stored[8]);

    // Ctrl+E leaves compare and brings the edit back to the instrument, the controller and the
    // knob.
    EXPECT_TRUE (rig.press ('E', ctrl));
    rig.settle();
    GuiRig::pump (50);
    EXPECT_FALSE (lcd.isCompareShown());
    EXPECT_TRUE (lcd.isEditedMarkShown());
    EXPECT_EQ (rig.standIn.getEditBuffer(), edit);
    EXPECT_EQ (rig.controller().getCurrentProgram(), edit);
    EXPECT_EQ (rig.control (0, 8).getShownValue(), edit[8]);
}

// The EDIT menu shows beside Undo, Redo and Compare the keys that do the same, and those keys do it;
// the items keep their ids and texts.
TEST (Undo, TheEditMenuShowsTheKeys)
{
    juce::PopupMenu menu;
    // Undo is enabled and named for "A Level 1", while Redo has no name and is disabled.
    EditorMenus::addHistoryItems (menu, "A Level 1", "", true, false);
    std::map<int, juce::PopupMenu::Item> items;
    // Separators are skipped, and the items are keyed by id so each one can be looked up directly.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items[it.getItem().itemID] = it.getItem();
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[EditorMenus::EditItem::undo].text, "Undo A Level 1");
    EXPECT_EQ (items[EditorMenus::EditItem::redo].text, "Redo");
    EXPECT_FALSE (items[EditorMenus::EditItem::redo].isEnabled);
    EXPECT_EQ (items[EditorMenus::EditItem::compare].text, "Compare with Stored Program");
    for (const int id : { EditorMenus::EditItem::undo, EditorMenus::EditItem::redo, EditorMenus::EditItem::compare })
    {
        // Round trip for each item: the shortcut's description is shown beside it, that text
        // contains the key's letter, and historyCommandFor maps the key back to the same id.
        const auto key = EditorMenus::shortcutOf (id);
        EXPECT_EQ (items[id].shortcutKeyDescription, key.getTextDescriptionWithIcons()) << id;
        EXPECT_TRUE (items[id].shortcutKeyDescription.containsIgnoreCase (
            juce::String::charToString ((juce::juce_wchar) key.getKeyCode())))
            << id;
        EXPECT_EQ (MainComp::historyCommandFor (key), id);
    }
}

// A real press on a knob, from the X server (xdotool): held still longer than a step's time in the
// middle of the drag, while the host automates two other parameters. One step, one host gesture.
TEST (Undo, ADragWithAPauseIsOneStepAndOneHostGesture)
{
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";
    WindowRig rig;
    auto& level = rig.control (0, 8);
    const int before = level.getShownValue();
    // Drags away from the nearer end of the range, so all 20 pixels can change the value.
    const int direction = before < 64 ? 1 : -1;
    const auto& table = rig.controller().getTable();
    const int host = table.automationIndexOf (8);
    const auto start = level.localPointToGlobal (juce::Point<int> (30, 30));
    // Runs an xdotool command through the shell and is true only when it exits with 0.
    auto xdotool = [] (const juce::String& args) { return std::system (("xdotool " + args).toRawUTF8()) == 0; };
    auto at = [] (juce::Point<int> p) { return juce::String (p.x) + " " + juce::String (p.y); };
    // Reads the undo count through withHistory.
    const auto steps = [&] {
        return rig.controller().withHistory ([] (const ProgramHistory& h) { return h.undoCount(); });
    };
    const auto stepsBefore = steps();
    rig.host.clear();

    ASSERT_TRUE (xdotool ("mousemove " + at (start) + " mousedown 1"));
    GuiRig::pump (50);
    for (int i = 1; i <= 20; ++i)
    {
        ASSERT_TRUE (xdotool ("mousemove " + at (start.translated (direction * i, 0))));
        GuiRig::pump (10);
        // Parameters 20 and 21 change on each step, as host automation running during the drag.
        rig.processor->getParameters()[table.automationIndexOf (20)]->setValue ((float) i / 127.0f);
        rig.processor->getParameters()[table.automationIndexOf (21)]->setValue ((float) (40 - i) / 127.0f);
        // The pause lasts longer than the coalescing window plus the gesture-close delay, so a
        // drag split by time would show up here as two steps or two host gestures.
        if (i == 10)
            GuiRig::pump (ProgramHistory::kCoalesceMilliseconds + OstrelAudioProcessor::kGestureCloseMilliseconds +
                          200);
    }
    ASSERT_TRUE (xdotool ("mouseup 1"));
    GuiRig::pump (50);
    rig.settle();
    // Waits past the gesture-close delay so the last gesture end has reached the host.
    GuiRig::pump (OstrelAudioProcessor::kGestureCloseMilliseconds + 100);

    EXPECT_NE (rig.controller().getCurrentProgram()[8], before);
    // The whole drag, pause included, adds one undo step and opens and closes one host gesture on
    // position 8.
    EXPECT_EQ (steps(), stepsBefore + 1);
    EXPECT_EQ (std::count (rig.host.begins.begin(), rig.host.begins.end(), host), 1);
    EXPECT_EQ (std::count (rig.host.ends.begin(), rig.host.ends.end(), host), 1);
    EXPECT_FALSE (rig.processor->isGestureOpen (host));

    EXPECT_TRUE (rig.press ('Z', ctrl));
    rig.settle();
    EXPECT_EQ (rig.controller().getCurrentProgram()[8], before);
}
