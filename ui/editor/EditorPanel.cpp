/*
 * Lays out the editor page and routes values to it. The constructor wires every child broadcaster
 * to changeListenerCallback, and showPageAt places each group at its strip x minus the page's x,
 * parking those outside the width. routeValue maps a program index to its group and control. A
 * group's message zooms it to the middle over four dimmers and a flash, a dimmer's message unzooms
 * it, and unzoom restores the saved scale through setEditorScale; zoomed and the animator gate
 * both directions.
 */
#include "ui/editor/EditorPanel.h"
#include "model/ParDes.h"
#include "model/ParameterTable.h"
#include "plugin/OstrelAudioProcessor.h"
#include "ui/look/Skins.h"

namespace
{
// Each layer refreshes its first 430 positions: 0..429 for A and 512..941 for B, since 941 − 512 =
// 429.
constexpr int kRefreshLastA = 429, kRefreshFirstB = 512, kRefreshLastB = 941;
constexpr int kParkedX = -20000;
constexpr int kSlidersGroup = 0; // row A only: layer B has no "SLIDERS"
// paint draws each picture only when the panel reaches its right edge, which is x 1091 for the
// logo and x 1145 for the badge.
const juce::Rectangle<float> kLogoBox { 926.0f, 1.0f, 165.0f, 25.0f };
const juce::Rectangle<float> kBadgeBox { 1098.0f, 3.0f, 47.0f, 23.0f };
} // namespace

EditorPanel::EditorPanel (OstrelAudioProcessor& o) : owner (o)
{
    addAndMakeVisible (pageScroller);
    pageScroller.addChangeListener (this);
    addAndMakeVisible (zoomCorner);
    zoomCorner.addChangeListener (this);

    logo = Skins::get ("logo");
    badge = Skins::get ("badge");

    addAndMakeVisible (appBar);
    for (int i = 0; i < AppBar::kNumPageButtons; ++i)
        appBar.getPageButton (i).addListener (this);
    // Replaces the bar's initial "Chan: 1" with the controller's channel.
    appBar.setChannel (owner.getController().getMidiChannel());

    settingsButton.setBounds (6, 4, 36, 36);
    addAndMakeVisible (settingsButton);
    lcd.setBounds (44, 2, LCD_Comp::kWidth, LCD_Comp::kHeight);
    addAndMakeVisible (lcd);

    for (int i = 0; i < kGroups; ++i)
        rowA.add (new GroupClass (owner, i, 0));
    // Row B puts kEmptyRowBGroup in slot 0, the place under SLIDERS; the last argument is the
    // layer.
    for (int i = 0; i < kGroups; ++i)
        rowB.add (new GroupClass (owner, i == 0 ? GroupContents::kEmptyRowBGroup : i, 1));
    for (auto* row : { &rowA, &rowB })
        for (auto* g : *row)
        {
            addAndMakeVisible (g);
            // Every group reports to this panel, and changeListenerCallback takes a group's
            // message as a request to zoom that group.
            g->addChangeListener (this);
        }

    // Parked off screen until a page places them.
    for (int i = 0; i < kGroups - 1; ++i)
        for (auto* g : { rowA[i], rowB[i] })
            g->setTopLeftPosition (kParkedX, 0);

    // The size is set first: the resize lays out page 1 because laidOutWidth starts at 0, and
    // showPageAt tests the groups against the width.
    setSize (1200, 640 + 70);
    showPage (1);
    // Runs after the page layout so the A/B mode group ends compact at scale 1, whatever
    // showPageAt did to it.
    setABCompact();

    for (auto* overlay : { &clickCatcher, &dimLeft, &dimRight, &dimTop, &dimBottom, &flash })
    {
        addChildComponent (overlay);
        overlay->addChangeListener (this);
    }
    pageScroller.toFront (false);
    zoomCorner.toFront (false);
}

EditorPanel::~EditorPanel()
{
    // false leaves any animated components where they are instead of moving them to their targets.
    animator.cancelAllAnimations (false);
    for (int i = 0; i < AppBar::kNumPageButtons; ++i)
        appBar.getPageButton (i).removeListener (this);
}

// ---- Pages ------------------------------------------------------------------------------------------

void EditorPanel::showPage (int pageId)
{
    // The first button with the id wins, so page 3 selects "LPF" rather than "VCA"; the index
    // stays -1 when no button has the id.
    int button = -1;
    for (int i = 0; i < AppBar::kNumPageButtons && button < 0; ++i)
        if (AppBar::kPageButtons[i].id == pageId)
            button = i;
    showPageAt (pageId, button);
}

void EditorPanel::showPageOfButton (int buttonIndex)
{
    if (buttonIndex >= 0 && buttonIndex < AppBar::kNumPageButtons)
        showPageAt (AppBar::kPageButtons[buttonIndex].id, buttonIndex);
}

void EditorPanel::showPageAt (int pageId, int buttonIndex)
{
    const auto pageX = GroupContents::pageStripX (pageId);
    // A page without a strip position is ignored, and the current page stays as it was.
    if (! pageX)
        return;
    currentPage = pageId;

    // Every group on the page takes the scale of row A's group 0.
    const float s = rowA[0]->getScale();
    for (int i = 0; i <= 14; ++i)
    {
        const auto& row = GroupContents::groupOf (i);
        const int c = row.stripX - *pageX;
        // A group is inside when it starts at or after the page start and its scaled offset fits
        // the width: at scale 1 in a 1200-wide panel, offset 1150 is shown and offset 1250 is
        // parked.
        const bool inside = c >= 0 && (float) c * s <= (float) getWidth();
        for (auto* g : { rowA[i], rowB[i] })
        {
            g->setShownOnPage (inside);
            if (inside)
            {
                g->setScale (s);
                g->setVisible (true);
            }
        }
        // The layout is set on every group; the parking below then moves the hidden ones to
        // kParkedX, keeping the y that setLayout gave them.
        rowA[i]->setLayout (c, row.rowAY, row.width, row.height);
        rowB[i]->setLayout (c, row.rowAY + GroupContents::kRowBOffset, row.width, row.height);
        if (! inside)
            for (auto* g : { rowA[i], rowB[i] })
            {
                g->setVisible (false);
                g->setTopLeftPosition (kParkedX, g->getY());
            }
    }

    // A page without a button of its own (the strip's start, the sliders) puts the thumb under the
    // last button whose page starts at or before it.
    if (buttonIndex < 0 && *pageX != GroupContents::kHiddenPageX)
        for (int i = 0; i < AppBar::kNumPageButtons; ++i)
            if (GroupContents::pageStripX (AppBar::kPageButtons[i].id).value_or (0) <= *pageX)
                buttonIndex = i;
    currentButton = buttonIndex;
    if (buttonIndex >= 0)
        pageScroller.showPosition (buttonIndex);
    showPageLights();
}

void EditorPanel::showPageLights()
{
    // Only the button that showed the page lights; none while the strip is out of sight.
    const bool shown = isStripShown();
    for (int i = 0; i < AppBar::kNumPageButtons; ++i)
    {
        // The page id must match as well, so a stored button lights only while its own page shows.
        const bool lit = shown && i == currentButton && AppBar::kPageButtons[i].id == currentPage;
        if (appBar.getPageButton (i).isSelected() != lit)
            appBar.getPageButton (i).setSelected (lit);
    }
}

// ---- Values -----------------------------------------------------------------------------------------

GroupClass* EditorPanel::groupFor (int layer, int position) const
{
    // A position whose section is 0 or outside the groups has no group here; group 0, SLIDERS, is
    // reached only through showSliderLatch.
    const int section = ParameterTable::get().panelGroup (position);
    if (section <= 0 || section >= kGroups)
        return nullptr;
    return (layer == 0 ? rowA : rowB)[section];
}

void EditorPanel::routeValue (int index, int value, bool force)
{
    if (index < 0 || index >= 2 * GroupContents::kLayerSize)
        return;
    const int layer = index < GroupContents::kLayerSize ? 0 : 1;
    // Example, with a layer size of 512: index 700 is layer B, position 700 % 512 = 188.
    const int p = index % GroupContents::kLayerSize;
    auto* group = groupFor (layer, p);
    if (group == nullptr)
        return;
    auto* control = group->findControl (p);
    if (control == nullptr)
        return;
    // Forcing clears the control's shown value, so the new value is shown even when it equals the
    // old one.
    if (force)
        control->forgetShownValue();
    group->showControlValue (*control, value);
}

void EditorPanel::refreshLcd()
{
    auto& c = owner.getController();
    const auto record = c.getShownProgram();
    // The category byte is passed both as a number and as its text.
    const int category = record[ProgramDump::kCategoryOffset];
    lcd.setProgram (c.getCurrentBank(), c.getCurrentProgramNumber(), category,
                    ProgramDump::readName (record.data(), ProgramDump::NameVariant::slot),
                    ParDes::categoryText (category), ProgramDump::abModeText (record.data()),
                    ProgramDump::arpMark (record.data()));
}

void EditorPanel::refreshAll()
{
    refreshLcd();
    const auto record = owner.getController().getShownProgram();
    for (int i = 0; i <= kRefreshLastA; ++i)
        routeValue (i, record[(size_t) i], true);
    for (int i = kRefreshFirstB; i <= kRefreshLastB; ++i)
        routeValue (i, record[(size_t) i], true);
    for (const int latch : { ParameterTable::kSliderLatch1, ParameterTable::kSliderLatch2 })
        showSliderLatch (latch);
}

void EditorPanel::showSliderLatch (int position)
{
    // The latches are performance values of the controller, not program bytes: the ordinary value
    // route (program positions only) never reaches them.
    auto& sliders = *rowA[kSlidersGroup];
    if (auto* control = sliders.findControl (position))
        sliders.showControlValue (*control, owner.getController().getValue (position));
}

// ---- Scale and zoom ---------------------------------------------------------------------------------

void EditorPanel::setEditorScale (float scale)
{
    // Changing the scale while zoomed drops the zoom and hides all six overlays.
    if (zoomed)
    {
        zoomed = false;
        for (auto* overlay : { &clickCatcher, &dimLeft, &dimRight, &dimTop, &dimBottom, &flash })
            overlay->deactivate();
    }
    editorScale = scale;
    owner.getEditorState().geometry.editorScale = scale;

    for (int i = 0; i < kGroups - 1; ++i)
        if (i != GroupContents::kABModeGroup)
            for (auto* g : { rowA[i], rowB[i] })
                g->setScale (scale);
    // showPageAt reads the scale back from row A's group 0, so the groups must be scaled first.
    showPage (currentPage);
    setABCompact();
    pageScroller.toFront (false);
    zoomCorner.toFront (false);
}

void EditorPanel::setABCompact()
{
    auto& ab = *rowA[GroupContents::kABModeGroup];
    ab.setScale (1.0f);
    ab.setABModeExpanded (false);
    ab.setShownOnPage (true);
    ab.setVisible (true);
    rowB[GroupContents::kABModeGroup]->setVisible (false);
}

juce::Rectangle<int> EditorPanel::workAreaFor (const juce::Array<juce::Displays::Display>& displays,
                                               juce::Rectangle<int> screenBounds)
{
    const juce::Displays::Display* best = nullptr;
    int bestArea = 0;
    for (const auto& d : displays)
    {
        const auto overlap = d.totalArea.getIntersection (screenBounds);
        if (overlap.getWidth() * overlap.getHeight() > bestArea)
        {
            bestArea = overlap.getWidth() * overlap.getHeight();
            best = &d;
        }
    }
    if (best == nullptr)
    {
        // When no display overlaps the rectangle, the one whose area comes closest to the
        // rectangle's centre wins; the distance is 0 when the centre lies inside a display.
        const auto centre = screenBounds.getCentre();
        double nearest = 0.0;
        for (const auto& d : displays)
        {
            const double distance = d.totalArea.getConstrainedPoint (centre).getDistanceFrom (centre);
            if (best == nullptr || distance < nearest)
            {
                nearest = distance;
                best = &d;
            }
        }
    }
    return best != nullptr ? best->userArea : juce::Rectangle<int> (0, 0, 1920, 1080);
}

float EditorPanel::zoomScaleForWorkArea (int width) noexcept
{
    // Examples: a width of 1440 gives 1.0, 1920 gives 1.3 and 2560 gives 1.5.
    if (width <= 1599)
        return 1.0f;
    return width <= 2000 ? 1.3f : 1.5f;
}

void EditorPanel::zoomGroup (GroupClass& group)
{
    // An empty slot (layer B's place under SLIDERS) has nothing to show enlarged.
    if (zoomed || animator.isAnimating() || group.isEmpty())
        return;
    zoomed = true;

    // The click catcher covers the group's place before the group moves.
    clickCatcher.setBounds (group.getBounds());
    clickCatcher.activate (0);

    // The A/B mode group expands instead of scaling; every other group takes the scale for its
    // monitor's work area.
    if (group.getGroupIndex() == GroupContents::kABModeGroup)
    {
        group.setABModeExpanded (true);
    }
    else
    {
        const auto workArea = workAreaFor (juce::Desktop::getInstance().getDisplays().displays, getScreenBounds());
        owner.getEditorState().workArea = workArea;
        group.setScale (zoomScaleForWorkArea (workArea.getWidth()));
    }

    const int W = getWidth(), H = getHeight();
    const int f = group.getWidth(), e = group.getHeight();
    // Centres the group: with W 1200, H 710 and a 400 x 300 group, h is 400 and g is 205, so the
    // side dimmers cover x 0..400 and x 800..1200, and the strips above y 205 and below y 505 fill
    // the space between them.
    const int h = juce::jmax (0, (W - f) / 2), g = juce::jmax (0, (H - e) / 2);
    dimLeft.setBounds (0, 0, h, H);
    dimRight.setBounds (f + h, 0, W - f - h, H);
    dimTop.setBounds (h, 0, f, g);
    dimBottom.setBounds (h, e + g, f, H - e - g);
    flash.setBounds (h, g, f, e);
    for (auto* dimmer : { &dimLeft, &dimRight, &dimTop, &dimBottom })
        dimmer->activate (0);
    // Only the flash is given the animation time; the dimmers get 0.
    flash.activate (kZoomAnimationMs);

    group.setVisible (true);
    group.setShownOnPage (true);
    group.toFront (false);
    // Moves the group to the centred rectangle in kZoomAnimationMs at full opacity, without a
    // proxy, at an even speed.
    animator.animateComponent (&group, { h, g, f, e }, 1.0f, kZoomAnimationMs, false, 1.0, 1.0);
}

void EditorPanel::unzoom()
{
    // Ignored while not zoomed or mid-animation, so a second dimmer click during the zoom does
    // nothing.
    if (! zoomed || animator.isAnimating())
        return;
    zoomed = false;
    clickCatcher.deactivate();
    for (auto* dimmer : { &dimLeft, &dimRight, &dimTop, &dimBottom })
        dimmer->deactivate();

    auto scale = (float) owner.getEditorState().geometry.editorScale;
    // A saved scale outside 0.1..1.5 falls back to 1.5.
    if (scale < 0.1f || scale > 1.5f)
        scale = 1.5f;
    // setEditorScale rescales every group and shows the current page again, which lays the groups
    // out once more.
    setEditorScale (scale);
}

// ---- Events -----------------------------------------------------------------------------------------

void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &pageScroller)
    {
        showPageOfButton (pageScroller.getPosition());
        return;
    }
    if (source == &zoomCorner)
    {
        sendChangeMessage(); // the main component sizes the page
        return;
    }
    // Messages from the click catcher and the flash match none of these tests and are ignored.
    for (auto* dimmer : { &dimLeft, &dimRight, &dimTop, &dimBottom })
        if (source == dimmer)
        {
            unzoom();
            return;
        }
    for (auto* row : { &rowA, &rowB })
        for (auto* g : *row)
            if (source == g)
            {
                // zoomGroup itself refuses while already zoomed, while animating, or for an empty
                // group.
                zoomGroup (*g);
                return;
            }
}

void EditorPanel::stsButClicked (StsBut* button)
{
    for (int i = 0; i < AppBar::kNumPageButtons; ++i)
        if (button == &appBar.getPageButton (i))
            showPageOfButton (i);
}

void EditorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xFF141414));
    g.fillRect (0, 0, getWidth(), kTopBand);
    // The pictures are left out of a window too narrow to hold them whole.
    if (logo.isValid() && (float) getWidth() >= kLogoBox.getRight())
        g.drawImage (logo, kLogoBox);
    if (badge.isValid() && (float) getWidth() >= kBadgeBox.getRight())
    {
        g.setOpacity (0.61f);
        g.drawImage (badge, kBadgeBox);
        g.setOpacity (1.0f);
    }
}

void EditorPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    appBar.setBounds (kAppBarX, 0, W - kAppBarX, kTopBand);
    // At the top band's height of 54 the strip is out of sight: the scroller and the corner hide,
    // and the groups keep their places.
    if (H < 55)
    {
        pageScroller.setVisible (false);
        zoomCorner.setVisible (false);
        showPageLights();
        return;
    }
    pageScroller.setVisible (true);
    zoomCorner.setVisible (true);
    pageScroller.setBounds (0, H - kScrollerHeight, W - CorButton::kWidth, kScrollerHeight);
    zoomCorner.setBounds (W - CorButton::kWidth, H - kScrollerHeight, CorButton::kWidth, kScrollerHeight);
    pageScroller.toFront (false);
    zoomCorner.toFront (false);
    zoomCorner.setPanelSize (W, H);

    // A wider panel shows the groups that now start inside it, a narrower one parks those that no
    // longer do; a zoomed group keeps its place until it is let go.
    if (W != laidOutWidth && ! zoomed)
    {
        laidOutWidth = W;
        // The stored button is passed rather than looked up, so the lit button stays the same,
        // even where two buttons share a page.
        showPageAt (currentPage, currentButton);
    }
    else
        showPageLights();
}
