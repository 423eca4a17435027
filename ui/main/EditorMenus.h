#pragma once

#include "midi/Transfers.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's menus, built each time one opens from what is current then. Item ids are what the
// main component's handlers switch on; the texts are the instrument editor's own.
namespace EditorMenus
{
// What a menu answers when it was dismissed without a choice (JUCE's popup menus answer 0).
static constexpr int kNoItem = 0;

// The item ids of each menu. They are the ids the instrument editor's menus have always had, so a
// handler's `switch` reads like the menu it serves.
namespace SendItem
{
enum : int
{
    currentProgram = 1, // "Current Preset: " + name
    slotProgram = 2,    // "FX Bank Preset: " + name
};
}

namespace FileItem
{
enum : int
{
    loadProgram = 1,        // "Load Single Program"
    saveProgram = 2,        // "Save " + name
    about = 3,              // "About"
    saveProgramAsSysEx = 5, // "Save as SysEx…": the same bytes in a ".syx" file
};
}

namespace EditItem
{
enum : int
{
    copy = 1,  // "Copy Program: " + name
    paste = 2, // "Paste " + the clipboard's name
    // 101..109: the "Voice Parameters " submenu's page jumps (pageForVoiceItem)
    undo = 201,    // "Undo " + what, disabled with nothing to undo
    redo = 202,    // "Redo " + what
    compare = 203, // "Compare with Stored Program", ticked while comparing
    explore = 204, // "Explore...", ticked while the panel is open
};
}

namespace ChannelItem
{
enum : int
{
    first = 1, // "Channel n" has id n, 1..16
    last = 16,
};
}

namespace PickerItem
{
enum : int
{
    firstBank = 100000,  // the user banks, 100000..100003
    firstProgram = 1000, // the current bank's programs, 1000..1098
};
}

namespace SlotItem
{
enum : int
{
    copy = 1,        // "Copy Program: " + name
    paste = 2,       // "Paste " + the clipboard's name, into the slot
    save = 3,        // "Save " + name
    load = 4,        // "Load Program ", a program file into the slot
    saveAsSysEx = 5, // "Save as SysEx…"
};
}

namespace CategoryItem
{
enum : int
{
    first = 1, // category c has id c + 1, 1..26
    last = 26,
};
}

namespace PresetsItem
{
enum : int
{
    initialiseUserBank = 99,  // "Initialize User Program Bank n", the current user bank
    firstFactoryTarget = 100, // "Load Factory Presets to" > "User Bank n": 100..103
    lastFactoryTarget = 103,
};
}

namespace BankFileItem
{
enum : int
{
    firstLoad = 100,        // "Load Program Bank To Bank " > a user bank: 100..103
    firstSave = 200,        // "Save Program Bank " > a user bank: 200..203
    firstSaveAsSysEx = 300, // "Save as SysEx…" > a user bank: 300..303
};
}

// "SEND": the current program, the selected plug-in slot.
juce::PopupMenu sendMenu (const juce::String& currentName, const juce::String& slotName);

// "FILE": load a program file, save the current program, save it as a ".syx" file, about.
juce::PopupMenu fileMenu (const juce::String& currentName);

// "EDIT": copy, paste and the page jumps.
juce::PopupMenu editMenu (const juce::String& currentName, const juce::String& clipboardName, bool clipboardFull);
// After a separator: undo, redo (disabled with an empty text: nothing to undo or redo) and compare.
void addHistoryItems (juce::PopupMenu& editMenu, const juce::String& undoText, const juce::String& redoText,
                      bool canCompare, bool comparing);
// After them: "Explore...", which opens the Explore panel.
void addExploreItem (juce::PopupMenu& editMenu, bool open);
// The key each of the three history items answers to, shown beside it in the menu (Ctrl+Y redoes too).
juce::KeyPress shortcutOf (int historyItem);
// The page each "Voice Parameters " item shows; -1 for other ids.
int pageForVoiceItem (int id);

// The channel label: "Channel n", the current one ticked.
juce::PopupMenu channelMenu (int currentChannel);

// The LCD's location: the user banks, then the current bank's programs.
juce::PopupMenu programPicker (const juce::StringArray& bankNames, int currentBank,
                               const juce::StringArray& programNames, int currentProgram);

// A slot of the bank list: copy, paste into it, save it, save it as a ".syx" file, load a program
// file into it.
juce::PopupMenu slotProgramMenu (const juce::String& slotName, const juce::String& clipboardName, bool clipboardFull);

// The 26 categories, the current one ticked.
juce::PopupMenu categoryMenu (int currentCategory);

// The bank panel's "PRESETS": factory presets into a user bank, initialise the current user bank.
juce::PopupMenu presetsMenu (int currentBank);

// The bank panel's "FILE": load a bank file into a user bank, save one, save one as a ".syx" file
// (the same bytes).
juce::PopupMenu bankFileMenu (const juce::StringArray& userBankNames);

// The bank panel's "MIDI": the transfer menu.
juce::PopupMenu transferMenu (const std::vector<Transfers::MenuItem>& items);
} // namespace EditorMenus
