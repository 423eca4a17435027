/*
 * Draws the two split-point keyboards and tells listeners through ChangeBroadcaster, leaving the
 * reason in changeCode for them to read. The compact strip dims one side of the split key and
 * broadcasts kClicked when a release lands on it. The large strip turns each press and drag
 * position into a key with keyAt, moves the split there and broadcasts synchronously.
 */
#include "ui/keyboard/ZoneKeyClass.h"

#include "ui/keyboard/OctaveKeyClass.h"
#include "ui/look/HoverTexts.h"
#include "ui/look/Skins.h"

namespace
{
const juce::Colour kDim (0x66000000);
}

// ---- ZoneKeyClass ----------------------------------------------------------------------------------

ZoneKeyClass::ZoneKeyClass() : strip (Skins::get ("zone_strip")) { setTooltip (HoverTexts::kSplitKeyboard); }

void ZoneKeyClass::setScale (float s)
{
    scale = s;
    repaint();
}

void ZoneKeyClass::setSplitKey (int key)
{
    // Kept within the MIDI notes 0..127, so both paints get a valid key.
    splitKey = juce::jlimit (0, 127, key);
    repaint();
}

void ZoneKeyClass::setSide (int s)
{
    side = s;
    repaint();
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    // A press dragged off the strip and released outside it sends nothing.
    if (! getLocalBounds().contains (e.getPosition()))
        return;
    changeCode = kClicked;
    sendChangeMessage();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    g.drawImage (strip, 0, 0, (int) (kImageWidth * scale), (int) (kImageHeight * scale), 0, 0, strip.getWidth(),
                 strip.getHeight());

    const float split = (float) KeyStrip::keyX (splitKey) * scale;
    const float height = kImageHeight * scale;
    g.setColour (kDim);
    if (side == kDimAbove)
        g.fillRect (split, 0.0f, (float) getWidth() - split, height);
    else
        g.fillRect (0.0f, 0.0f, split, height);
}

// ---- ZoneKeyClassB ---------------------------------------------------------------------------------

ZoneKeyClassB::ZoneKeyClassB() : strip (Skins::get ("zone_strip_large"))
{
    setTooltip (HoverTexts::kSplitKeyboardLarge);
}

void ZoneKeyClassB::setScale (float s)
{
    scale = s;
    repaint();
}

void ZoneKeyClassB::setSplitKey (int key)
{
    // lastKey moves too, so follow repaints only when the mouse reaches a different key.
    splitKey = lastKey = juce::jlimit (0, 127, key);
    repaint();
}

int ZoneKeyClassB::keyAt (float x, float s)
{
    // A zero or negative scale would divide by zero or reverse the keys, so key 0 is returned
    // instead.
    if (s <= 0.0f)
        return 0;
    // A drag can leave the strip on either side: it then stays on the end key.
    const float key = x / s / ((float) kImageWidth / (float) kKeysAcross);
    // At scale 1 each key is 505 / 127, about 3.98 pixels: x = 200 gives 50.3, so key 50. A
    // negative x floors below 0 and is clamped to 0.
    return juce::jlimit (0, 127, (int) std::floor (key));
}

void ZoneKeyClassB::follow (float x, int code)
{
    const int key = keyAt (x, scale);
    if (key != lastKey)
    {
        splitKey = lastKey = key;
        repaint();
    }
    changeCode = code;
    // Sent synchronously so the listener reads this code before the next mouse event overwrites
    // it. An asynchronous broadcast could merge several into one.
    sendSynchronousChangeMessage();
}

void ZoneKeyClassB::mouseDown (const juce::MouseEvent& e)
{
    follow (e.position.x, kRequest);
    dragging = true;
}

void ZoneKeyClassB::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        follow (e.position.x, kShow);
}

void ZoneKeyClassB::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    // The release moves nothing: it asks for the split where the last press or drag left it.
    changeCode = kRequest;
    sendSynchronousChangeMessage();
}

void ZoneKeyClassB::paint (juce::Graphics& g)
{
    g.drawImage (strip, 0, 0, (int) (kImageWidth * scale), (int) (kImageHeight * scale), 0, 0, strip.getWidth(),
                 strip.getHeight());
    g.setColour (kDim);
    g.fillRect (0.0f, 0.0f, (float) KeyStrip::largeKeyX (splitKey) * scale, kImageHeight * scale);
}
