// Every text of the editor page fits its box at every scale the zoom corner offers: each caption and
// each value text a control can show, measured with the font it is drawn in, lies inside the control
// and its group without being narrowed past reading, clear of the other text and of the menu arrow;
// group titles stay in the part of a group that shows.
#include "model/ParDes.h"
#include "tests/gui/GuiRig.h"
#include "ui/editor/EditorPanel.h"

#include <map>

namespace
{
constexpr float kScales[] = { 0.5f, 0.75f, 0.99f, 1.0f, 1.2f };
constexpr float kGap = 1.0f; // what "not touching" means, in pixels

// Where the letters' outlines fall, not the font's line boxes.
juce::Rectangle<float> inkOf (const FittedText::Line& line)
{
    juce::Path outline;
    FittedText::arrange (line).createPath (outline);
    return outline.getBounds();
}

bool hasDescender (const juce::String& text) { return text.containsAnyOf ("gjpqy,;()|"); }

// The texts a control may show worth measuring: the widest, and the widest that reaches below the
// baseline.
std::vector<juce::String> valueTextsToMeasure (const StsCont& control)
{
    if (control.getType() == StsCont::kSwitch || control.getType() == StsCont::kCentredSwitch ||
        control.getType() == StsCont::kThreeWay)
        return { {} };
    const juce::Font font ("Arial", 12.0f, juce::Font::plain);
    juce::String widest, widestDescending;
    for (int v = control.getMinimum(); v <= control.getMaximum(); ++v)
    {
        const auto text = ParDes::valueText (control.getDisplayKind(), v);
        if (text == "*/*")
            continue;
        if (font.getStringWidthFloat (text) > font.getStringWidthFloat (widest))
            widest = text;
        if (hasDescender (text) && font.getStringWidthFloat (text) > font.getStringWidthFloat (widestDescending))
            widestDescending = text;
    }
    std::vector<juce::String> texts { widest };
    if (widestDescending.isNotEmpty())
        texts.push_back (widestDescending);
    return texts;
}

struct Faults
{
    void add (const juce::String& where, const juce::String& what)
    {
        if (all.size() < 60)
            all.push_back (where + ": " + what);
        ++count;
    }
    // One line inside the box it may use, readable.
    void checkLine (const juce::String& where, const FittedText::Line& line, juce::Rectangle<float> room)
    {
        if (line.text.trim().isEmpty())
            return;
        if (FittedText::naturalWidth (line) * FittedText::kMinSqueeze > line.area.getWidth())
            add (where, "\"" + line.text + "\" is " + juce::String (FittedText::naturalWidth (line), 1) +
                            " wide in a box of " + juce::String (line.area.getWidth(), 1));
        const auto ink = inkOf (line);
        if (! room.expanded (0.5f).contains (ink))
            add (where, "\"" + line.text + "\" ink " + ink.toString() + " outside " + room.toString());
    }
    std::vector<juce::String> all;
    int count = 0;
};

juce::String nameOf (const StsCont& c, float scale)
{
    return "layer " + juce::String (c.getLayer()) + " \"" + c.getLabel() + "\" (" +
           juce::String (c.getParameterPosition()) + ") at " + juce::String (scale);
}

struct PageRig : GuiRig
{
    PageRig() : page (*processor) { page.setSize (1200, 710); }
    EditorPanel page;
};
} // namespace

TEST (TextFit, EveryCaptionAndValueOfEveryGroupFitsItsBoxAtEveryScale)
{
    PageRig rig;
    Faults faults;
    int measured = 0;
    for (const float scale : kScales)
    {
        rig.page.setEditorScale (scale);
        for (int layer = 0; layer < 2; ++layer)
            for (int index = 0; index < EditorPanel::kGroups; ++index)
            {
                auto& group = rig.page.getGroup (layer, index);
                for (int i = 0; i < group.getNumControls(); ++i)
                {
                    const auto& control = *group.getControl (i);
                    const auto where = nameOf (control, scale);
                    // What shows of the control: the group cuts off what reaches past it (the compact
                    // A/B mode group hides its mode switch that way).
                    const auto bounds = control.getLocalArea (&group, group.getLocalBounds())
                                            .getIntersection (control.getLocalBounds())
                                            .toFloat();
                    if (bounds.isEmpty())
                        continue;
                    for (const auto& value : valueTextsToMeasure (control))
                    {
                        const auto lines = control.textsFor (value);
                        for (const auto& line : lines)
                            faults.checkLine (where, line, bounds);
                        measured += (int) lines.size();

                        const auto arrow = control.arrowArea();
                        if (lines.size() == 2 && lines[0].text.isNotEmpty())
                        {
                            const auto valueInk = inkOf (lines[0]), labelInk = inkOf (lines[1]);
                            if (! arrow.isEmpty() && valueInk.getRight() + kGap > arrow.getX())
                                faults.add (where, "\"" + value + "\" runs into the arrow");
                            if (lines[1].text.isNotEmpty() && valueInk.getBottom() + kGap > labelInk.getY() &&
                                valueInk.getRight() > labelInk.getX() && labelInk.getRight() > valueInk.getX())
                                faults.add (where, "\"" + value + "\" touches its caption");
                        }
                    }
                }
            }
    }
    EXPECT_GT (measured, 4000);
    EXPECT_EQ (faults.count, 0)
        << juce::StringArray (faults.all.data(), (int) faults.all.size()).joinIntoString ("\n").toStdString();
}

TEST (TextFit, APartlyShownGroupKeepsItsTitleInThePartThatShows)
{
    PageRig rig;
    Faults faults;
    int partly = 0;
    for (const float scale : kScales)
    {
        rig.page.setEditorScale (scale);
        for (int button = 0; button < AppBar::kNumPageButtons; ++button)
        {
            rig.page.showPageOfButton (button);
            for (int layer = 0; layer < 2; ++layer)
                for (int index = 0; index <= 14; ++index)
                {
                    auto& group = rig.page.getGroup (layer, index);
                    if (! group.isVisible())
                        continue;
                    const auto shown = group.getLocalArea (&rig.page, rig.page.getLocalBounds())
                                           .getIntersection (group.getLocalBounds())
                                           .toFloat();
                    const auto lines = group.titleLines();
                    if (lines.empty())
                        continue; // layer B's empty place under SLIDERS
                    const auto where = juce::String (AppBar::kPageButtons[button].text) + " page, group " +
                                       juce::String (index) + " layer " + juce::String (layer) + " at " +
                                       juce::String (scale);
                    const auto titleInk = inkOf (lines[0]);
                    if (shown.getWidth() < (float) group.getWidth())
                        ++partly;
                    // The title shows whole wherever the part that shows has room for it beside the mark.
                    if (lines[0].area.getWidth() >= FittedText::naturalWidth (lines[0]))
                        faults.checkLine (where, lines[0], shown);
                    else if (! shown.expanded (0.5f).contains (titleInk))
                        faults.add (where, "title outside the part that shows");
                    if (lines.size() > 1 && ! titleInk.isEmpty() &&
                        inkOf (lines[1]).getRight() + kGap > titleInk.getX())
                        faults.add (where, "title runs into the layer mark");
                }
        }
    }
    EXPECT_GT (partly, 20);
    EXPECT_EQ (faults.count, 0)
        << juce::StringArray (faults.all.data(), (int) faults.all.size()).joinIntoString ("\n").toStdString();
}

TEST (TextFit, TheExpandedABModeCaptionsShowWholeBesideTheirWidgets)
{
    PageRig rig;
    auto& ab = rig.page.getGroup (0, GroupContents::kABModeGroup);
    ab.setABModeExpanded (true);
    Faults faults;
    const auto lines = ab.captionLines();
    ASSERT_EQ (lines.size(), 3u);
    for (const auto& line : lines)
    {
        faults.checkLine ("A/B mode", line, ab.getLocalBounds().toFloat());
        // Children are drawn over the group: a caption under the keyboard, the split point's strip or
        // the switch frames would be hidden.
        const auto& split = *ab.findControl (424);
        const auto& mode = *ab.findControl (425);
        for (const auto cover :
             { ab.getLargeKeyboard()->getBounds(), split.getBounds().withHeight (StsCont::kMenuStripHeight),
               mode.getBounds().withHeight (12) })
            if (cover.toFloat().intersects (inkOf (line)))
                faults.add ("A/B mode", "\"" + line.text + "\" lies under " + cover.toString());
    }
    EXPECT_EQ (faults.count, 0)
        << juce::StringArray (faults.all.data(), (int) faults.all.size()).joinIntoString ("\n").toStdString();
}
