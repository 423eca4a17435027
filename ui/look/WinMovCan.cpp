/*
 * Draws a window's title-strip buttons from a skin image, or plainly when the image is not valid,
 * and turns mouse gestures into click codes for the registered winToolListeners. Mouse moves set
 * the lit button through buttonAt. mouseDown remembers the pressed button, and mouseUp reports it
 * only if the release lands on that same button inside the component. The variant is fixed at
 * construction and decides both the size and which codes buttonAt can return.
 */
#include "ui/look/WinMovCan.h"

#include "ui/look/Skins.h"

#include <utility>

namespace
{
constexpr int kStripWidth = 54, kCloseWidth = 17, kHeight = 30;
constexpr int kRowHeight = 15, kLitRowY = 16, kLitRowHeight = 16;

// Where each button sits in the strip: x and width.
struct Piece
{
    int code, x, width;
};
// The strip's pieces by x and width. Maximise ends at 35 and close starts at 37; buttonAt counts
// that two-pixel gap as maximise.
constexpr Piece kPieces[] = { { WinMovCan::kMinimise, 0, 20 },
                              { WinMovCan::kMaximise, 20, 15 },
                              { WinMovCan::kClose, 37, 17 } };

// The minimise button ends before x 20 and the close button starts after x 37.
constexpr float kMinimiseEnd = 20.0f, kCloseStart = 37.0f;
} // namespace

// Any flag other than kCloseOnly gives the three-button strip, so the rest of the code only ever
// compares against kCloseOnly.
WinMovCan::WinMovCan (int variantFlags)
    : variant (variantFlags == kCloseOnly ? kCloseOnly : kThreeButtons),
      image (Skins::get (variant == kCloseOnly ? "window_close" : "window_buttons"))
{
    setSize (variant == kCloseOnly ? kCloseWidth : kStripWidth, kHeight);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener (winToolListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void WinMovCan::removeListener (winToolListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

void WinMovCan::tellListeners (int code)
{
    // A listener may hide or delete the window we sit in: nobody is told once we are gone.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this, code] (winToolListener& l) { l.winToolClicked (this, code); });
}

// Only x is read, so a caller that cares about y must test it itself. In the strip, x 10 gives
// minimise, x 36 and x 37 give maximise, and x 37.5 gives close.
int WinMovCan::buttonAt (float x) const noexcept
{
    if (variant == kCloseOnly)
        return kClose;
    if (x < kMinimiseEnd)
        return kMinimise;
    if (x > kCloseStart)
        return kClose;
    return kMaximise;
}

void WinMovCan::setHighlighted (int code)
{
    // Repaints only on a change, so moves within one button cost no paint.
    if (code != highlighted)
    {
        highlighted = code;
        repaint();
    }
}

void WinMovCan::mouseMove (const juce::MouseEvent& e) { setHighlighted (buttonAt (e.position.x)); }

void WinMovCan::mouseExit (const juce::MouseEvent&) { setHighlighted (kNone); }

void WinMovCan::mouseDown (const juce::MouseEvent& e) { pressed = buttonAt (e.position.x); }

void WinMovCan::mouseUp (const juce::MouseEvent& e)
{
    // pressed is cleared whatever follows, so a later release never reports an old press. The
    // bounds test is needed because buttonAt ignores y: without it, a release below the strip at
    // the same x would count.
    const int wasPressed = std::exchange (pressed, kNone);
    if (wasPressed != kNone && getLocalBounds().toFloat().contains (e.position) &&
        buttonAt (e.position.x) == wasPressed)
        tellListeners (wasPressed);
}

void WinMovCan::paint (juce::Graphics& g)
{
    if (! image.isValid())
    {
        paintDrawn (g);
        return;
    }

    const int width = variant == kCloseOnly ? kCloseWidth : kStripWidth;
    g.drawImage (image, 0, 0, width, kRowHeight, 0, 0, width, kRowHeight);

    // Only the strip has a lit row worth showing; the close-only button stays as it is.
    if (variant == kCloseOnly || highlighted == kNone)
        return;
    // The lit row starts at image y 16 and is cut to what the image holds. A 30-pixel image gives
    // 14 rows; an image of 16 pixels or less gives none, and nothing lit is drawn.
    const int litHeight = juce::jmin (kLitRowHeight, image.getHeight() - kLitRowY);
    for (const auto& piece : kPieces)
        if (piece.code == highlighted && litHeight > 0)
            g.drawImage (image, piece.x, 0, piece.width, litHeight, piece.x, kLitRowY, piece.width, litHeight);
}

// Without the skin: the same three faces drawn plainly.
void WinMovCan::paintDrawn (juce::Graphics& g) const
{
    for (const auto& piece : kPieces)
    {
        if (variant == kCloseOnly && piece.code != kClose)
            continue;
        // The close-only component is 17 wide, so its face goes at x 0 rather than at the strip's
        // 37.
        const int x = variant == kCloseOnly ? 0 : piece.x;
        const auto face = juce::Rectangle<float> ((float) x + 1.0f, 1.0f, (float) piece.width - 2.0f, 13.0f);
        g.setColour (piece.code == highlighted && variant != kCloseOnly ? juce::Colour (0xFF5A6163)
                                                                        : juce::Colour (0xFF2A2D2F));
        g.fillRoundedRectangle (face, 2.0f);
        g.setColour (juce::Colour (0xFFD6D6D6));
        const auto c = face.getCentre();
        if (piece.code == kMinimise)
            g.drawLine (c.x - 4.0f, c.y + 3.0f, c.x + 4.0f, c.y + 3.0f, 1.5f);
        else if (piece.code == kMaximise)
            g.drawRect (juce::Rectangle<float> (8.0f, 7.0f).withCentre (c), 1.2f);
        else
        {
            g.drawLine (c.x - 3.5f, c.y - 3.5f, c.x + 3.5f, c.y + 3.5f, 1.5f);
            g.drawLine (c.x - 3.5f, c.y + 3.5f, c.x + 3.5f, c.y - 3.5f, 1.5f);
        }
    }
}
