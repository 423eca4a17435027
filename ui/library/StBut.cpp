/*
 * Paints the category button from a three-slice skin and turns mouse events into listener calls.
 * The mouse handlers set the pressed and hovered flags, and paint reads them for the veil and the
 * caption colour. A press tells listeners kPressed straight away. A release clears the press and,
 * only when the pointer is still inside, sends the change message and then tells listeners
 * kReleased.
 */
#include "ui/library/StBut.h"

#include "ui/look/CentredText.h"
#include "ui/look/Skins.h"

StBut::StBut (const juce::String& text, int buttonId) : caption (text), id (buttonId), skin (Skins::get ("st_button"))
{
    setSize (100, 18);
}

StBut::~StBut() = default;

void StBut::addListener (StButListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void StBut::removeListener (StButListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

void StBut::tell (int code)
{
    // A listener may delete the button: nobody is told after that.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this, code] (StButListener& l) { l.stButEvent (this, code, id); });
}

void StBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Skipped when the skin is missing or at most 4 pixels wide, so the middle slice always has a
    // positive source width. For a 10-pixel skin on a 100-pixel button, source columns 0..2 go to
    // 0..2, columns 2..8 stretch over 2..98, and columns 8..10 go to 98..100.
    if (skin.isValid() && skin.getWidth() > 2 * kEdge)
    {
        // The edges keep their width; only the middle stretches.
        const int sw = skin.getWidth(), sh = skin.getHeight();
        g.drawImage (skin, 0, 0, kEdge, h, 0, 0, kEdge, sh);
        // jmax keeps the stretched middle from getting a negative width on a button narrower than
        // 4 pixels.
        g.drawImage (skin, kEdge, 0, juce::jmax (0, w - 2 * kEdge), h, kEdge, 0, sw - 2 * kEdge, sh);
        g.drawImage (skin, w - kEdge, 0, kEdge, h, sw - kEdge, 0, kEdge, sh);
    }

    if (pressed || hovered)
    {
        // Pressed wins over hovered, so a held button under the pointer gets the darker veil.
        g.setColour (juce::Colours::black.withAlpha (pressed ? kPressedVeil : kHoverVeil));
        g.fillRect (getLocalBounds());
    }

    g.setFont (font);
    g.setColour (pressed ? juce::Colours::white : juce::Colours::black);
    CentredText::draw (g, caption, font, getLocalBounds().toFloat().reduced (2.0f, 0.0f));
}

void StBut::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void StBut::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void StBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
    tell (kPressed);
}

void StBut::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    repaint();
    // A release outside only ends the press: no change message and no kReleased.
    if (! getLocalBounds().toFloat().contains (e.position))
        return;
    // Sent before tell, which comes last because a listener may delete the button during it.
    sendChangeMessage();
    tell (kReleased);
}
