// The editor in its window: the sizes a host's window or the editor's own corner gives it, the
// keyboard panel pulled up and pushed back like a drawer, and the page scroller and page buttons
// showing where the strip is.
#include "plugin/OstrelAudioProcessorEditor.h"
#include "tests/gui/GuiRig.h"
#include "ui/editor/GroupContents.h"
#include "ui/main/MainComp.h"

namespace
{
struct WindowRig : GuiRig
{
    WindowRig()
    {
        processor->getEditorState().aboutShown = true;
        editor = std::make_unique<OstrelAudioProcessorEditor> (*processor);
        settle();
        pump (30);
    }

    MainComp& main() { return editor->getMainComp(); }
    EditorPanel& page() { return main().getEditorPanel(); }
    KeyBrd& keyboard() { return main().getKeyboard(); }

    // The part of a component the editor's window shows, in the editor's coordinates.
    juce::Rectangle<int> inEditor (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); }

    std::vector<int> litPageButtons()
    {
        std::vector<int> lit;
        for (int i = 0; i < AppBar::kNumPageButtons; ++i)
            if (page().getAppBar().getPageButton (i).isSelected())
                lit.push_back (i);
        return lit;
    }

    std::unique_ptr<OstrelAudioProcessorEditor> editor;
};
} // namespace

TEST (EditorWindow, EveryWindowSizeKeepsTheScrollerZoomCornerAndStatusLineInViewAndFillsTheWidth)
{
    WindowRig rig;
    // As the editor's resize corner leaves them in a host's window: smaller and larger than the
    // size the editor opened at (1200 x 730).
    for (const auto size : { juce::Point<int> (907, 565), juce::Point<int> (1544, 904), juce::Point<int> (1200, 730) })
    {
        SCOPED_TRACE (size.toString());
        rig.editor->setSize (size.x, size.y);
        GuiRig::pump (20);
        const auto window = rig.editor->getLocalBounds();
        ASSERT_EQ (window.getWidth(), size.x);

        auto& page = rig.page();
        EXPECT_TRUE (page.getPageScroller().isVisible());
        EXPECT_TRUE (window.contains (rig.inEditor (page.getPageScroller())));
        EXPECT_TRUE (page.getZoomCorner().isVisible());
        EXPECT_TRUE (window.contains (rig.inEditor (page.getZoomCorner())));
        // The status line is the keyboard panel's title bar.
        const auto status = rig.inEditor (rig.keyboard()).withHeight (KeyBrd::kTitleHeight);
        EXPECT_TRUE (window.contains (status)) << status.toString();
        // Nothing of the page hides under the keyboard panel's title: the scroller ends above it.
        EXPECT_LE (rig.inEditor (page.getPageScroller()).getBottom(), status.getY());
        // Every page button is in reach.
        for (int i = 0; i < AppBar::kNumPageButtons; ++i)
            EXPECT_TRUE (window.contains (rig.inEditor (page.getAppBar().getPageButton (i)))) << i;

        // The width is filled: the page and the keyboard panel span it, the keyboard panel reaches
        // the foot, and on the first page every section that starts inside the window shows.
        EXPECT_EQ (page.getWidth(), size.x);
        EXPECT_EQ (rig.inEditor (rig.keyboard()).getRight(), size.x);
        EXPECT_GE (rig.inEditor (rig.keyboard()).getBottom(), size.y);
        for (const int index : { 1, 2, 5, 3, 4, 12 })
        {
            const bool starts = GroupContents::groupOf (index).stripX < size.x;
            EXPECT_EQ (page.getGroup (0, index).isVisible(), starts) << index;
            EXPECT_EQ (page.getGroup (1, index).isVisible(), starts) << index;
        }
    }
}

TEST (EditorWindow, TheKeyboardPanelIsADrawerThatClosesFully)
{
    WindowRig rig;
    auto& keyboard = rig.keyboard();
    auto& main = rig.main();
    const int closed = keyboard.getY();
    ASSERT_EQ (closed, 710);
    ASSERT_TRUE (main.isKeyboardClosed());

    auto pullBy = [&] (float dy) {
        Mouse mouse (keyboard);
        mouse.press (100.0f, 10.0f);
        mouse.drag (100.0f, 10.0f + dy);
        mouse.release (100.0f, 10.0f + dy);
        GuiRig::pump (30);
    };
    auto scrollerAndCornerInView = [&] {
        for (juce::Component* c :
             { (juce::Component*) &rig.page().getPageScroller(), (juce::Component*) &rig.page().getZoomCorner() })
        {
            EXPECT_TRUE (c->isVisible());
            EXPECT_LE (rig.inEditor (*c).getBottom(), keyboard.getY());
            EXPECT_GE (rig.inEditor (*c).getY(), EditorPanel::kTopBand);
        }
    };

    // Dropped halfway up: it reaches down to the foot, so no rows of the page show below it, and
    // the scroller and zoom corner sit just above it.
    pullBy (-300.0f);
    EXPECT_EQ (keyboard.getY(), closed - 300);
    EXPECT_FALSE (main.isKeyboardClosed());
    EXPECT_EQ (keyboard.getBottom(), main.getHeight());
    scrollerAndCornerInView();

    // All the way up it stops below the scroller.
    pullBy (-1000.0f);
    EXPECT_EQ (keyboard.getY(), EditorPanel::kTopBand + EditorPanel::kScrollerHeight);
    scrollerAndCornerInView();

    // Pushed back down past its place, it is exactly where it started, and stays there through a
    // new layout.
    pullBy (2000.0f);
    EXPECT_EQ (keyboard.getY(), closed);
    EXPECT_TRUE (main.isKeyboardClosed());
    EXPECT_EQ (rig.page().getHeight(), closed);
    main.resized();
    EXPECT_EQ (keyboard.getY(), closed);

    // Dropped a few pixels short of its place, it closes too.
    pullBy (-200.0f);
    pullBy (196.0f);
    EXPECT_EQ (keyboard.getY(), closed);
    EXPECT_TRUE (main.isKeyboardClosed());
    scrollerAndCornerInView();
}

TEST (EditorWindow, TheScrollerThumbAndOneLitButtonFollowEveryPageButton)
{
    WindowRig rig;
    auto& page = rig.page();
    auto& scroller = page.getPageScroller();
    auto clickButton = [&] (int i) {
        page.getAppBar().getPageButton (i).getButton().triggerClick();
        GuiRig::pump (10);
    };

    // Forwards and backwards, so that no button is reached only from its neighbour.
    std::vector<int> order;
    for (int i = 0; i < AppBar::kNumPageButtons; ++i)
        order.push_back (i);
    for (int i = AppBar::kNumPageButtons; --i >= 0;)
        order.push_back (i);
    for (const int i : order)
    {
        SCOPED_TRACE (AppBar::kPageButtons[i].text);
        clickButton (i);
        EXPECT_EQ (scroller.getPosition(), i);
        EXPECT_EQ (rig.litPageButtons(), std::vector<int> { i }); // "LPF" alone, "VCA" alone
        EXPECT_EQ (page.getCurrentPage(), AppBar::kPageButtons[i].id);
    }

    // A drag of the thumb to the right end shows "ARP"; a page button then takes the thumb along.
    Mouse mouse (scroller);
    mouse.press ((float) scroller.thumbStart() + 5.0f, 7.0f);
    mouse.drag ((float) scroller.getWidth() - 20.0f, 7.0f);
    mouse.release ((float) scroller.getWidth() - 20.0f, 7.0f);
    EXPECT_EQ (scroller.getPosition(), AppBar::kNumPageButtons - 1);
    EXPECT_EQ (rig.litPageButtons(), std::vector<int> { AppBar::kNumPageButtons - 1 });
    clickButton (0);
    EXPECT_EQ (scroller.getPosition(), 0);
    EXPECT_EQ (scroller.thumbStart(), HorScrollClass::kArrowWidth);

    // The scroller at "VCA" lights "VCA", not "LPF" that shows the same column.
    scroller.setPosition (4);
    EXPECT_EQ (rig.litPageButtons(), std::vector<int> { 4 });

    // The keys' page commands move the thumb too ("9": "ARP").
    rig.main().stateEvent (0x210002DF);
    EXPECT_EQ (scroller.getPosition(), AppBar::kNumPageButtons - 1);
    EXPECT_EQ (rig.litPageButtons(), std::vector<int> { AppBar::kNumPageButtons - 1 });
}

TEST (EditorWindow, PageButtonsDoNotLightInTheBankView)
{
    WindowRig rig;
    auto& page = rig.page();
    rig.main().performCommand (99); // "BANKS"
    ASSERT_TRUE (rig.main().isBankViewOn());
    EXPECT_TRUE (rig.litPageButtons().empty());
    page.getAppBar().getPageButton (3).getButton().triggerClick();
    GuiRig::pump (10);
    EXPECT_TRUE (rig.litPageButtons().empty());

    // Back on the editor page, the page chosen meanwhile shows with its button.
    rig.main().performCommand (99);
    EXPECT_EQ (rig.litPageButtons(), std::vector<int> { 3 });
    EXPECT_EQ (page.getCurrentPage(), 4);
}
