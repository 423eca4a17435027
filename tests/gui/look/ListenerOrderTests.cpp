#include "tests/gui/GuiRig.h"
#include "ui/controls/StsGrid.h"
#include "ui/library/LibBut.h"
#include "ui/library/StBut.h"
#include "ui/look/WinMovCan.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Logs its name whenever one of the widgets below tells it anything, then does what the test asks
// (remove another listener, delete the widget).
struct Told : GridListener, LibButListener, StButListener, winToolListener
{
    Told (std::vector<juce::String>& l, juce::String n, std::function<void()> then = {})
        : log (l), name (std::move (n)), andThen (std::move (then))
    {}
    void heard()
    {
        log.push_back (name);
        if (andThen)
            andThen();
    }
    void gridChanged (StsGrid*) override { heard(); }
    void libButClicked (LibBut*, int) override { heard(); }
    void libButEntered (LibBut*, int) override {}
    void libButLeft (LibBut*, int) override {}
    void stButEvent (StBut*, int, int) override { heard(); }
    void winToolClicked (WinMovCan*, int) override { heard(); }

    std::vector<juce::String>& log;
    juce::String name;
    std::function<void()> andThen;
};

// A widget with its own listener list, and the user's gesture that makes it tell the list.
struct Widget
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (MidiCntrState&)> make;
    std::function<void (juce::Component&, Told&)> listen, stopListening;
    std::function<void (juce::Component&)> press;
};

template <typename W, typename Make, typename Press>
Widget widget (const char* name, Make make, Press press)
{
    return { name, [make] (MidiCntrState& s) -> std::unique_ptr<juce::Component> { return make (s); },
             [] (juce::Component& c, Told& t) { static_cast<W&> (c).addListener (&t); },
             [] (juce::Component& c, Told& t) { static_cast<W&> (c).removeListener (&t); },
             [press] (juce::Component& c) { press (static_cast<W&> (c)); } };
}

const std::vector<Widget>& widgets()
{
    static const std::vector<Widget> all {
        widget<StsGrid> (
            "program list",
            [] (MidiCntrState& s) {
                auto grid = std::make_unique<StsGrid> (s);
                grid->setSize (350, 5 * 46);
                grid->showBank (0);
                return grid;
            },
            [] (StsGrid& g) { Mouse (g).press (10.0f, 10.0f); }),
        widget<LibBut> (
            "library button", [] (MidiCntrState&) { return std::make_unique<LibBut> ("DONE", 1); },
            [] (LibBut& b) { Mouse (b).press (5.0f, 5.0f); }),
        widget<StBut> (
            "category button", [] (MidiCntrState&) { return std::make_unique<StBut> ("KEYS", 1); },
            [] (StBut& b) { Mouse (b).press (5.0f, 5.0f); }),
        widget<WinMovCan> (
            "close control", [] (MidiCntrState&) { return std::make_unique<WinMovCan> (WinMovCan::kCloseOnly); },
            [] (WinMovCan& w) { Mouse (w).click (5.0f, 5.0f); }),
    };
    return all;
}

// The panels' owners register in a known order and count on the last one hearing first; a listener
// registered twice hears once, and one removed while the list is being told is not told.
TEST (ListenerOrder, LastRegisteredIsToldFirst)
{
    GuiRig rig { false };
    for (const auto& w : widgets())
    {
        SCOPED_TRACE (w.name);
        auto component = w.make (rig.controller());
        std::vector<juce::String> log;
        Told a (log, "a"), b (log, "b");
        w.listen (*component, a);
        w.listen (*component, b);
        w.listen (*component, a);

        w.press (*component);
        EXPECT_EQ (log, (std::vector<juce::String> { "b", "a" }));

        log.clear();
        Told c (log, "c", [&] { w.stopListening (*component, b); });
        w.listen (*component, c);
        w.press (*component);
        EXPECT_EQ (log, (std::vector<juce::String> { "c", "a" }));
    }
}

// A listener may delete the widget (a window closing itself): nobody is told after that.
TEST (ListenerOrder, AListenerThatDeletesTheWidgetEndsTheCalls)
{
    GuiRig rig { false };
    for (const auto& w : widgets())
    {
        SCOPED_TRACE (w.name);
        auto component = w.make (rig.controller());
        std::vector<juce::String> log;
        Told late (log, "late"), closer (log, "closer", [&] { component.reset(); });
        w.listen (*component, late);
        w.listen (*component, closer);

        w.press (*component);

        EXPECT_EQ (component, nullptr);
        EXPECT_EQ (log, (std::vector<juce::String> { "closer" }));
    }
}
} // namespace
