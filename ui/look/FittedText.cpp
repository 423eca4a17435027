/*
 * Lays one line out through GlyphArrangement::addFittedText with one line and kMinSqueeze.
 * shrunkToFit makes the font smaller where even that squeeze would not fit.
 */
#include "ui/look/FittedText.h"

juce::GlyphArrangement FittedText::arrange (const Line& line)
{
    juce::GlyphArrangement glyphs;
    // Empty text or an empty area yields an empty arrangement.
    if (line.text.isNotEmpty() && ! line.area.isEmpty())
        glyphs.addFittedText (line.font, line.text, line.area.getX(), line.area.getY(), line.area.getWidth(),
                              line.area.getHeight(), line.justification, 1, kMinSqueeze);
    return glyphs;
}

void FittedText::draw (juce::Graphics& g, const Line& line) { arrange (line).draw (g); }

float FittedText::naturalWidth (const Line& line) { return line.font.getStringWidthFloat (line.text.trim()); }

FittedText::Line FittedText::shrunkToFit (Line line)
{
    const float needed = naturalWidth (line) * kMinSqueeze;
    // Example: text 200 wide needs 160 at full squeeze; in a 120 box the height scales by 120 /
    // 160 * 0.98 = 0.735. needed > 0 guards the division.
    if (needed > line.area.getWidth() && needed > 0.0f)
        line.font = line.font.withHeight (line.font.getHeight() * line.area.getWidth() / needed * 0.98f);
    return line;
}
