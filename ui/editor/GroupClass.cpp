/*
 * Builds one editor section from the GroupContents tables. The constructor creates one StsCont per
 * control row and every special widget listed for the group, then places them at the current
 * scale. Model values arrive through showControlValue, which also passes certain positions on to
 * the waveform icons, the envelope graphic or the split keyboards. Edits made on the envelope
 * graphic or the large keyboard go back to the model through the group's own controls. Zoom
 * requests from controls, the envelope, the compact keyboard and background clicks all become one
 * change broadcast that the page listens to.
 */
#include "ui/editor/GroupClass.h"
#include "model/ParDes.h"
#include "plugin/OstrelAudioProcessor.h"
#include "ui/look/HoverTexts.h"

namespace
{
using GroupContents::Widget;

// Each field is multiplied by s and truncated toward zero; for example, the box {426, 46, 226, 82}
// at s = 0.5 gives {213, 23, 113, 41}.
juce::Rectangle<int> scaled (const GroupContents::Box& box, float s)
{
    return { (int) ((float) box.x * s), (int) ((float) box.y * s), (int) ((float) box.width * s),
             (int) ((float) box.height * s) };
}

// Groups whose title band also names the layer they belong to.
constexpr juce::uint32 kGroupBackground = 0xFF1A1B1E, kTitleBand = 0xFF700010, kTitleText = 0xFFF0F0F0;
constexpr juce::uint32 kCompactABBackground = 0xFF18191D;
// The A/B mode group draws its expanded look only at this width or more. Below it, paint only
// fills kCompactABBackground and captionLines returns nothing.
constexpr int kABExpandedMinWidth = 500;
} // namespace

// row refers into the static table behind groupOf, which returns its own static empty row for
// unknown indices, so the reference outlives the group.
GroupClass::GroupClass (OstrelAudioProcessor& o, int index, int l)
    : owner (o), groupIndex (index), layer (l), row (GroupContents::groupOf (index))
{
    buildContent();
    // Over the section's own background, where its controls leave room.
    if (! isEmpty())
        setTooltip (HoverTexts::kEnlargeSection);
    // An empty slot takes no clicks for itself or its children, so clicks pass through to whatever
    // lies beneath it.
    setInterceptsMouseClicks (! isEmpty(), ! isEmpty());
}

bool GroupClass::isEmpty() const noexcept
{
    // This depends on buildContent having run, which is why the constructor checks it only after
    // building.
    return juce::String (row.title).isEmpty() && controls.isEmpty() && widgets.empty();
}

GroupClass::~GroupClass()
{
    // The OwnedArray deletes the controls only after this body runs, so the group detaches from
    // each one first.
    for (auto* c : controls)
        c->removeListener (this);
}

void GroupClass::buildContent()
{
    // Repeated sections are already expanded here; the oscillator group, for example, yields 4 ×
    // 14 rows plus 5 common rows, 61 in all.
    const auto rows = GroupContents::controlsOf (groupIndex);

    // All controls first, then each set up: creation order is the table's order.
    for (size_t i = 0; i < rows.size(); ++i)
        controls.add (new StsCont (owner, layer));
    // controls and rows have the same length and order, so index i pairs each control with its own
    // row.
    for (int i = 0; i < controls.size(); ++i)
    {
        const auto& r = rows[(size_t) i];
        auto* c = controls[i];
        c->setup (r.position, r.label, r.box.x, r.box.y, r.box.width, r.box.height, r.minimum, r.maximum, r.type,
                  r.displayKind);
        c->setKnobStyle (r.knobStyle);
        addAndMakeVisible (c);
        c->addListener (this);
    }

    // The list is kept because placeWidgets and the envelope branch of changeListenerCallback read
    // it again later.
    widgets = GroupContents::specialWidgetsOf (groupIndex);
    auto& controller = owner.getController();
    for (const auto& w : widgets)
    {
        switch (w.kind)
        {
            case Widget::Envel:
                envelope = std::make_unique<Envel> (owner);
                envelope->setGroupIndex (groupIndex);
                envelope->addChangeListener (this);
                addAndMakeVisible (*envelope);
                break;
            case Widget::ShapeClass:
                // A which outside 1..4 creates no icon; placeWidgets then skips the entry because
                // getWaveIcon returns nullptr.
                if (w.which >= 1 && w.which <= 4)
                {
                    auto& icon = waveIcons[(size_t) (w.which - 1)];
                    icon = std::make_unique<ShapeClass> (w.box.y);
                    addAndMakeVisible (*icon);
                }
                break;
            case Widget::P_Slider:
                if (w.which >= 1 && w.which <= 2)
                {
                    auto& slider = sliders[(size_t) (w.which - 1)];
                    slider = std::make_unique<P_Slider> (controller, w.which);
                    addAndMakeVisible (*slider);
                }
                break;
            case Widget::P_Pad:
                pad = std::make_unique<P_Pad> (controller);
                addAndMakeVisible (*pad);
                break;
            case Widget::ZoneKeyClass:
                compactKeyboard = std::make_unique<ZoneKeyClass>();
                compactKeyboard->addChangeListener (this);
                addAndMakeVisible (*compactKeyboard);
                break;
            case Widget::ZoneKeyClassB:
                largeKeyboard = std::make_unique<ZoneKeyClassB>();
                largeKeyboard->addChangeListener (this);
                // Added hidden: only setABModeExpanded ever makes the large keyboard visible.
                addChildComponent (*largeKeyboard);
                break;
        }
    }
    placeWidgets();
}

ShapeClass* GroupClass::getWaveIcon (int oscillator) const noexcept
{
    return oscillator >= 1 && oscillator <= 4 ? waveIcons[(size_t) (oscillator - 1)].get() : nullptr;
}

P_Slider* GroupClass::getSlider (int which) const noexcept
{
    return which >= 1 && which <= 2 ? sliders[(size_t) (which - 1)].get() : nullptr;
}

StsCont* GroupClass::findControl (int position) const
{
    for (auto* c : controls)
        if (c->getParameterPosition() == position)
            return c;
    return nullptr;
}

juce::String GroupClass::textFor (const StsCont& control, int value) const
{
    return ParDes::valueText (control.getDisplayKind(), value);
}

void GroupClass::showControlValue (StsCont& control, int value)
{
    control.showValue (value, textFor (control, value));

    const int p = control.getParameterPosition();
    // Positions 12..15 are the oscillators' shape menus, so icon n = p - 11 and its modulation
    // knob is p + 16. For example, p = 13 gives icon 2, and its modulation is read from control
    // 29.
    if (p >= 12 && p <= 15)
    {
        if (auto* icon = getWaveIcon (p - 11))
        {
            icon->setShape (value);
            if (auto* modulation = findControl (p + 16))
                icon->setShapeModulation (modulation->getShownValue());
            icon->redraw();
        }
    }
    else if (p >= 28 && p <= 31)
    {
        // The shape modulation knobs 28..31 map to icon p - 27; for example, p = 30 updates icon
        // 3.
        if (auto* icon = getWaveIcon (p - 27))
        {
            icon->setShapeModulation (value);
            icon->redraw();
        }
    }
    else if (p >= 180 && p <= 195 && envelope != nullptr)
    {
        // Each block of four positions is one stage across the four envelope groups, and each
        // group holds one of each; for example, p = 189 sets the sustain.
        const auto v = (float) control.getShownValue();
        if (p < 184)
            envelope->setAttack (v);
        else if (p < 188)
            envelope->setDecay (v);
        else if (p < 192)
            envelope->setSustain (v);
        else
            envelope->setRelease (v);
    }
    else if (p == 424)
    {
        if (compactKeyboard != nullptr)
            compactKeyboard->setSplitKey (control.getShownValue());
        // A hidden large keyboard is skipped; setABModeExpanded copies the compact keyboard's
        // split key into it when it is shown.
        if (largeKeyboard != nullptr && largeKeyboard->isVisible())
            largeKeyboard->setSplitKey (control.getShownValue());
    }
}

void GroupClass::setLayout (int x, int y, int width, int height)
{
    layout = { x, y, width, height };
    // layout stays unscaled so that setScale can reapply it; only the bounds are scaled, with
    // kTopBand added after scaling.
    setBounds ((int) ((float) x * scale), (int) ((float) y * scale) + GroupContents::kTopBand,
               (int) ((float) width * scale), (int) ((float) height * scale));
}

void GroupClass::setScale (float newScale)
{
    scale = newScale;
    for (auto* c : controls)
        c->setScale (scale);
    // The stored layout is reapplied so that the bounds follow the new scale.
    setLayout (layout.getX(), layout.getY(), layout.getWidth(), layout.getHeight());
    placeWidgets();
    repaint();
}

void GroupClass::placeWidgets()
{
    for (const auto& w : widgets)
    {
        // Placement uses scaledBox, not box, because the widgets' drawn size differs once the
        // group scales them.
        const auto box = scaled (w.scaledBox, scale);
        switch (w.kind)
        {
            case Widget::Envel:
                // buildContent creates the envelope for every Envel entry, so it is non-null here,
                // and likewise pad below.
                envelope->setScale (scale);
                envelope->setBounds (box);
                break;
            case Widget::ShapeClass:
                if (auto* icon = getWaveIcon (w.which))
                {
                    icon->setScale (scale);
                    icon->setBounds (box);
                }
                break;
            case Widget::P_Slider:
                if (auto* slider = getSlider (w.which))
                {
                    slider->setScale (scale);
                    slider->setBounds (box);
                }
                break;
            case Widget::P_Pad:
                pad->setScale (scale);
                pad->setBounds (box);
                break;
            case Widget::ZoneKeyClass:
                // While expanded, the compact keyboard's bounds belong to setABModeExpanded, so
                // they are left alone here.
                if (! abExpanded)
                {
                    compactKeyboard->setScale (GroupContents::kCompactKeyboardScale * scale);
                    compactKeyboard->setBounds (box);
                }
                break;
            case Widget::ZoneKeyClassB: break; // placed by the expanded form only
        }
    }
}

void GroupClass::setABModeExpanded (bool expanded)
{
    if (groupIndex != GroupContents::kABModeGroup)
        return;

    abExpanded = expanded;
    const auto form = GroupContents::abModeForm (expanded);
    if (compactKeyboard != nullptr)
    {
        compactKeyboard->setVisible (form.compactKeyboardVisible);
        if (form.compactKeyboardVisible)
        {
            // Unlike placeWidgets, this form uses kCompactKeyboardScale without multiplying it by
            // the group's scale.
            compactKeyboard->setScale (GroupContents::kCompactKeyboardScale);
            compactKeyboard->setBounds (form.compactKeyboard.toRectangle());
        }
    }
    if (largeKeyboard != nullptr)
    {
        // The split key is copied before the large keyboard is shown, so it opens at the current
        // split.
        if (form.largeKeyboardVisible && compactKeyboard != nullptr)
            largeKeyboard->setSplitKey (compactKeyboard->getSplitKey());
        largeKeyboard->setScale (1.0f);
        largeKeyboard->setBounds (form.largeKeyboard.toRectangle());
        largeKeyboard->setVisible (form.largeKeyboardVisible);
    }
    // 424 is the split point and 425 the A/B mode switch; both move to the form's positions.
    if (auto* split = findControl (424))
        split->setPosition (form.splitPoint.x, form.splitPoint.y);
    if (auto* mode = findControl (425))
        mode->setPosition (form.abMode.x, form.abMode.y);

    const auto& g = form.groupLayout;
    // setLayout still multiplies this layout by the group's scale.
    setLayout (g.x, g.y, g.width, g.height);
    repaint();
}

void GroupClass::paint (juce::Graphics& g)
{
    // The A/B group paints whether or not it is shown on the page; the other groups need
    // shownOnPage and a title.
    if (groupIndex == GroupContents::kABModeGroup)
    {
        if (getWidth() < kABExpandedMinWidth)
        {
            g.fillAll (juce::Colour (kCompactABBackground));
            return;
        }
    }
    else if (! shownOnPage || juce::String (row.title).isEmpty())
    {
        // Layer B has no "SLIDERS": its empty slot shows nothing rather than an empty box.
        return;
    }

    // The A/B group's title band is drawn unscaled, matching titleLines.
    const float s = groupIndex == GroupContents::kABModeGroup ? 1.0f : scale;
    g.fillAll (juce::Colour (kGroupBackground));
    g.setColour (juce::Colour (kTitleBand));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), 16.0f * s));
    g.setColour (juce::Colour (kTitleText));
    for (const auto& line : titleLines())
        FittedText::draw (g, line);

    g.setColour (juce::Colours::white);
    for (const auto& line : captionLines())
        FittedText::draw (g, line);
}

std::vector<FittedText::Line> GroupClass::titleLines() const
{
    const float s = groupIndex == GroupContents::kABModeGroup ? 1.0f : scale;
    const float band = 16.0f * s;
    const juce::Font font ("Arial", 12.0f * s, juce::Font::bold);
    std::vector<FittedText::Line> lines;
    const juce::String title (row.title);
    if (title.isEmpty())
        return lines;

    auto titleArea = juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), band);
    float markRight = 0.0f;
    if (row.writesLayerMark)
    {
        const juce::String mark (layer == 0 ? "A" : "B");
        lines.push_back ({ mark, font, { 4.0f * s, 0.0f, 200.0f * s, band }, juce::Justification::centredLeft });
        // markRight is where the title may begin; at s = 1 it is 4 + the mark's width + 6.
        markRight = 4.0f * s + font.getStringWidthFloat (mark) + 6.0f * s;
    }
    if (auto* panel = getParentComponent())
    {
        // This is the part of the group that lies inside the parent, in the group's own
        // coordinates. If the group is cut, for example so that only x 300..700 of 950 shows with
        // markRight 20, the title is centred in x 300, width 400.
        const auto shown = getLocalArea (panel, panel->getLocalBounds()).getIntersection (getLocalBounds()).toFloat();
        if (shown.getWidth() < (float) getWidth() && ! shown.isEmpty())
            titleArea = { juce::jmax (shown.getX(), markRight), 0.0f,
                          juce::jmax (0.0f, shown.getRight() - juce::jmax (shown.getX(), markRight)), band };
    }
    // Inserting the title at the front keeps the order title first, then mark.
    lines.insert (lines.begin(), { title, font, titleArea, juce::Justification::centred });
    return lines;
}

std::vector<FittedText::Line> GroupClass::captionLines() const
{
    std::vector<FittedText::Line> lines;
    if (groupIndex != GroupContents::kABModeGroup || getWidth() < kABExpandedMinWidth)
        return lines;
    for (const auto& caption : GroupContents::captionsOf (groupIndex))
        lines.push_back ({ caption.text, juce::Font ("Arial", 12.0f, juce::Font::plain),
                           caption.box.toRectangle().toFloat(), juce::Justification::centred });
    return lines;
}

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    if (isEmpty())
        return;
    // A click on the background zooms the group below the direct-edit scale, and a right-click
    // zooms it at any scale.
    if (scale < kDirectEditThreshold || e.mods.isRightButtonDown())
        sendChangeMessage();
}

void GroupClass::stsContZoomRequested (StsCont*) { sendChangeMessage(); }

void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (envelope != nullptr && source == envelope.get())
    {
        if (envelope->getChangeCode() == Envel::kZoomRequested)
        {
            sendChangeMessage();
            return;
        }
        // The dragged stages go to the model through the group's own envelope knobs, like turns.
        const auto& w =
            *std::find_if (widgets.begin(), widgets.end(), [] (const auto& x) { return x.kind == Widget::Envel; });
        const float values[] = { envelope->getAttack(), envelope->getDecay(), envelope->getSustain(),
                                 envelope->getRelease() };
        // bound lists the attack, decay, sustain and release positions in that order; the float
        // values are truncated to int before the request.
        for (int i = 0; i < 4; ++i)
            if (auto* c = findControl (w.bound[i]))
                c->requestValue ((int) values[i], false);
        return;
    }

    if (compactKeyboard != nullptr && source == compactKeyboard.get())
    {
        sendChangeMessage(); // the page zooms (expands) this group
        return;
    }

    if (largeKeyboard != nullptr && source == largeKeyboard.get())
    {
        if (auto* split = findControl (424))
        {
            const int key = largeKeyboard->getSplitKey();
            // A kRequest sends the key to the model; a kShow only displays it on the split control
            // without sending.
            if (largeKeyboard->getChangeCode() == ZoneKeyClassB::kRequest)
            {
                // A drag may have shown this very key already; the request must still go out.
                split->forgetShownValue();
                split->requestValue (key, false);
            }
            else if (largeKeyboard->getChangeCode() == ZoneKeyClassB::kShow)
                split->showValue (key, textFor (*split, key));
        }
    }
}
