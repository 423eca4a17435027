/*
 * A small rename box: a one-line text field above Cancel and OK buttons, with its top-left corner
 * at the given x and y and a fixed size. Return and Escape press those two buttons.
 */
#include "ui/main/RenameCnt.h"
#include "ui/look/OstrelLookAndFeel.h"

RenameCnt::RenameCnt (int x, int y, const juce::String& text)
{
    editor.setMultiLine (false);
    editor.setFont (OstrelLookAndFeel::fieldFont (14.0f));
    editor.setJustification (juce::Justification::centredLeft);
    editor.setIndents (4, 0);
    editor.setText (text, false);
    // The field takes the full width and is 24 pixels high. The buttons start at y 26, just under
    // it, one at the left edge and one at x 130.
    editor.setBounds (0, 0, kWidth, 24);
    // Through the buttons' own (asynchronous) click, so the owner may delete the box when it answers.
    editor.onReturnKey = [this] { ok.getButton().triggerClick(); };
    editor.onEscapeKey = [this] { cancel.getButton().triggerClick(); };
    addAndMakeVisible (editor);

    cancel.setup (0, 26, 50, 18);
    ok.setup (130, 26, 50, 18);
    addAndMakeVisible (cancel);
    addAndMakeVisible (ok);

    setBounds (x, y, kWidth, kHeight);
}

void RenameCnt::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xFF221414)); }
