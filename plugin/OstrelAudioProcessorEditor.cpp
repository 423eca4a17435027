/*
 * Builds the editor shell around the main component and keeps the two the same size. Once shown,
 * it keeps asking the main component to take the keyboard until focus arrives, the editor is
 * hidden or the tries run out.
 */
#include "plugin/OstrelAudioProcessorEditor.h"
#include "plugin/OstrelAudioProcessor.h"
#include "plugin/XErrorGuard.h"

OstrelAudioProcessorEditor::OstrelAudioProcessorEditor (OstrelAudioProcessor& p)
    : AudioProcessorEditor (p), mainComp (p)
{
    // Before the host gives the editor a window, and before any menu or library window of ours.
    XErrorGuard::install();
    addAndMakeVisible (mainComp);
    mainComp.addChangeListener (this);
    addAndMakeVisible (resizeCorner);
    constrainer.setSizeLimits (kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);
    setConstrainer (&constrainer);
    setSize (mainComp.getWidth(), mainComp.getHeight());
}

OstrelAudioProcessorEditor::~OstrelAudioProcessorEditor() { mainComp.removeChangeListener (this); }

void OstrelAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void OstrelAudioProcessorEditor::resized()
{
    mainComp.setBounds (getLocalBounds());
    resizeCorner.setBounds (getWidth() - kCornerSize, getHeight() - kCornerSize, kCornerSize, kCornerSize);
}

void OstrelAudioProcessorEditor::askForKeyboard()
{
    if (! isShowing())
        return;
    // 2000 / 50 gives 40 tries, one every 50 ms, so the asking ends at most two seconds after the
    // editor was shown.
    focusTries = kFocusTriesMilliseconds / kFocusRetryMilliseconds;
    startTimer (kFocusRetryMilliseconds);
}

void OstrelAudioProcessorEditor::timerCallback()
{
    // Focus is checked first, so once it has arrived the counter is not decremented and the timer
    // just stops.
    if (hasKeyboardFocus (true) || --focusTries <= 0 || ! isShowing())
    {
        stopTimer();
        return;
    }
    mainComp.takeKeyboardFocus();
}

void OstrelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &mainComp)
        setSize (mainComp.getWidth(), mainComp.getHeight());
}
