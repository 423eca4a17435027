/*
 * Builds the global settings panel from a fixed layout table with one row per global setting,
 * giving each control's kind, bounds and label offset. Global_Container creates kControls GlbCont
 * children. It configures and shows the first GlobalSettings::kCount of them from the table and
 * keeps the rest hidden and unconfigured. Each GlbCont reads its value from the shared
 * MidiCntrState whenever it paints and writes edits back through it, so the panel keeps no copy of
 * the values. The panel draws its rounded frame, labels and close mark into an image on each
 * resize. It tells its listeners when a press lands on the close mark.
 */
#include "ui/setup/Global_Container.h"

#include "model/GlobalSettings.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace
{
const juce::Colour kListText { 0xFFB6FFFD };
const juce::Colour kSwitchOnWash { 0x33814141 };
const juce::Colour kPanelFill { 0xDD000000 };
const juce::Colour kPanelOutline { 0xDD457089 };

// Label offsets for the table. A list's label is written 120 pixels left of its box and a switch's
// 150 pixels left. A row with 0 gets no panel label; a knob draws its own caption through
// textsFor.
constexpr int kListLabel = 120, kSwitchLabel = 150, kOwnLabel = 0;
// Position for the rows kept off the panel. It is far outside the 750 x 350 bounds, so those
// controls are created and configured but never appear inside the panel.
constexpr int kOffPanel = -1000;

// clang-format off
const Global_Container::Layout kLayout[GlobalSettings::kCount] = {
    //  kind             x         y          w    h   label at
    { GlbCont::kKnob,    44,       50,        64,  65, kOwnLabel },   //  0 "Coarse"
    { GlbCont::kKnob,    114,      50,        64,  65, kOwnLabel },   //  1 "Fine"
    { GlbCont::kList,    340,      50,        100, 30, kListLabel },  //  2 "MIDI Channel:"
    { GlbCont::kList,    580,      50,        100, 30, kListLabel },  //  3 "MIDI Clock Mode"
    { GlbCont::kList,    580,      78,        100, 30, kListLabel },  //  4 "MIDI Clock Cable"
    { GlbCont::kList,    140,      128,       100, 30, kListLabel },  //  5 "MIDI Param Send"
    { GlbCont::kList,    140,      162,       100, 30, kListLabel },  //  6 "MIDI Param Recv."
    { GlbCont::kSwitch,  410,      128,       40,  30, kSwitchLabel },//  7 "MIDI Controller Enable"
    { GlbCont::kSwitch,  170,      196,       40,  30, kSwitchLabel },//  8 "MIDI SysEx Enable"
    { GlbCont::kList,    140,      230,       100, 30, kListLabel },  //  9 "MIDI SysEx Cable"
    { GlbCont::kList,    140,      264,       100, 30, kListLabel },  // 10 "MIDI Out Select"
    { GlbCont::kSwitch,  kOffPanel, kOffPanel, 40, 30, kOwnLabel },   // 11 "Local Control" (kept off the panel)
    { GlbCont::kList,    340,      78,        100, 30, kListLabel },  // 12 "Audio Output"
    { GlbCont::kList,    620,      128,       100, 30, kListLabel },  // 13 "Pot Mode"
    { GlbCont::kList,    620,      230,       100, 30, kListLabel },  // 14 "Sustain Polarity"
    { GlbCont::kList,    620,      264,       100, 30, kListLabel },  // 15 "Sustain Mode"
    { GlbCont::kList,    620,      162,       100, 30, kListLabel },  // 16 "Pedal 1 Mode"
    { GlbCont::kList,    620,      196,       100, 30, kListLabel },  // 17 "Pedal 2 Mode"
    { GlbCont::kSwitch,  410,      196,       40,  24, kSwitchLabel },// 18 "Pressure Enable"
    { GlbCont::kList,    380,      264,       100, 30, kListLabel },  // 19 "Pressure Curve"
    { GlbCont::kList,    380,      230,       100, 30, kListLabel },  // 20 "Velocity Curve"
    { GlbCont::kList,    kOffPanel, kOffPanel, 40, 30, kOwnLabel },   // 21 (unnamed, kept off the panel)
    { GlbCont::kSwitch,  650,      298,       100, 30, kSwitchLabel },// 22 "Screen Server"
    { GlbCont::kSwitch,  410,      162,       40,  24, kSwitchLabel },// 23 "MIDI Arp Notes"
    { GlbCont::kList,    kOffPanel, kOffPanel, 40, 30, kOwnLabel },   // 24 (unnamed, kept off the panel)
    { GlbCont::kList,    140,      298,       200, 30, kListLabel },  // 25 "Alt. Tuning Scale:"
};
// clang-format on

juce::Font arial (float height, int style = juce::Font::plain) { return juce::Font ("Arial", height, style); }
} // namespace

// ---- GlbCont ---------------------------------------------------------------------------------------

GlbCont::GlbCont (MidiCntrState& c) : controller (c) {}

void GlbCont::configure (int index, Kind newKind)
{
    // Until this runs, globalIndex stays -1 and isConfigured is false. Then getValue returns 0,
    // and setValue, paint and mouseDown do nothing.
    globalIndex = index;
    kind = newKind;
    // Fetched once here. The value menu, the knob frame and the drag step all use this number, so
    // configure must be called again if the setting changes.
    maximum = GlobalSettings::maximum (index);

    // Decoded once through the image cache; painting only draws them.
    switch (kind)
    {
        case kList:
            boxImage = Skins::get ("menu_strip");
            arrowImage = Skins::get ("menu_arrow");
            overlayImage = Skins::get ("menu_frame");
            break;
        case kSwitch: switchImage = Skins::get ("switch"); break;
        case kKnob: knobImage = Skins::get ("global_knob_strip"); break;
    }
    repaint();
}

int GlbCont::getValue() const { return isConfigured() ? controller.getGlobalValue (globalIndex) : 0; }

void GlbCont::setValue (int value)
{
    if (! isConfigured())
        return;
    // Compares what the controller reports before and after the call instead of trusting value. A
    // request the controller stores differently, or ignores, then repaints only when the reported
    // value actually moved.
    const int before = getValue();
    controller.setGlobalValue (globalIndex, value);
    if (getValue() != before)
        repaint();
}

int GlbCont::knobFrame (int value, int maximum)
{
    // A setting with no range always shows frame 0. This also keeps the formula below from
    // dividing by zero.
    if (maximum <= 0)
        return 0;
    // Worked example with maximum 127. Value 127 gives 290 / 5.35 = 54.2, so frame 54, the last.
    // Value 0 gives frame 0. Value 64 gives (290 - 63 * 290 / 127) / 5.35 = 27.3, so frame 27.
    const double position = (290.0 - (maximum - value) * 290.0 / maximum) / 5.35;
    // A value past the range (from a dump) shows the end of the strip, never a frame beyond it.
    return juce::jlimit (0, kKnobFrames - 1, (int) std::nearbyint (position));
}

// ---- Value menu ------------------------------------------------------------------------------------

juce::PopupMenu GlbCont::buildValueMenu() const
{
    juce::PopupMenu menu;
    // Values run from 0 to maximum inclusive. A value with empty text gets no item, so the menu
    // may skip numbers, but each item id still maps straight back to its value.
    for (int value = 0; value <= maximum; ++value)
    {
        const auto text = GlobalSettings::valueText (globalIndex, value);
        if (text.isNotEmpty())
            menu.addItem (kFirstValueItem + value, text);
    }
    return menu;
}

void GlbCont::openValueMenu()
{
    auto menu = buildValueMenu();
    // The menu uses the look and feel shared through SharedResourcePointer. Its result arrives
    // after the click, so the SafePointer drops it if the control was deleted in the meantime, for
    // example when the panel closed.
    menu.setLookAndFeel (&lookAndFeel.get());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safe = juce::Component::SafePointer<GlbCont> (this)] (int result) {
                            if (safe != nullptr)
                                safe->valueChosen (result);
                        });
}

void GlbCont::valueChosen (int result)
{
    // Any id below kFirstValueItem is ignored, including the 0 a dismissed menu reports.
    if (result >= kFirstValueItem)
        setValue (result - kFirstValueItem);
}

// ---- Painting --------------------------------------------------------------------------------------

void GlbCont::paint (juce::Graphics& g)
{
    if (! isConfigured())
        return;

    // Read once per paint and passed down, so all drawing in one paint shows the same value.
    const int value = getValue();
    switch (kind)
    {
        case kList: paintList (g, value); break;
        case kSwitch: paintSwitch (g, value); break;
        case kKnob: paintKnob (g, value); break;
    }
}

juce::Rectangle<float> GlbCont::arrowArea() const
{
    // The arrow takes the rightmost 14 pixels and the top 18 rows. On a 100-wide list it starts at
    // x 86.
    return kind == kList ? juce::Rectangle<float> ((float) getWidth() - 14.0f, 0.0f, 14.0f, 18.0f)
                         : juce::Rectangle<float>();
}

// Worked example: a 64-wide knob with kKnobDrawSize 50 puts its picture at x 7, from y 0 to y 50.
juce::Rectangle<float> GlbCont::knobArea() const
{
    // The picture centred over the value and the caption.
    return kind == kKnob ? juce::Rectangle<float> ((float) (getWidth() - kKnobDrawSize) / 2.0f, 0.0f,
                                                   (float) kKnobDrawSize, (float) kKnobDrawSize)
                         : juce::Rectangle<float>();
}

// paintList and paintKnob both draw their text through this, so the text boxes are defined in one
// place. A switch draws no text and gets an empty list.
std::vector<FittedText::Line> GlbCont::textsFor (int value) const
{
    const float w = (float) getWidth();
    const auto text = GlobalSettings::valueText (globalIndex, value);
    switch (kind)
    {
        case kList:
        {
            // The value in the box left of the arrow, with a little air on both sides.
            const auto arrow = arrowArea();
            // On a 100-wide list the arrow starts at 86, so the text box runs from x 3 and is 80
            // wide. The jmax keeps the width from going negative on a very narrow control.
            return { { text,
                       arial (12.0f),
                       { 3.0f, 0.0f, juce::jmax (0.0f, arrow.getX() - 6.0f), arrow.getHeight() },
                       juce::Justification::centred } };
        }
        case kKnob:
            // The value text sits at y 37 and the caption at y 50, each 12 high across the full
            // width. The caption ends at y 62, inside the 65-pixel knob row.
            return { { text, arial (11.0f), { 0.0f, 37.0f, w, 12.0f }, juce::Justification::centred },
                     { GlobalSettings::label (globalIndex),
                       arial (12.0f),
                       { 0.0f, 50.0f, w, 12.0f },
                       juce::Justification::centred } };
        case kSwitch: break;
    }
    return {};
}

void GlbCont::paintList (juce::Graphics& g, int value)
{
    const int width = getWidth();
    // Each of the three drawings falls back to plain shapes when its skin image is not valid, so
    // the list stays readable without skins.
    if (boxImage.isValid())
        g.drawImage (boxImage, 0, 0, 200, 18, 0, 0, boxImage.getWidth(), boxImage.getHeight());
    else
    {
        g.setColour (juce::Colour (0xFF202428));
        g.fillRect (0, 0, width, 18);
    }

    const auto arrow = arrowArea().toNearestInt();
    if (arrowImage.isValid())
        g.drawImage (arrowImage, arrow.getX(), arrow.getY(), arrow.getWidth(), arrow.getHeight(), 0, 0,
                     arrowImage.getWidth(), arrowImage.getHeight());
    else
    {
        juce::Path arrow;
        arrow.addTriangle ((float) width - 11.0f, 7.0f, (float) width - 3.0f, 7.0f, (float) width - 7.0f, 12.0f);
        g.setColour (juce::Colours::white);
        g.fillPath (arrow);
    }

    // Only the top-left 100 x 17 pixels of the frame image are used, stretched over the control's
    // width and 18 pixels of height.
    if (overlayImage.isValid())
        g.drawImage (overlayImage, 0, 0, width, 18, 0, 0, juce::jmin (100, overlayImage.getWidth()),
                     juce::jmin (17, overlayImage.getHeight()));
    else
    {
        g.setColour (juce::Colour (0xFF5A6163));
        g.drawRect (0, 0, width, 18, 1);
    }

    g.setColour (kListText);
    for (const auto& line : textsFor (value))
        FittedText::draw (g, line);
}

void GlbCont::paintSwitch (juce::Graphics& g, int value)
{
    // A value other than 0 (a dump may hold 2) reads as on, as a press turns it off.
    const bool on = value != 0;
    // The switch image holds two 20 x 12 states side by side. Source x 20 is the on state and
    // source x 0 the off state.
    if (switchImage.isValid())
        g.drawImage (switchImage, 4, 4, 20, 12, on ? 20 : 0, 0, 20, 12);
    else
    {
        g.setColour (juce::Colour (0xFF2A2A2A));
        g.fillRect (4, 4, 20, 12);
        g.setColour (on ? juce::Colour (0xFF35C5F4) : juce::Colour (0xFF606060));
        // The fallback thumb sits at x 14 when on and x 5 when off, inside the 20 x 12 track drawn
        // at x 4.
        g.fillRect (on ? 14 : 5, 5, 9, 10);
    }

    if (on)
    {
        g.setColour (kSwitchOnWash);
        // The wash covers 28 x 20 pixels, the switch plus its margin, so an on switch stands out
        // from the row.
        g.fillRect (0, 0, 28, 20);
    }
}

void GlbCont::paintKnob (juce::Graphics& g, int value)
{
    // Both the image and the fallback use the same frame, so they agree on position for any value.
    const int frame = knobFrame (value, maximum);
    const auto knob = knobArea();
    if (knobImage.isValid())
        g.drawImage (knobImage, (int) knob.getX(), (int) knob.getY(), kKnobDrawSize, kKnobDrawSize,
                     frame * kKnobFrameStep, 0, kKnobFrameSize, kKnobFrameSize);
    else
    {
        const auto area = knob.reduced (6.0f);
        g.setColour (juce::Colour (0xFF303438));
        g.fillEllipse (area);
        // Maps frames 0 to 54 onto -2.4 to 2.4 radians, where 0 points straight up. So frame 27
        // draws the pointer upright.
        const float angle = juce::jmap ((float) frame, 0.0f, (float) (kKnobFrames - 1), -2.4f, 2.4f);
        const auto centre = area.getCentre();
        g.setColour (juce::Colours::white);
        g.drawLine ({ centre, centre.getPointOnCircumference (area.getWidth() * 0.45f, angle) }, 2.0f);
    }

    g.setColour (juce::Colours::white);
    for (const auto& line : textsFor (value))
        FittedText::draw (g, line);
}

// ---- Mouse -----------------------------------------------------------------------------------------

void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    if (! isConfigured())
        return;

    // The press position, and for knobs the value at press time, are kept so mouseDrag measures
    // the whole drag from the press instead of adding up small moves.
    downX = e.x;
    downY = e.y;
    switch (kind)
    {
        // A list only arms here; mouseUp opens the menu on release. A switch flips at once: 0
        // becomes 1 and anything else becomes 0.
        case kList: menuArmed = true; break;
        case kSwitch: setValue (getValue() == 0 ? 1 : 0); break;
        case kKnob:
            downValue = getValue();
            dragging = true;
            break;
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (kind != kKnob || ! dragging)
        return;

    // Integer division rounds toward zero: a drag shorter than a step changes nothing.
    const int step = maximum < kShortRangeBelow ? kShortRangeStep : kLongRangeStep;
    // Right and up both raise the value. Worked example with maximum 127 (step 2): 10 pixels right
    // and 6 up from value 60 give 60 + 5 + 3 = 68. With maximum 4 (step 15), a 14-pixel drag gives
    // 0 steps.
    setValue (downValue + (e.x - downX) / step - (e.y - downY) / step);
}

void GlbCont::mouseUp (const juce::MouseEvent&)
{
    // Read before the flags are cleared. It opens the menu only for a press that began on a list.
    const bool openMenu = menuArmed && kind == kList;
    dragging = false;
    menuArmed = false;
    if (openMenu)
        openValueMenu();
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Moves one step per wheel event, whatever the size of the delta. This applies to every kind,
    // including lists and switches.
    if (wheel.deltaY > 0.0f)
        setValue (getValue() + 1);
    else if (wheel.deltaY < 0.0f)
        setValue (getValue() - 1);
}

// ---- Global_Container ------------------------------------------------------------------------------

const Global_Container::Layout& Global_Container::layoutOf (int index)
{
    // Out-of-range indices read the nearest end row instead of running past the table.
    return kLayout[juce::jlimit (0, GlobalSettings::kCount - 1, index)];
}

Global_Container::Global_Container (MidiCntrState& c) : controller (c), closeImage (Skins::get ("global_close"))
{
    // All kControls are created, so getControl returns a real control for every index in range,
    // configured or not.
    for (int i = 0; i < kControls; ++i)
    {
        auto& control = controls[(size_t) i];
        control = std::make_unique<GlbCont> (controller);
        if (i < GlobalSettings::kCount)
        {
            const auto& row = kLayout[i];
            control->configure (i, row.kind);
            control->setBounds (row.x, row.y, row.width, row.height);
            addAndMakeVisible (*control);
        }
        else
        {
            // The spare controls are children but invisible and unconfigured, so they draw nothing
            // and ignore presses.
            addChildComponent (*control);
        }
    }
    // The size change calls resized, which draws the cached background. Before that, paint has
    // nothing to draw.
    setSize (kWidth, kHeight);
}

Global_Container::~Global_Container() = default;

void Global_Container::addListener (Global_Listener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void Global_Container::removeListener (Global_Listener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

GlbCont* Global_Container::getControl (int index)
{
    // Returns nullptr for any index outside 0 to kControls - 1.
    return juce::isPositiveAndBelow (index, kControls) ? controls[(size_t) index].get() : nullptr;
}

juce::Rectangle<int> Global_Container::getCloseArea() const noexcept
{
    // Both edges belong to the mark.
    return { getWidth() - kCloseLeftFromRight, kCloseTop, kCloseLeftFromRight - kCloseRightFromRight + 1,
             kCloseBottom - kCloseTop + 1 };
}

void Global_Container::resized() { drawBackground(); }

void Global_Container::drawBackground()
{
    const int width = getWidth(), height = getHeight();
    // A zero size leaves the background empty, and paint then draws nothing.
    if (width <= 0 || height <= 0)
    {
        background = {};
        return;
    }

    // The image starts fully transparent, so whatever lies behind the panel shows outside the
    // rounded corners.
    background = juce::Image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (background);

    const auto area = getLocalBounds().toFloat();
    g.setColour (kPanelFill);
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (kPanelOutline);
    // Inset by 1.5 with a 3-pixel stroke, so the outline stays inside the image and is not clipped
    // at the edges.
    g.drawRoundedRectangle (area.reduced (1.5f), 10.0f, 3.0f);

    g.setColour (juce::Colours::white);
    g.setFont (arial (12.0f, juce::Font::bold));
    g.drawText ("Global Settings:", 14, 4, 200, 30, juce::Justification::centredLeft, true);

    g.setFont (arial (12.0f));
    for (int i = 0; i < GlobalSettings::kCount; ++i)
    {
        const auto& row = kLayout[i];
        if (row.labelDistance > 0)
            g.drawText (GlobalSettings::label (i), row.x - row.labelDistance, row.y + 1, 200, 18,
                        juce::Justification::centredLeft, true);
    }

    // At width 750 the mark is drawn at x 725, y 10, 15 x 15, next to the press area that
    // getCloseArea reports.
    const juce::Rectangle<float> mark ((float) (width - 25), 10.0f, 15.0f, 15.0f);
    if (closeImage.isValid())
        g.drawImage (closeImage, mark, juce::RectanglePlacement::stretchToFit);
    else
    {
        g.setColour (juce::Colours::white);
        g.drawLine ({ mark.getTopLeft(), mark.getBottomRight() }, 2.0f);
        g.drawLine ({ mark.getBottomLeft(), mark.getTopRight() }, 2.0f);
    }
}

void Global_Container::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void Global_Container::mouseDown (const juce::MouseEvent& e)
{
    // Only the close area reacts. A press elsewhere on the panel background does nothing.
    if (getCloseArea().contains (e.x, e.y))
        tellListeners (kCloseRequested);
}

void Global_Container::tellListeners (int code)
{
    // The BailOutChecker stops the call loop if a listener deletes this panel during its callback.
    // No later listener is then called on a dead panel.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [code] (Global_Listener& l) { l.globalPanelEvent (code); });
}
