/*
 * Builds the top bar from the two button tables, the channel label and a hidden window button,
 * then fits the page row to the bar's width on each resize. Button ids come from the tables, so
 * callers find a function button by its command id. A background drag stores kDragCode and the
 * screen position before a synchronous broadcast, so listeners read this drag's values in their
 * callback.
 */
#include "ui/editor/AppBar.h"

namespace
{
constexpr int kPageButtonWidth = 59, kPageButtonHeight = 16, kPageButtonY = 32;
constexpr int kFunctionButtonWidth = 46, kFunctionButtonHeight = 16, kFunctionButtonY = 3;
constexpr float kButtonFont = 11.0f;
// Seven function buttons of width 46 end at x 322; the extra 8 leaves a gap before the label.
constexpr int kChannelX = 322 + 8, kChannelY = 4, kChannelWidth = 56, kChannelHeight = 15;
} // namespace

AppBar::AppBar()
{
    for (int i = 0; i < kNumPageButtons; ++i)
    {
        auto* b = pageButtons.add (new StsBut (kPageButtons[i].text, kPageButtons[i].id, StsBut::kPageStyle));
        b->setFontHeight (kButtonFont);
        b->setup (kPageButtonWidth * i, kPageButtonY, kPageButtonWidth, kPageButtonHeight);
        addAndMakeVisible (b);
    }
    for (int i = 0; i < kNumFunctionButtons; ++i)
    {
        auto* b =
            functionButtons.add (new StsBut (kFunctionButtons[i].text, kFunctionButtons[i].id, StsBut::kFunctionStyle));
        b->setFontHeight (kButtonFont);
        b->setup (kFunctionButtonWidth * i, kFunctionButtonY, kFunctionButtonWidth, kFunctionButtonHeight);
        addAndMakeVisible (b);
    }

    channelLabel.setup ("Chan: 1", "Arial", 12.0f);
    channelLabel.setFrame (2, juce::Colours::black, juce::Colour (0xFF9F9F9F));
    channelLabel.setBounds (kChannelX, kChannelY, kChannelWidth, kChannelHeight);
    addAndMakeVisible (channelLabel);

    addChildComponent (windowButton); // starts hidden
    setSize (kWidth, kHeight);
}

StsBut* AppBar::findFunctionButton (int id) const
{
    // Returns the first button with the id, or nullptr when no function button has it.
    for (auto* b : functionButtons)
        if (b->getId() == id)
            return b;
    return nullptr;
}

void AppBar::setChannel (int channel) { channelLabel.setText ("Chan: " + juce::String (channel)); }

void AppBar::resized()
{
    // In a window narrower than the row of page buttons they share what there is, so "ARP" stays
    // in reach; their captions narrow with them.
    const int pageButtonWidth = juce::jlimit (1, kPageButtonWidth, getWidth() / kNumPageButtons);
    // Example: a 354-wide bar gives 354 / 12 = 29 per button; the upper limit keeps a wide bar's
    // buttons at 59.
    for (int i = 0; i < kNumPageButtons; ++i)
        pageButtons[i]->setup (pageButtonWidth * i, kPageButtonY, pageButtonWidth, kPageButtonHeight);
    windowButton.setBounds (getWidth() - 60, 4, 54, 22);
}

void AppBar::mouseDrag (const juce::MouseEvent& e)
{
    code = kDragCode;
    dragPosition = e.getScreenPosition();
    sendSynchronousChangeMessage();
}
