/*
 * Checks three overlay widgets built on their own: the progress bar clamps its value and sizes its
 * fill from it, the rename box reports its OK and Cancel presses to id listeners, and the about
 * panel closes on a click or after a delay and keeps its picture inside its box. Each widget is
 * built for a fixed area, so the expected rectangles follow from those sizes. GuiRig::pump lets
 * timers and posted callbacks run before each check.
 */
#include "tests/gui/GuiRig.h"
#include "ui/main/AboutPanel.h"
#include "ui/main/ProgBar.h"
#include "ui/main/RenameCnt.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// ---- Overlays ------------------------------------------------------------------------------------

TEST (WidgetOverlays, ProgressClampsAndSizesTheFill)
{
    // Built for a 1000 by 600 area; the cancel button gets fixed bounds there and carries id 999.
    ProgBar bar (1000, 600);
    EXPECT_EQ (bar.getCancelButton().getBounds(), juce::Rectangle<int> (619, 320, 60, 24));
    EXPECT_EQ (bar.getCancelButton().getId(), 999);

    // The three cases trace the clamp: 200 is cut to 127, 10 stays, and -5 is raised to 0.
    for (const auto& [value, expected] : { std::pair { 200, 127 }, std::pair { 10, 10 }, std::pair { -5, 0 } })
    {
        bar.setProgress (value, "U2 P 11");
        EXPECT_EQ (bar.getValue(), expected);
        // The fill is three pixels per unit, so the largest value, 127, gives 381 pixels.
        EXPECT_EQ (bar.getFillWidth(), 3 * expected);
    }
    EXPECT_EQ (bar.getCaption(), "U2 P 11");
}

TEST (WidgetOverlays, RenameBoxAnswersOkOnReturn)
{
    // The starting text keeps its trailing spaces, and getText returns it unchanged.
    RenameCnt box (274, 28, "Basic Program   ");
    std::vector<juce::String> log;
    ClickLog owner (log, "owner");
    box.getOkButton().addIdListener (&owner);
    box.getCancelButton().addIdListener (&owner);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (274, 28, 180, 50));
    EXPECT_EQ (box.getText(), "Basic Program   ");

    box.getEditor().setText ("Night Drive");
    // Return reaches the owner as id 1111 and Escape as id 1113, each only after the pump, and
    // neither one changes the typed text.
    box.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    GuiRig::pump (50);
    box.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    GuiRig::pump (50);

    EXPECT_EQ (log, (std::vector<juce::String> { "owner#1111", "owner#1113" }));
    EXPECT_EQ (box.getText(), "Night Drive");
}

TEST (WidgetOverlays, AboutPanelClosesOnAPressOrAfterItsDelay)
{
    AboutPanel pressed ("2.7.0", 1200, 0);
    EXPECT_EQ (pressed.getVersionLine(), "Version 2.7.0");
    EXPECT_EQ (pressed.boxOrigin(), juce::Point<int> (370, 150));
    EXPECT_FALSE (pressed.isAutoClosing());
    ChangeSpy pressSpy (pressed, [] { return 1; });
    Mouse (pressed).click (5.0f, 5.0f);
    EXPECT_EQ (pressSpy.codes.size(), 1u);

    // A non-zero delay turns auto-closing on; the 300 ms pump outlasts the 40 ms delay, so the
    // single broadcast has happened by the check.
    AboutPanel timed ("2.7.0", 1200, 40);
    ChangeSpy timerSpy (timed, [] { return 1; });
    EXPECT_TRUE (timed.isAutoClosing());
    GuiRig::pump (300);
    EXPECT_EQ (timerSpy.codes.size(), 1u) << "one broadcast, then the timer stays stopped";
    EXPECT_FALSE (timed.isAutoClosing());
}

TEST (WidgetOverlays, AboutPanelsPictureLiesInItsBoxBelowTheVersionLine)
{
    AboutPanel about ("2.7.0", 1200, 0);
    const auto picture = about.pictureArea();
    EXPECT_TRUE (about.boxArea().toFloat().contains (picture)) << picture.toString();
    EXPECT_GE (picture.getY(), (float) (about.boxOrigin().y + 130)); // under "Version 2.7.0"
    // The picture keeps a 389 by 162 aspect ratio to within 0.01.
    EXPECT_NEAR (picture.getWidth() / picture.getHeight(), 389.0f / 162.0f, 0.01f);
}
} // namespace
