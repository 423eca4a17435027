/*
 * A skinned parameter control that acts as a value menu, an on/off switch, a knob, a three-way
 * switch or a centred switch, as chosen by setup. setup must run first, because it sets the type
 * and range and loads the images. Every user action ends in requestValue, which clamps the value
 * and passes it to the processor; what is drawn changes only when showValue is called, so the
 * control follows the model rather than its own clicks. Positions and sizes are kept in unscaled
 * layout units and multiplied by scale when bounds are applied and when painting. On a right
 * click, or below kDirectEditThreshold, a press asks listeners to zoom instead of editing.
 */
#include "ui/controls/StsCont.h"

#include "model/ParDes.h"
#include "plugin/OstrelAudioProcessor.h"
#include "ui/look/Skins.h"
#include "ui/look/StsResor.h"

#include <cmath>

namespace
{
constexpr juce::uint32 kValueTextColour = 0xFFB6FFFD;
constexpr juce::uint32 kGlowColour = 0x33814141;
constexpr float kSwitchFrameWidth = 20.0f, kSwitchFrameHeight = 12.0f;
constexpr float kMenuStripWidth = 200.0f, kMenuArrowWidth = 14.0f;
constexpr int kMenuFrameSourceWidth = 100, kMenuFrameSourceHeight = 17;
constexpr float kSwitchHitWidth = 25.0f;                               // on/off switch: left part only
constexpr float kThreeWayLeftEdge = 28.0f, kThreeWayRightEdge = 35.0f; // three-way: the gap between does nothing

// Text boxes, in layout units: the menu value keeps clear of the frame and the arrow, the switch's
// label starts right of its frame, a knob has a value row and a label row under the knob, and a
// centred switch its label under the frame.
constexpr float kTextMargin = 2.0f;
constexpr float kSwitchLabelX = 32.0f;
constexpr float kKnobValueY = 40.0f, kKnobLabelY = 54.0f, kKnobRowHeight = 12.0f;
constexpr float kCentredLabelY = 10.0f;

// Values whose text equals this marker are left out of the value menu.
constexpr const char* kHiddenValueText = "*/*"; // values the instrument's tables do not offer

juce::Font arial (float height) { return juce::Font ("Arial", height, juce::Font::plain); }
} // namespace

StsCont::StsCont (OstrelAudioProcessor& o, int l) : owner (o), layer (l) {}

StsCont::~StsCont() = default;

void StsCont::setup (int newPosition, const juce::String& newLabel, int x, int y, int w, int h, int newMinimum,
                     int newMaximum, int newType, int newDisplayKind)
{
    position = newPosition;
    label = newLabel;
    layoutX = (float) x;
    // Stored in layout units and shifted by kLayoutYOffset, the same way setPosition does, so both
    // place the control alike.
    layoutY = (float) (y - kLayoutYOffset);
    layoutWidth = (float) w;
    layoutHeight = (float) h;
    width = w;
    height = h;
    minimum = newMinimum;
    maximum = newMaximum;
    type = newType;
    displayKind = newDisplayKind;
    // A new setup starts from 0; showValue skips any value equal to it.
    shownValue = 0;

    switch (type)
    {
        case kMenu:
            menuBackgroundImage = Skins::get ("menu_strip");
            menuArrowImage = Skins::get ("menu_arrow");
            menuFrameImage = Skins::get ("menu_frame");
            break;
        case kSwitch:
        case kThreeWay:
        case kCentredSwitch: switchImage = Skins::get ("switch"); break;
        case kKnob:
            knobFrame = 0;
            // Only knobs cache the range; knobFrameFor recomputes it from its own arguments.
            range = maximum - minimum;
            break;
        default: break;
    }

    applyBounds();
}

void StsCont::requestValue (int value, bool immediate)
{
    // The value is clamped, recorded as requestedValue, and sent only when it differs from what is
    // shown, so clicking the value already displayed does nothing. immediate adds endGestureNow
    // for one-shot choices such as a menu pick; every other caller here passes false.
    value = clampToRange (value);
    requestedValue = value;
    if (value != shownValue)
        owner.cableValueChanged (getControlId(), value,
                                 immediate ? CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow
                                           : CableRoute::toInstrumentAndEditor);
}

void StsCont::showValue (int value, const juce::String& text)
{
    value = clampToRange (value);
    if (value == shownValue)
        return;

    shownValue = value;
    if (type == kKnob)
        knobFrame = knobFrameFor (value, minimum, maximum);
    valueText = text;

    // With painting disabled, the value and text still update and appear at the next repaint.
    if (paintingEnabled)
        repaint();
}

int StsCont::knobFrameFor (int value, int minimum, int maximum)
{
    const int range = maximum - minimum;
    if (range <= 0)
        return 0;
    // This reduces to 60 × (value − minimum) / range. With range 0–127 and value 64: (300 − 63 ×
    // 300/127) / 5 ≈ 30.2, clamped to 0…kKnobFrames−1 and rounded to frame 30.
    const double frame = (300.0 - (double) (range + minimum - value) * (300.0 / (double) range)) / 5.0;
    return (int) std::lround (juce::jlimit (0.0, (double) (kKnobFrames - 1), frame));
}

void StsCont::setPosition (int x, int y)
{
    layoutX = (float) x;
    layoutY = (float) (y - kLayoutYOffset);
    applyBounds();
}

void StsCont::setScale (float newScale)
{
    scale = newScale;
    applyBounds();
    repaint();
}

void StsCont::applyBounds()
{
    // Each edge is truncated to whole pixels, so at scale 1.5 a 45-unit-wide control becomes 67
    // pixels wide.
    setBounds ((int) (layoutX * scale), (int) (layoutY * scale), (int) (layoutWidth * scale),
               (int) (layoutHeight * scale));
}

void StsCont::addListener (StsContListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void StsCont::removeListener (StsContListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

void StsCont::requestZoom()
{
    // Cleared so the release that follows neither opens the menu nor continues a knob drag.
    dragging = false;
    menuArmed = false;

    // The BailOutChecker stops the remaining listeners being called if a listener deletes this
    // control.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (StsContListener& l) { l.stsContZoomRequested (this); });
}

void StsCont::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    backgroundImageOn = image.isValid();
    repaint();
}

void StsCont::setBackgroundFill (juce::Colour colour)
{
    backgroundColour = colour;
    backgroundFillOn = true;
    repaint();
}

// ---- Value menu ------------------------------------------------------------------------------------

juce::PopupMenu StsCont::buildValueMenu (int maximum, const std::function<juce::String (int)>& textOf)
{
    juce::PopupMenu menu;
    // Item ids are kFirstValueItem plus the value, so hidden values leave gaps instead of shifting
    // the ids of later ones. Every value from 0 up to maximum is offered, whatever the minimum.
    for (int value = 0; value <= maximum; ++value)
    {
        const auto text = textOf (value);
        if (text != kHiddenValueText)
            menu.addItem (kFirstValueItem + value, text);
    }
    return menu;
}

juce::PopupMenu StsCont::buildValueMenu (int displayKind, int maximum)
{
    return buildValueMenu (maximum, [displayKind] (int value) { return ParDes::valueText (displayKind, value); });
}

juce::PopupMenu StsCont::buildValueMenu() const { return buildValueMenu (displayKind, maximum); }

void StsCont::openValueMenu()
{
    auto menu = buildValueMenu();
    menu.setLookAndFeel (&lookAndFeel.get());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safe = juce::Component::SafePointer<StsCont> (this)] (int result) {
                            if (safe != nullptr)
                                safe->menuItemChosen (result);
                        });
}

void StsCont::menuItemChosen (int result)
{
    // A dismissed menu (result 0) leaves the value alone rather than sending the minimum.
    const int chosen = ParDes::valueOfMenuResult (result);
    // A negative result from valueOfMenuResult means no value was picked.
    if (chosen >= 0)
        requestValue (chosen, true);
}

// ---- Mouse -----------------------------------------------------------------------------------------

void StsCont::mouseDown (const juce::MouseEvent& e)
{
    // A right click, or any click while zoomed out below kDirectEditThreshold, only asks for zoom.
    if (e.mods.isRightButtonDown() || scale < kDirectEditThreshold)
    {
        requestZoom();
        return;
    }

    const float x = (float) e.x, y = (float) e.y;
    switch (type)
    {
        // The press arms the menu only when it lands on the strip; mouseUp opens it if the release
        // is on the strip too.
        case kMenu: menuArmed = y < scaled ((float) kMenuStripHeight); break;

        case kSwitch:
            if (x < scaled (kSwitchHitWidth))
                requestValue (shownValue == 0 ? 1 : 0, false);
            break;

        case kKnob:
            dragStartX = e.x;
            dragStartY = e.y;
            // The start value and start point anchor every later drag event, so steps do not
            // accumulate rounding.
            dragStartValue = shownValue;
            dragging = true;
            break;

        case kThreeWay:
        {
            int choice = -1;
            if (x < scaled (kThreeWayLeftEdge))
                choice = 1;
            else if (x > scaled (kThreeWayRightEdge))
                choice = 2;
            if (choice < 0)
                break;
            // A lit switch goes dark whichever side is clicked.
            requestValue (shownValue != 0 ? 0 : choice, false);
            break;
        }

        case kCentredSwitch:
        {
            // The 20-unit frame is centred in the width: for width 60 the hit span lies between 20
            // and 40 layout units, edges excluded.
            const float left = scaled ((float) ((width - 20) / 2));
            const float right = scaled ((float) ((width - 20) / 2 + 20));
            if (x > left && x < right)
                requestValue (shownValue == 0 ? 1 : 0, false);
            break;
        }

        default: break;
    }
}

void StsCont::mouseDrag (const juce::MouseEvent& e)
{
    if (type != kKnob || ! dragging || scale < kDirectEditThreshold)
        return;

    // Right and up raise the value; a short range (an on/off knob, a few modes) wants 15 pixels a step.
    const int step = maximum < kShortRangeStep ? kShortRangeStep : 1;
    requestValue ((e.x - dragStartX) / step + dragStartValue - (e.y - dragStartY) / step, false);
}

void StsCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Evaluated before menuArmed is cleared; the release must fall inside the strip's width and
    // height.
    const bool openMenu = type == kMenu && menuArmed && e.x >= 0 && (float) e.x < scaled (layoutWidth) && e.y >= 0 &&
                          (float) e.y < scaled ((float) kMenuStripHeight);
    dragging = false;
    menuArmed = false;

    if (openMenu)
        openValueMenu();
}

void StsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per event whatever the wheel delta; requestValue clamps at the ends.
    if (wheel.deltaY > 0.0f)
        requestValue (shownValue + 1, false);
    else if (wheel.deltaY < 0.0f)
        requestValue (shownValue - 1, false);
}

// ---- Painting --------------------------------------------------------------------------------------

void StsCont::paint (juce::Graphics& g)
{
    // The fill goes first, so a background image with transparency is laid over it.
    if (backgroundFillOn)
        g.fillAll (backgroundColour);
    if (backgroundImageOn)
        g.drawImage (backgroundImage, getLocalBounds().toFloat());

    switch (type)
    {
        case kMenu: paintMenu (g); break;
        case kSwitch: paintSwitch (g); break;
        case kKnob: paintKnob (g); break;
        case kThreeWay: paintThreeWay (g); break;
        case kCentredSwitch: paintCentredSwitch (g); break;
        default: break;
    }
}

void StsCont::drawSwitchFrame (juce::Graphics& g, int x, int y, bool on)
{
    if (! switchImage.isValid())
        return;
    // The source image holds the off frame at x 0 and the on frame beside it at x
    // kSwitchFrameWidth.
    g.drawImage (switchImage, x, y, (int) scaled (kSwitchFrameWidth), (int) scaled (kSwitchFrameHeight),
                 on ? (int) kSwitchFrameWidth : 0, 0, (int) kSwitchFrameWidth, (int) kSwitchFrameHeight);
}

juce::Rectangle<float> StsCont::arrowArea() const
{
    if (type != kMenu)
        return {};
    // Truncated to whole pixels, so the arrow image and the value text box beside it line up with
    // the painted strip.
    const float stripHeight = (float) (int) scaled ((float) kMenuStripHeight);
    return { (float) (int) scaled ((float) width - kMenuArrowWidth), 0.0f, (float) (int) scaled (kMenuArrowWidth),
             stripHeight };
}

std::vector<FittedText::Line> StsCont::textsFor (const juce::String& shown) const
{
    // The boxes end where the component does: its size is the layout box truncated to pixels.
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto centred = juce::Justification::centred;
    std::vector<FittedText::Line> lines;
    switch (type)
    {
        case kMenu:
        {
            // The value in the strip left of the arrow; the label in the rest of the box below it.
            const auto arrow = arrowArea();
            const float margin = scaled (kTextMargin);
            lines.push_back ({ shown,
                               arial (scaled (12.0f)),
                               { margin, 0.0f, juce::jmax (0.0f, arrow.getX() - 2.0f * margin), arrow.getHeight() },
                               centred });
            lines.push_back ({ label,
                               arial (scaled (12.0f)),
                               { 0.0f, arrow.getHeight(), w, juce::jmax (0.0f, h - arrow.getHeight()) },
                               centred });
            break;
        }
        case kSwitch:
        {
            const float left = scaled (kSwitchLabelX);
            lines.push_back ({ label,
                               arial (scaled (12.0f)),
                               { left, 0.0f, juce::jmax (0.0f, w - left), h },
                               juce::Justification::centredLeft });
            break;
        }
        case kKnob:
            // Two rows under the knob with air between them, so a value with descenders ("120 bpm")
            // never touches the label.
            lines.push_back (
                { shown, arial (scaled (11.0f)), { 0.0f, scaled (kKnobValueY), w, scaled (kKnobRowHeight) }, centred });
            lines.push_back (
                { label,
                  arial (scaled (12.0f)),
                  { 0.0f, scaled (kKnobLabelY), w, juce::jmin (scaled (kKnobRowHeight), h - scaled (kKnobLabelY)) },
                  centred });
            break;
        case kCentredSwitch:
        {
            const float top = scaled (kCentredLabelY);
            lines.push_back ({ label, arial (scaled (12.0f)), { 0.0f, top, w, juce::jmax (0.0f, h - top) }, centred });
            break;
        }
        // Three-way switches and unknown types get no text lines.
        default: break;
    }
    return lines;
}

void StsCont::paintMenu (juce::Graphics& g)
{
    const float w = (float) width;
    // The strip image keeps its own width of kMenuStripWidth, while the frame is stretched over
    // the control's whole width.
    const int stripHeight = (int) scaled ((float) kMenuStripHeight);

    g.setOpacity (1.0f);
    if (menuBackgroundImage.isValid())
        g.drawImage (menuBackgroundImage, 0, 0, (int) scaled (kMenuStripWidth), stripHeight, 0, 0,
                     (int) kMenuStripWidth, kMenuStripHeight);
    const auto arrow = arrowArea().toNearestInt();
    if (menuArrowImage.isValid())
        g.drawImage (menuArrowImage, arrow.getX(), arrow.getY(), arrow.getWidth(), arrow.getHeight(), 0, 0,
                     (int) kMenuArrowWidth, kMenuStripHeight);
    if (menuFrameImage.isValid())
        g.drawImage (menuFrameImage, 0, 0, (int) scaled (w), stripHeight, 0, 0, kMenuFrameSourceWidth,
                     kMenuFrameSourceHeight);

    const auto lines = texts();
    g.setColour (juce::Colour (kValueTextColour));
    FittedText::draw (g, lines[0]);
    g.setColour (juce::Colours::white);
    FittedText::draw (g, lines[1]);
}

void StsCont::paintSwitch (juce::Graphics& g)
{
    // Only exactly 1 counts as on; the glow is drawn over the frame.
    const bool on = shownValue == 1;
    g.setColour (juce::Colours::black);
    drawSwitchFrame (g, 4, 4, on);
    if (on)
    {
        g.setColour (juce::Colour (kGlowColour));
        g.fillEllipse (0.0f, 0.0f, scaled (28.0f), scaled (20.0f));
    }

    g.setColour (juce::Colours::white);
    for (const auto& line : texts())
        FittedText::draw (g, line);
}

void StsCont::paintKnob (juce::Graphics& g)
{
    // The owner's skin draws the knob, given the layout width, the frame chosen in showValue and
    // the scale.
    owner.getSkin().drawKnob (g, width, knobFrame, knobStyle, scale);
    g.setColour (juce::Colours::white);
    for (const auto& line : texts())
        FittedText::draw (g, line);
}

void StsCont::paintThreeWay (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    // Value 1 lights the left frame, 2 the right, and 0 neither.
    drawSwitchFrame (g, 0, 0, shownValue == 1);
    drawSwitchFrame (g, (int) scaled (40.0f), 0, shownValue == 2);

    g.setColour (juce::Colour (kGlowColour));
    if (shownValue == 1)
        g.fillEllipse (0.0f, 0.0f, scaled (28.0f), scaled (20.0f));
    else if (shownValue == 2)
        g.fillEllipse (scaled (36.0f), 0.0f, scaled (28.0f), scaled (20.0f));
}

void StsCont::paintCentredSwitch (juce::Graphics& g)
{
    const bool on = shownValue == 1;
    // The same formula as the hit span in mouseDown, so the drawn frame is where a click toggles.
    const int left = (width - 20) / 2;

    g.setColour (juce::Colours::black);
    drawSwitchFrame (g, (int) scaled ((float) left), 0, on);
    if (on)
    {
        g.setColour (juce::Colour (kGlowColour));
        g.fillEllipse (scaled ((float) (left - 4)), 0.0f, scaled (28.0f), scaled (16.0f));
    }

    g.setColour (juce::Colours::white);
    for (const auto& line : texts())
        FittedText::draw (g, line);
}
