/*
 * Paints the zoom corner and turns presses on its grip into a three-stage resize. mouseDown saves
 * the press point and the panel size, each drag and the release compute a proposal through
 * propose(), and every stage sets code before broadcasting synchronously. resizing gates drag and
 * release, so a press left of kGripStart sends nothing; a double click clears it and asks for a
 * zoom reset.
 */
#include "ui/editor/CorButton.h"

#include "ui/look/Skins.h"

CorButton::CorButton() : image (Skins::get ("zoom_corner")) { setSize (kWidth, kHeight); }

void CorButton::setZoomPercent (int percent)
{
    // Repaints only when the percentage actually changes.
    if (percent != zoomPercent)
    {
        zoomPercent = percent;
        zoomText = juce::String (percent) + "%";
        repaint();
    }
}

void CorButton::setPanelSize (int width, int height)
{
    panelWidth = width;
    panelHeight = height;
}

void CorButton::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage (image, juce::Rectangle<float> (0.0f, 0.0f, 50.0f, 14.0f), juce::RectanglePlacement::stretchToFit);
    else
    {
        g.setColour (juce::Colour (0xFF2B2B2B));
        g.fillRect (0, 0, 50, 14);
        g.setColour (juce::Colour (0xFF808080));
        for (int i = 0; i < 3; ++i) // grip marks
            g.drawLine (static_cast<float> (41 + 3 * i), 12.0f, 48.0f, static_cast<float> (5 + 3 * i), 1.0f);
    }

    g.setColour (juce::Colour (0xFFDDDDDD));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    // The text keeps to the left 38 units, clear of the grip.
    g.drawText (zoomText, juce::Rectangle<int> (0, 0, 38, 14), juce::Justification::centred, false);
}

void CorButton::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.x > 38 ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void CorButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.x < kGripStart)
        return;
    resizing = true;
    pressPoint = e.getPosition();
    proposedWidth = panelWidth;
    proposedHeight = panelHeight;
    code = kResizeStarted;
    sendSynchronousChangeMessage();
}

void CorButton::propose (juce::Point<int> mouse)
{
    // Height follows downward travel and width follows leftward travel: with a 1200 x 710 panel, a
    // press at (45, 5) dragged to (35, 25) proposes 1210 x 730.
    proposedHeight = panelHeight + (mouse.y - pressPoint.y);
    proposedWidth = panelWidth - (mouse.x - pressPoint.x);
}

void CorButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! resizing)
        return;
    propose (e.getPosition());
    code = kResizing;
    sendSynchronousChangeMessage();
}

void CorButton::mouseDoubleClick (const juce::MouseEvent&)
{
    resizing = false;
    code = kResetZoom;
    sendSynchronousChangeMessage();
}

void CorButton::mouseUp (const juce::MouseEvent& e)
{
    if (! resizing)
        return;
    resizing = false;
    propose (e.getPosition());
    code = kResizeEnded;
    sendSynchronousChangeMessage();
}
