#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One line of text in a box, as the editor draws every caption and value: justified in the box like
// Graphics::drawText, and where it is wider than the box narrowed to fit, down to a width where it
// still reads (kMinSqueeze); only a text too long for that is cut with an ellipsis. Laying out and
// drawing share one arrangement, so what a test measures is what the screen shows.
namespace FittedText
{
static constexpr float kMinSqueeze = 0.8f;

struct Line
{
    juce::String text;
    juce::Font font;
    juce::Rectangle<float> area;
    juce::Justification justification = juce::Justification::centred;
};

juce::GlyphArrangement arrange (const Line& line);
void draw (juce::Graphics& g, const Line& line);
// The same line in a font made smaller where the box is too narrow for the text even narrowed: for
// texts that must show whole (a program's name of 20 letters).
Line shrunkToFit (Line line);
// The text's own width in its font: what the box must hold, at most 1 / kMinSqueeze of its width.
float naturalWidth (const Line& line);
} // namespace FittedText
