#pragma once

#include <juce_core/juce_core.h>

// The hover texts of the editor's features that show no caption of their own: what the editor's
// tooltip window shows while the pointer rests on them.
namespace HoverTexts
{
inline const char* const kLibraryMenu = "Library: the preset bank and the program library";
inline const char* const kEnlargeSection = "Right-click to enlarge this section, and again to put it back";
inline const char* const kKeyboardDrawer = "Drag this bar to pull the keyboard up or push it back down";
inline const char* const kSplitKeyboard = "A | B split point: click to open the split keyboard";
inline const char* const kSplitKeyboardLarge = "Drag along the keys to move the A | B split point";

// The program's A/B mode as the LCD and the bank list show it.
struct ABMode
{
    const char* shown;
    const char* meaning;
};
// clang-format off
inline constexpr ABMode abModes[] = {
    { "NOR",   "NOR: normal, layer A alone plays the whole keyboard" },
    { "A + B", "A + B: layers A and B stacked, both play every key" },
    { "A | B", "A | B: split, layers A and B share the keyboard at the split point" },
};
// clang-format on

inline juce::String forABMode (const juce::String& shown)
{
    for (const auto& mode : abModes)
        if (shown == mode.shown)
            return mode.meaning;
    return {};
}
} // namespace HoverTexts
