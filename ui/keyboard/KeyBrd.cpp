/*
 * Implements the keyboard panel at the foot of the editor. The constructor places each child at a
 * fixed box at scale 1, and setScale later resizes or repositions them for the page's scale. Paint
 * draws the background, the title bar, the two wheel wells and the status line. The panel is
 * dragged by its title bar or by the play panel: a press records pressY, each drag goes through
 * moveTo, which clamps the top and broadcasts synchronously, and a release broadcasts once more
 * asynchronously.
 */
#include "ui/keyboard/KeyBrd.h"

#include "midi/MidiCntrState.h"
#include "ui/look/HoverTexts.h"
#include "ui/look/Skins.h"

namespace
{
const juce::Rectangle<int> kVelocityBox { 35, 38, 70, 120 };
const juce::Rectangle<int> kPianoBox { 232, 20, 900, 151 };
const juce::Rectangle<int> kPitchWheelBox { 110, 45, WheelCnt::kWidth, WheelCnt::kHeight };
const juce::Rectangle<int> kModWheelBox { 170, 45, WheelCnt::kWidth, WheelCnt::kHeight };
const juce::Rectangle<int> kOctaveStripBox { 55, 37, 269, 16 };
const juce::Rectangle<int> kPlayPanelBox { 400, 4, 200, 12 };
const juce::Rectangle<int> kStatusBox { 20, 0, 200, 20 };
const juce::Rectangle<int> kPitchWellBox { 109, 43, 43, 116 };
const juce::Rectangle<int> kModWellBox { 169, 43, 43, 116 };

// The octave strip is drawn at 0.7 of the panel's scale once setScale runs, and at 0.5 until then.
// At scale 2, for example, the strip scale is 1.4, so the 269-wide box becomes 376 pixels.
constexpr float kOctaveStripScale = 0.7f, kInitialOctaveStripScale = 0.5f;
constexpr float kPlayPanelFontHeight = 10.0f, kStatusFontHeight = 12.0f;

const juce::Colour kBackground (0xFF111214);
const juce::Colour kStatusColour (0xFFF0E5E5);
} // namespace

KeyBrd::KeyBrd (MidiCntrState& s)
    : state (s),
      octaveStrip (s),
      modWheel (s, 0, false),
      pitchWheel (s, WheelCnt::kPitchRest, true),
      playPanel (s, KeyPlayClass::kKeyboardPanel),
      velocityIndicator (s),
      piano (s),
      wheelWell (Skins::get ("wheel_well")),
      titleBar (Skins::get ("title_bar"))
{
    velocityIndicator.setLayoutBox (kVelocityBox);
    // The piano plays at the velocity the controller keeps, from the last editor or the default 100:
    // the indicator shows that one rather than "KBD".
    velocityIndicator.setVelocity (state.noteVelocity);
    addAndMakeVisible (velocityIndicator);

    // Bounds are given at scale 1 here; setScale later moves only the piano's top-left corner and
    // leaves its size to piano.setScale.
    piano.setBounds (kPianoBox);
    addAndMakeVisible (piano);

    pitchWheel.setLayoutBox (kPitchWheelBox);
    addAndMakeVisible (pitchWheel);
    modWheel.setLayoutBox (kModWheelBox);
    addAndMakeVisible (modWheel);

    octaveStrip.setScale (kInitialOctaveStripScale);
    octaveStrip.setBounds (scaled (kOctaveStripBox, kInitialOctaveStripScale));
    addAndMakeVisible (octaveStrip);

    playPanel.setBounds (kPlayPanelBox);
    playPanel.setFillColour (juce::Colours::transparentBlack);
    playPanel.setTextColour (juce::Colours::white);
    playPanel.setFontHeight (kPlayPanelFontHeight);
    playPanel.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    addAndMakeVisible (playPanel);
    // The panel listens so that presses and drags on the play panel move the whole panel, just as
    // its title bar does.
    playPanel.addListener (this);
}

KeyBrd::~KeyBrd()
{
    // The listener is removed before the notes are released, so no play-panel callback reaches a
    // panel that is being destroyed.
    playPanel.removeListener (this);
    releaseAllNotes();
}

void KeyBrd::releaseAllNotes()
{
    piano.releaseAll();
    playPanel.releaseHeldNotes();
}

void KeyBrd::focusOfChildComponentChanged (FocusChangeType)
{
    // A press on the piano moves the focus too: its key is held by the mouse and stops on release.
    if (! playPanel.hasKeyboardFocus (false) && ! juce::Desktop::getInstance().getMainMouseSource().isDragging())
        piano.releaseAll();
}

juce::Rectangle<int> KeyBrd::scaled (juce::Rectangle<int> box, float s) const
{
    // Each coordinate is scaled and truncated on its own. For example, kStatusBox at scale 1.5
    // becomes (30, 0, 300, 30).
    return { (int) ((float) box.getX() * s), (int) ((float) box.getY() * s), (int) ((float) box.getWidth() * s),
             (int) ((float) box.getHeight() * s) };
}

void KeyBrd::setScale (float s, int y, int width, int height)
{
    scale = s;
    // The panel always sits at x = 0; only its top and its scaled size change.
    setBounds (0, y, (int) ((float) width * s), (int) ((float) height * s));

    const float stripScale = kOctaveStripScale * s;
    octaveStrip.setScale (stripScale);
    octaveStrip.setBounds (scaled (kOctaveStripBox, stripScale));

    pitchWheel.setScale (s);
    modWheel.setScale (s);
    velocityIndicator.setScale (s);

    piano.setScale (s);
    piano.setTopLeftPosition ((int) ((float) kPianoBox.getX() * s), (int) ((float) kPianoBox.getY() * s));

    playPanel.setBounds (scaled (kPlayPanelBox, s));
    playPanel.setFontHeight (kPlayPanelFontHeight * s);

    statusFont = juce::Font ("Arial", kStatusFontHeight * s, juce::Font::plain);
    repaint();
}

juce::String KeyBrd::tooltipAt (juce::Point<int> p) const
{
    // The title height is multiplied by the scale, but the kNoDragRight margin is taken in
    // unscaled pixels from the right edge.
    const bool onHandle = (float) p.y < kTitleHeight * scale && p.y >= 0 && p.x < getWidth() - kNoDragRight;
    return onHandle ? juce::String (HoverTexts::kKeyboardDrawer) : juce::String();
}

void KeyBrd::setStatusText (const juce::String& text)
{
    statusText = text;
    // Only the status area is repainted, so the piano and wheels are not redrawn for a text
    // change.
    repaint (scaled (kStatusBox, scale));
}

void KeyBrd::paint (juce::Graphics& g)
{
    g.fillAll (kBackground);

    const auto title = juce::Rectangle<int> (0, 0, getWidth(), (int) (kTitleHeight * scale));
    g.drawImage (titleBar, title.toFloat(), juce::RectanglePlacement::stretchToFit);
    g.drawImage (wheelWell, scaled (kPitchWellBox, scale).toFloat(), juce::RectanglePlacement::stretchToFit);
    g.drawImage (wheelWell, scaled (kModWellBox, scale).toFloat(), juce::RectanglePlacement::stretchToFit);

    g.setColour (kStatusColour);
    g.setFont (statusFont);
    g.drawText (statusText, scaled (kStatusBox, scale), juce::Justification::centredLeft, false);
}

// ---- Moving the panel by its title bar -------------------------------------------------------------

void KeyBrd::moveTo (int mouseY)
{
    // The new top is the current top plus how far the mouse moved from the press point. For
    // example, top 300, pressY 8 and mouse y 2 give 294; nothing goes above kHighestTop.
    const int y = std::max (kHighestTop, getY() + mouseY - pressY);
    // Returning here avoids a layout broadcast when the clamp or a zero move leaves the top where
    // it is.
    if (y == getY())
        return;
    setTopLeftPosition (0, y);
    // The owner lays the page out around the panel while it moves, not only once it is let go.
    sendSynchronousChangeMessage();
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor ((float) e.y < kTitleHeight * scale ? juce::MouseCursor::UpDownResizeCursor
                                                       : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    // A press outside the handle leaves dragging false, so the drags and the release that follow
    // do nothing.
    dragging = (float) e.y < kTitleHeight * scale && e.x < getWidth() - kNoDragRight;
    if (dragging)
        pressY = e.y;
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        moveTo (e.y);
}

void KeyBrd::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    // The asynchronous message on release lets the owner keep the final place.
    sendChangeMessage();
}

void KeyBrd::keyPlayMoved (int, int) {}

void KeyBrd::keyPlayPressed (int, int y)
{
    toFront (false);
    pressY = y;
}

void KeyBrd::keyPlayDragged (int, int y) { moveTo (y); }

// Unlike mouseUp, a release on the play panel broadcasts every time, without checking whether
// anything moved.
void KeyBrd::keyPlayReleased (int, int) { sendChangeMessage(); }
