/*
 * Paints a translucent dark cover across the owner's width, with a centred box holding the version
 * line and a picture. It broadcasts a synchronous change message on a press, or when the optional
 * one-shot timer fires.
 */
#include "ui/main/AboutPanel.h"

#include "ui/look/Skins.h"

namespace
{
// The picture's room in the box: below the version line, a margin above the box's foot. The picture
// (389 x 162) keeps its proportions in it.
constexpr int kPictureX = 34, kPictureY = 134, kPictureRoomWidth = 392, kPictureRoomHeight = 112;
constexpr float kPictureAspect = 389.0f / 162.0f;
} // namespace

AboutPanel::AboutPanel (const juce::String& version, int ownerWidth, int delayMilliseconds)
    : versionLine ("Version " + version),
      background (Skins::get ("about_background")),
      picture (Skins::get ("about_picture"))
{
    // The height is kBoxY + kBoxHeight, 410, which reaches exactly to the box's foot.
    setSize (ownerWidth, kBoxY + kBoxHeight);
    if (delayMilliseconds > 0)
        startTimer (delayMilliseconds);
}

AboutPanel::~AboutPanel() { stopTimer(); }

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xAA000000));

    const auto box = boxOrigin();
    const juce::Rectangle<int> boxArea (box.x, box.y, kBoxWidth, kBoxHeight);
    if (background.isValid())
        g.drawImage (background, boxArea.toFloat(), juce::RectanglePlacement::stretchToFit);
    else
    {
        g.setColour (juce::Colour (0xFF1A1C1E));
        g.fillRoundedRectangle (boxArea.toFloat(), 8.0f);
    }

    g.setColour (juce::Colour (0xFFDDDDDD));
    g.setFont (versionFont);
    g.drawText (versionLine, box.x + 36, box.y + 100, 200, 30, juce::Justification::centredLeft, false);

    if (picture.isValid())
        g.drawImage (picture, pictureArea(), juce::RectanglePlacement::stretchToFit);
}

juce::Rectangle<float> AboutPanel::pictureArea() const
{
    const auto box = boxOrigin();
    const juce::Rectangle<float> room ((float) (box.x + kPictureX), (float) (box.y + kPictureY),
                                       (float) kPictureRoomWidth, (float) kPictureRoomHeight);
    // Fits the 389:162 proportion into the 392 x 112 room. 392 / 2.40 is about 163, more than 112,
    // so the height stays 112 and the width becomes about 269, centred in the room.
    const float height = juce::jmin (room.getHeight(), room.getWidth() / kPictureAspect);
    return room.withSizeKeepingCentre (height * kPictureAspect, height);
}

// Sent synchronously, so the owner may delete the panel inside this call; nothing follows it.
void AboutPanel::mouseDown (const juce::MouseEvent&) { sendSynchronousChangeMessage(); }

void AboutPanel::timerCallback()
{
    // Stopped first, so the timer fires once and isAutoClosing reads false from here on.
    stopTimer();
    // Last: the owner deletes the panel in answer.
    sendSynchronousChangeMessage();
}
