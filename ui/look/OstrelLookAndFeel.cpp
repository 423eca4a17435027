/*
 * Gives the JUCE widgets one dark palette: the constructor sets the colour ids of popup menus,
 * text editors, buttons, labels, windows, lists, combo boxes, toggles and alert windows from the
 * file's colours and the class's menu constants. It also overrides the popup menu background to a
 * plain fill with a thin outline and supplies the menu font. fieldFont picks a font family once
 * and reuses it for every later call.
 */
#include "ui/look/OstrelLookAndFeel.h"

namespace
{
// Visible only in this file; the menu colours come from the class's own constants.
const juce::Colour kPanel { 0xFF232323 }, kField { 0xFF101010 }, kOutline { 0xFF4D5051 }, kText { 0xFFE1E1E1 },
    kAccent { 0xFF76BDD2 }, kButton { 0xFF3A3A3A }, kButtonOn { 0xFF5A5A5A };
} // namespace

OstrelLookAndFeel::OstrelLookAndFeel()
{
    using juce::PopupMenu;
    // Menu header text and highlighted text use the same colour as plain menu text.
    setColour (PopupMenu::backgroundColourId, juce::Colour (kMenuBackground));
    setColour (PopupMenu::textColourId, juce::Colour (kMenuText));
    setColour (PopupMenu::headerTextColourId, juce::Colour (kMenuText));
    setColour (PopupMenu::highlightedBackgroundColourId, juce::Colour (kMenuHighlight));
    setColour (PopupMenu::highlightedTextColourId, juce::Colour (kMenuText));

    using juce::TextEditor;
    // Text fields share the darkest fill with list and combo box backgrounds and take the accent
    // colour when focused.
    setColour (TextEditor::backgroundColourId, kField);
    setColour (TextEditor::textColourId, kText);
    setColour (TextEditor::highlightColourId, kAccent.withAlpha (0.4f));
    setColour (TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour (TextEditor::outlineColourId, kOutline);
    setColour (TextEditor::focusedOutlineColourId, kAccent);
    // A transparent shadow removes the editor's drop shadow.
    setColour (TextEditor::shadowColourId, juce::Colours::transparentBlack);
    setColour (juce::CaretComponent::caretColourId, kText);

    using juce::TextButton;
    setColour (TextButton::buttonColourId, kButton);
    setColour (TextButton::buttonOnColourId, kButtonOn);
    setColour (TextButton::textColourOffId, kText);
    setColour (TextButton::textColourOnId, juce::Colours::white);

    using juce::Label;
    setColour (Label::textColourId, kText);
    // Labels have no background or outline until edited, when they take the field fill and the
    // accent outline.
    setColour (Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (Label::outlineColourId, juce::Colours::transparentBlack);
    setColour (Label::textWhenEditingColourId, kText);
    setColour (Label::backgroundWhenEditingColourId, kField);
    setColour (Label::outlineWhenEditingColourId, kAccent);

    // Windows and alert windows use the panel colour; scroll bar thumbs use the outline grey.
    setColour (juce::ResizableWindow::backgroundColourId, kPanel);
    setColour (juce::DocumentWindow::textColourId, kText);
    setColour (juce::ScrollBar::thumbColourId, kOutline);
    setColour (juce::ListBox::backgroundColourId, kField);
    setColour (juce::ListBox::textColourId, kText);
    setColour (juce::ComboBox::backgroundColourId, kField);
    setColour (juce::ComboBox::textColourId, kText);
    setColour (juce::ComboBox::outlineColourId, kOutline);
    setColour (juce::ComboBox::arrowColourId, kText);
    setColour (juce::ToggleButton::textColourId, kText);
    setColour (juce::ToggleButton::tickColourId, kText);
    setColour (juce::AlertWindow::backgroundColourId, kPanel);
    setColour (juce::AlertWindow::textColourId, kText);
    setColour (juce::AlertWindow::outlineColourId, kOutline);
}

void OstrelLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // A plain black sheet; the stock look stripes it.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // A one-pixel frame in the menu text colour at 60% alpha around the whole sheet.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height);
}

// Built anew on each call, at kMenuFontHeight.
juce::Font OstrelLookAndFeel::getPopupMenuFont() { return juce::Font ("Arial", kMenuFontHeight, juce::Font::plain); }

juce::Font OstrelLookAndFeel::fieldFont (float height)
{
    // Static local initialised on the first call only, so the typeface list is scanned once. It
    // prefers Arial, then Liberation Sans, then the platform's default sans-serif name.
    static const juce::String family = [] {
        const auto installed = juce::Font::findAllTypefaceNames();
        for (const auto* name : { "Arial", "Liberation Sans" })
            if (installed.contains (name))
                return juce::String (name);
        return juce::Font::getDefaultSansSerifFontName();
    }();
    return juce::Font (family, height, juce::Font::plain);
}
