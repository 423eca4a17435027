/*
 * Builds the editor's popup menus on demand from values the caller passes in, each as a fresh
 * juce::PopupMenu whose item ids come from the header's enums. The voice table below serves two
 * callers: editMenu lists it, and pageForVoiceItem turns a chosen id back into a page. editMenu
 * leaves out the history and explore items; the caller appends them with addHistoryItems and then
 * addExploreItem, which decides where they fall in the menu. transferMenu recurses over nested
 * item lists, so submenus of any depth come out the same way.
 */
#include "ui/main/EditorMenus.h"
#include "model/ParDes.h"

namespace EditorMenus
{
namespace
{
// One row of the voice submenu: the id the menu returns, its label, and the page that id jumps to.
// The page need not match the bracketed number in the label: id 108 reads [8] but shows page 10.
struct VoiceItem
{
    int id;
    const char* text;
    int page;
};

// The "Voice Parameters " submenu: item id, text, page shown.
// clang-format off
constexpr VoiceItem voiceItems[] = {
    { 101, "OSCILLATORS            [1] ",  1 },
    { 102, "CHARACTER                [2] ", 2 },
    { 103, "VCA / LPF / HPF           [3] ", 3 },
    { 104, "HPF / FEEDBACK           [4] ",  4 },
    { 105, "VCA                           [5] ", 5 },
    { 106, "FEEDBACK  / DELAY      [6] ",   6 },
    { 107, "LFO                            [7] ", 7 },
    { 108, "MODS                        [8] ", 10 },
    { 109, "ARP / SLIDERS            [9] ",  11 },
};
// clang-format on

constexpr int kCategories = 26;

// The text is built from an explicit UTF-8 byte sequence, so its non-ASCII ending is read as UTF-8
// rather than in the narrow default encoding. The file menu, the slot menu and the bank-file menu
// all share it.
juce::String saveAsSysExText() { return juce::String (juce::CharPointer_UTF8 ("Save as SysEx\xe2\x80\xa6")); }

// With an empty clipboard the item reads just "Paste ", so a name appears only once something has
// been copied.
juce::String pasteText (const juce::String& clipboardName, bool clipboardFull)
{
    return "Paste " + (clipboardFull ? clipboardName : juce::String());
}
} // namespace

// Both items are always enabled. The caller passes the slot name already resolved; MainComp reads
// a slot of -1 as slot 0.
juce::PopupMenu sendMenu (const juce::String& currentName, const juce::String& slotName)
{
    juce::PopupMenu m;
    m.addItem (SendItem::currentProgram, "Current Preset: " + currentName);
    m.addItem (SendItem::slotProgram, "FX Bank Preset: " + slotName);
    return m;
}

juce::PopupMenu fileMenu (const juce::String& currentName)
{
    juce::PopupMenu m;
    m.addItem (FileItem::loadProgram, "Load Single Program");
    m.addItem (FileItem::saveProgram, "Save " + currentName);
    m.addItem (FileItem::saveProgramAsSysEx, saveAsSysExText());
    m.addSeparator();
    m.addItem (FileItem::about, "About");
    return m;
}

// Undo, redo, compare and explore are not added here. Callers append them afterwards with
// addHistoryItems and addExploreItem, so they follow the voice submenu.
juce::PopupMenu editMenu (const juce::String& currentName, const juce::String& clipboardName, bool clipboardFull)
{
    juce::PopupMenu m;
    m.addItem (EditItem::copy, "Copy Program: " + currentName);
    m.addItem (EditItem::paste, pasteText (clipboardName, clipboardFull));
    m.addSeparator();
    juce::PopupMenu voice;
    // Items keep table order. The submenu answers ids 101..109, which pageForVoiceItem maps back
    // to pages.
    for (const auto& item : voiceItems)
        voice.addItem (item.id, item.text);
    m.addSubMenu ("Voice Parameters ", voice);
    return m;
}

juce::KeyPress shortcutOf (int item)
{
    // commandModifier is Cmd on macOS and Ctrl elsewhere, so one table serves both platforms. Any
    // id other than the three history items gets an empty KeyPress, whose description is empty, so
    // no shortcut text shows.
    const auto command = juce::ModifierKeys::commandModifier;
    switch (item)
    {
        case EditItem::undo: return juce::KeyPress ('z', command, 0);
        case EditItem::redo: return juce::KeyPress ('z', command | juce::ModifierKeys::shiftModifier, 0);
        case EditItem::compare: return juce::KeyPress ('e', command, 0);
        default: return {};
    }
}

void addHistoryItems (juce::PopupMenu& m, const juce::String& undoText, const juce::String& redoText, bool canCompare,
                      bool comparing)
{
    // The Item is built by hand because the short addItem forms cannot set the shortcut text. That
    // text is only a label; the keys themselves are handled by MainComp::historyCommandFor.
    const auto add = [&m] (int id, const juce::String& text, bool enabled, bool ticked) {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = enabled;
        item.isTicked = ticked;
        item.shortcutKeyDescription = shortcutOf (id).getTextDescriptionWithIcons();
        m.addItem (std::move (item));
    };
    m.addSeparator();
    // An empty text both drops the suffix and disables the item. For example, undoText "Cutoff"
    // gives an enabled "Undo Cutoff", while "" gives a greyed "Undo".
    add (EditItem::undo, undoText.isEmpty() ? "Undo" : "Undo " + undoText, undoText.isNotEmpty(), false);
    add (EditItem::redo, redoText.isEmpty() ? "Redo" : "Redo " + redoText, redoText.isNotEmpty(), false);
    // The item stays enabled while comparing even when canCompare is false, so the tick can still
    // be cleared.
    add (EditItem::compare, "Compare with Stored Program", canCompare || comparing, comparing);
}

void addExploreItem (juce::PopupMenu& m, bool open) { m.addItem (EditItem::explore, "Explore...", true, open); }

// Linear search over the nine-row table. Any id not in it, such as copy or undo, gives -1, so
// callers test page > 0.
int pageForVoiceItem (int id)
{
    for (const auto& item : voiceItems)
        if (item.id == id)
            return item.page;
    return -1;
}

juce::PopupMenu channelMenu (int currentChannel)
{
    juce::PopupMenu m;
    // Ids equal channel numbers 1..16, so a chosen id is the channel itself. A currentChannel
    // outside that range ticks nothing.
    for (int n = ChannelItem::first; n <= ChannelItem::last; ++n)
        m.addItem (n, "Channel " + juce::String (n), true, n == currentChannel);
    return m;
}

juce::PopupMenu programPicker (const juce::StringArray& bankNames, int currentBank,
                               const juce::StringArray& programNames, int currentProgram)
{
    juce::PopupMenu m;
    // Bank b gets id firstBank + b. The bank range starts far above the program range, so an id
    // alone tells which list it came from.
    for (int b = 0; b < bankNames.size(); ++b)
        m.addItem (PickerItem::firstBank + b, bankNames[b], true, b == currentBank);
    m.addSeparator();
    for (int p = 0; p < programNames.size(); ++p)
        m.addItem (PickerItem::firstProgram + p, programNames[p], true, p == currentProgram);
    return m;
}

juce::PopupMenu slotProgramMenu (const juce::String& slotName, const juce::String& clipboardName, bool clipboardFull)
{
    juce::PopupMenu m;
    m.addItem (SlotItem::copy, "Copy Program: " + slotName);
    m.addItem (SlotItem::paste, pasteText (clipboardName, clipboardFull));
    m.addSeparator();
    m.addItem (SlotItem::save, "Save " + slotName);
    m.addItem (SlotItem::saveAsSysEx, saveAsSysExText());
    m.addItem (SlotItem::load, "Load Program ");
    return m;
}

juce::PopupMenu categoryMenu (int currentCategory)
{
    juce::PopupMenu m;
    // Category c, 0-based as stored in the program, gets id c + 1. Category 0 therefore never
    // collides with 0, the answer of a dismissed menu.
    for (int c = 0; c < kCategories; ++c)
        m.addItem (CategoryItem::first + c, ParDes::categoryText (c), true, c == currentCategory);
    return m;
}

juce::PopupMenu presetsMenu (int currentBank)
{
    juce::PopupMenu m, factory;
    // User bank n (1..4) gets id firstFactoryTarget + n - 1, that is 100..103.
    for (int n = 1; n <= 4; ++n)
        factory.addItem (PresetsItem::firstFactoryTarget + n - 1, "User Bank " + juce::String (n));
    m.addSubMenu ("Load Factory Presets to", factory);
    // Only a current bank of 0..3 gets the initialise item, labelled 1-based. For any other bank
    // the menu holds just the factory submenu.
    if (currentBank >= 0 && currentBank <= 3)
    {
        m.addSeparator();
        m.addItem (PresetsItem::initialiseUserBank, "Initialize User Program Bank " + juce::String (currentBank + 1));
    }
    return m;
}

juce::PopupMenu bankFileMenu (const juce::StringArray& userBankNames)
{
    juce::PopupMenu m, load, save, saveSysEx;
    // Each user bank sits at the same offset b in all three submenus. The hundred of an id picks
    // the action and the remainder picks the bank: 201 saves bank index 1.
    for (int b = 0; b < userBankNames.size(); ++b)
    {
        load.addItem (BankFileItem::firstLoad + b, userBankNames[b]);
        save.addItem (BankFileItem::firstSave + b, userBankNames[b]);
        saveSysEx.addItem (BankFileItem::firstSaveAsSysEx + b, userBankNames[b]);
    }
    m.addSubMenu ("Load Program Bank To Bank ", load);
    m.addSeparator();
    m.addSubMenu ("Save Program Bank ", save);
    m.addSubMenu (saveAsSysExText(), saveSysEx);
    return m;
}

juce::PopupMenu transferMenu (const std::vector<Transfers::MenuItem>& items)
{
    juce::PopupMenu m;
    for (const auto& item : items)
    {
        // A separator entry adds nothing else. An entry with sub-items becomes a submenu through
        // recursion, and its own id is not used. Only leaf entries carry ids.
        if (item.isSeparator)
            m.addSeparator();
        else if (! item.subItems.empty())
            m.addSubMenu (item.text, transferMenu (item.subItems));
        else
            m.addItem (item.id, item.text);
    }
    return m;
}
} // namespace EditorMenus
