/*
 * Holds the shown program's texts and edit flags and draws them over a skin image, using a fixed
 * layout given at scale 1 and multiplied by one factor. Each setter stores its values and
 * repaints. setScale also rebuilds the three fonts and resizes the component, so paint never makes
 * fonts. paint, regionAt and tooltipAt use the same scaled coordinates, so a press broadcasts the
 * region drawn under it and the owner reads it back through getClickedRegion().
 */
#include "ui/editor/LCD_Comp.h"

#include "model/Bank_Program.h"
#include "ui/look/HoverTexts.h"
#include "ui/look/Skins.h"

namespace
{
const juce::Colour kText { 0xFFDDDDDD };
const juce::Colour kABText { 0xFFFFC2A6 };
const juce::Colour kArpText { 0xFFFF5E5E };
} // namespace

// The location is formatted for bank 0, program 0, so there is text before the first setProgram;
// setScale (1) makes the fonts and sets the 217 x 46 size.
LCD_Comp::LCD_Comp() : location (Bank_Program::locationText (0, 0)), image (Skins::get ("lcd")) { setScale (1.0f); }

void LCD_Comp::setProgram (int newBank, int newProgram, int newCategory, const juce::String& newName,
                           const juce::String& newCategoryText, const juce::String& newABText,
                           const juce::String& newArpText)
{
    bank = newBank;
    program = newProgram;
    // The text is rebuilt from bank and program, so it always matches getBank and getProgram.
    location = Bank_Program::locationText (bank, program);
    category = newCategory;
    name = newName;
    categoryText = newCategoryText;
    abText = newABText;
    arpText = newArpText;
    repaint();
}

void LCD_Comp::setLocation (int newBank, int newProgram)
{
    bank = newBank;
    program = newProgram;
    location = Bank_Program::locationText (bank, program);
    repaint();
}

void LCD_Comp::setProgramName (const juce::String& newName)
{
    name = newName;
    repaint();
}

void LCD_Comp::setCategory (int newCategory, const juce::String& newCategoryText)
{
    category = newCategory;
    categoryText = newCategoryText;
    repaint();
}

void LCD_Comp::setEditState (bool newEdited, bool newComparing)
{
    // Unchanged flags return early and skip a repaint.
    if (newEdited == edited && newComparing == comparing)
        return;
    edited = newEdited;
    comparing = newComparing;
    repaint();
}

void LCD_Comp::setScale (float newScale)
{
    // A zero or negative scale falls back to 1 rather than shrinking the component to nothing.
    scale = newScale > 0.0f ? newScale : 1.0f;
    locationFont = juce::Font ("Arial", 14.0f * scale, juce::Font::plain);
    nameFont = juce::Font ("Arial", 16.0f * scale, juce::Font::plain);
    smallFont = juce::Font ("Arial", 12.0f * scale, juce::Font::plain);
    // At scale 1.5 the component becomes 326 x 69, since 325.5 rounds up.
    setSize (juce::roundToInt (kWidth * scale), juce::roundToInt (kHeight * scale));
    repaint();
}

juce::String LCD_Comp::tooltipAt (juce::Point<float> p) const
{
    // The same 156, 26, 30, 12 box that paint uses for the A/B text.
    const juce::Rectangle<float> abBox (156.0f * scale, 26.0f * scale, 30.0f * scale, 12.0f * scale); // as painted
    if (abBox.contains (p))
        return HoverTexts::forABMode (abText);
    return {};
}

int LCD_Comp::regionAt (juce::Point<float> p) const noexcept
{
    // Tested in the order name, category, location. The category and location boxes overlap for x
    // between 76 and 112, where category wins, so (90, 10) at scale 1 returns kCategoryRegion.
    // Every bound is strict except the location's right edge.
    const float s = scale;
    if (p.y > 26 * s && p.y < 38 * s && p.x > 9 * s && p.x < 179 * s)
        return kNameRegion;
    if (p.y > 5 * s && p.y < 18 * s && p.x > 76 * s && p.x < 184 * s)
        return kCategoryRegion;
    if (p.y > 4 * s && p.y < 18 * s && p.x > 9 * s && p.x <= 112 * s)
        return kLocationRegion;
    return kNoRegion;
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    const int region = regionAt (e.position);
    if (region == kNoRegion)
        return;
    // Stored before the synchronous broadcast so listeners read the new region while it runs; a
    // press outside every region sends nothing and leaves the old value.
    clickedRegion = region;
    sendSynchronousChangeMessage();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto area = [s] (float x, float y, float w, float h) {
        return juce::Rectangle<float> (x * s, y * s, w * s, h * s);
    };

    // stretchToFit fills the scaled area whatever the image's own size.
    if (image.isValid())
        g.drawImage (image, area (0, 0, kWidth, kHeight), juce::RectanglePlacement::stretchToFit);
    else
    {
        g.setColour (juce::Colour (0xFF10161C));
        g.fillRoundedRectangle (area (0, 0, kWidth, kHeight), 4.0f * s);
    }

    g.setColour (kText);
    g.setFont (locationFont);
    g.drawText (location, area (9, 4, 104, 14), juce::Justification::centredLeft, false);
    g.setFont (nameFont);
    // Up to 20 letters left of the A/B text (and of the edited mark): a long name is narrowed to fit.
    const float nameRoom = (edited ? 136.0f : 145.0f) * s;
    // Trailing spaces are trimmed so padding does not count as width; the name stays on one line
    // and may be squeezed to 60 % of its natural width before it is cut short.
    g.drawFittedText (name.trimEnd(), area (9, 24, 145, 16).withWidth (nameRoom).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.6f);
    if (edited)
    {
        // Right after the name's last letter, as the instrument marks an edited program.
        const float x = 9 * s + juce::jmin (nameFont.getStringWidthFloat (name.trimEnd()), nameRoom) + 2 * s;
        // The mark sits after the trimmed name's width, capped at nameRoom, plus 2 pixels: a
        // 50-pixel name at scale 1 puts it at x = 9 + 50 + 2 = 61.
        g.drawText (kEditedMark, juce::Rectangle<float> (x, 24 * s, 10 * s, 12 * s), juce::Justification::centredLeft,
                    false);
    }
    g.setFont (smallFont);
    // While comparing, kCompareText replaces the category text in the A/B colour.
    if (comparing)
    {
        g.setColour (kABText);
        g.drawText (kCompareText, area (76, 5, 131, 13), juce::Justification::centredRight, false);
        g.setColour (kText);
    }
    else
    {
        g.drawText (categoryText, area (76, 5, 131, 13), juce::Justification::centredRight, false);
    }
    g.setColour (kABText);
    // The A/B and arpeggiator texts have fixed, centred boxes; the A/B box is the tooltip area.
    g.drawText (abText, area (156, 26, 30, 12), juce::Justification::centred, false);
    g.setColour (kArpText);
    g.drawText (arpText, area (190, 26, 20, 12), juce::Justification::centred, false);
}
