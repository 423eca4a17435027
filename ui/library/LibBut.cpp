/*
 * Draws a command button of the library window and reports the pointer's arrival, departure and
 * press to registered listeners. The constructor loads two skin images and a font. paint lays the
 * body image from the left edge and the cap against the right edge, both centred vertically, and
 * adds a bar and a brighter caption while selected. The mouse handlers and notifyClicked all go
 * through tell, which stops calling listeners as soon as one of them deletes the button.
 */
#include "ui/library/LibBut.h"

#include "ui/look/CentredText.h"
#include "ui/look/Skins.h"

namespace
{
// Height of the selected bar in pixels; paint lays it over the last rows of the face.
constexpr int kSelectedBarHeight = 3;
} // namespace

LibBut::LibBut (const juce::String& text, int buttonId, float fontHeight)
    : caption (text),
      id (buttonId),
      font ("Arial", fontHeight, juce::Font::plain),
      body (Skins::get ("lib_button")),
      cap (Skins::get ("lib_button_cap"))
{
    // This size lasts only until the owner sets bounds; the library page gives every button 100 x
    // 34.
    setSize (kInitialWidth, kInitialHeight);
}

LibBut::~LibBut() = default;

void LibBut::setCaption (const juce::String& newCaption)
{
    // Repaints only on a real change, so setting the same caption on every update costs no redraw.
    if (caption != newCaption)
    {
        caption = newCaption;
        repaint();
    }
}

void LibBut::setSelected (bool shouldBeSelected)
{
    if (selected != shouldBeSelected)
    {
        selected = shouldBeSelected;
        repaint();
    }
}

void LibBut::addListener (LibButListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void LibBut::removeListener (LibButListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

template <typename Call>
void LibBut::tell (Call&& call)
{
    // A click may hide the page or close the window this button sits in: stop once it is gone.
    listeners.callChecked (juce::Component::BailOutChecker (this), call);
}

void LibBut::notifyClicked()
{
    tell ([this] (LibButListener& l) { l.libButClicked (this, id); });
}

void LibBut::paint (juce::Graphics& g)
{
    const int faceY = (getHeight() - kFaceHeight) / 2;
    if (body.isValid())
        g.drawImage (body, 0, faceY, kBodyWidth, kFaceHeight, 0, 0, body.getWidth(), body.getHeight());
    if (cap.isValid())
        g.drawImage (cap, getWidth() - kCapWidth, faceY, kCapWidth, kFaceHeight, 0, 0, cap.getWidth(), cap.getHeight());
    if (selected)
    {
        // The bar lies along the face's foot, so the tab reads as the one in front.
        g.setColour (juce::Colour (kSelectedBarColour));
        // With a 34-pixel height, faceY is (34 - 24) / 2 = 5 and the bar covers y 26 to 28. Its
        // width of 95 ends where the cap starts on a 100-wide button.
        g.fillRect (0, faceY + kFaceHeight - kSelectedBarHeight, kBodyWidth - kCapWidth, kSelectedBarHeight);
    }
    if (caption.isNotEmpty())
    {
        g.setFont (selected ? font.boldened() : font);
        g.setColour (juce::Colour (selected ? kSelectedCaptionColour : kCaptionColour));
        CentredText::draw (g, caption, font, getLocalBounds().toFloat().reduced (2.0f, 0.0f));
    }
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    tell ([this] (LibButListener& l) { l.libButEntered (this, id); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    tell ([this] (LibButListener& l) { l.libButLeft (this, id); });
}

void LibBut::mouseDown (const juce::MouseEvent&) { notifyClicked(); }
