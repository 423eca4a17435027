/*
 * Draws a scrolling list of fixed-height rows, one boxed row per entry, with the rows and their
 * texts supplied by the subclass through getNumRows, getSelectedRow and getRowTexts.
 * firstVisibleRow is the only scroll state: paint, the thumb position and the row hit-tests all
 * work from it. Presses left of kPressLimitX land on rows and go to rowPressed. Presses to the
 * right step through the scroll track, repeated by the timer, or grab the thumb for dragging. The
 * wheel, and dragging out of the list after a row press, scroll one row at a time.
 */
#include "ui/library/ProgramListView.h"

#include "ui/look/Skins.h"

ProgramListView::ProgramListView() : thumb (Skins::get ("lib_list_thumb"))
{
    // Every row's box is the same shape: build it and its outline once, and only move them in paint.
    const juce::Rectangle<float> box (0.0f, (float) kBoxY, (float) kBoxWidth, (float) kBoxHeight);
    boxPath.addRoundedRectangle (box, 4.0f);
    juce::Path edge;
    edge.addRoundedRectangle (box.reduced (1.0f), 4.0f);
    juce::PathStrokeType (2.0f).createStrokedPath (boxOutline, edge);
}

ProgramListView::~ProgramListView() { stopTimer(); }

void ProgramListView::setFirstVisibleRow (int row)
{
    // Kept within 0 .. getLastFirstRow(); the list repaints only when the value actually changes.
    const int clamped = juce::jlimit (0, getLastFirstRow(), row);
    if (clamped != firstVisibleRow)
    {
        firstVisibleRow = clamped;
        repaint();
    }
}

juce::Rectangle<int> ProgramListView::getThumbBounds() const noexcept
{
    const int travel = juce::jmax (0, getHeight() - kThumbHeight);
    const int span = getLastFirstRow();
    // The thumb's top is proportional to the scroll position: with a travel of 260 px, a span of
    // 84 and row 42 first, the top is 130. A span of 0 puts the thumb at 0, so there is no
    // division by zero.
    const int top = span > 0 ? (int) ((int64_t) travel * firstVisibleRow / span) : 0;
    return { kTrackX, top, kThumbWidth, kThumbHeight };
}

void ProgramListView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackground));

    const int rows = getNumRows(), selected = getSelectedRow();
    // Drawing stops at the last row, even if the view has room for more.
    const int last = juce::jmin (rows, firstVisibleRow + getVisibleRows());
    for (int row = firstVisibleRow; row < last; ++row)
    {
        const bool lit = row == selected;
        const int y = (row - firstVisibleRow) * kRowHeight;
        const auto at = juce::AffineTransform::translation (0.0f, (float) y);
        g.setColour (juce::Colour (lit ? kSelectedFill : kFill));
        g.fillPath (boxPath, at);
        g.setColour (juce::Colours::black);
        g.fillPath (boxOutline, at);

        // The texts go into member strings that every row reuses.
        getRowTexts (row, nameText, categoryText);

        g.setFont (lit ? numberFontBold : numberFont);
        g.setColour (juce::Colour (lit ? 0xffeeeeee : 0xffaaaaaa));
        // The row number is one-based, drawn on the baseline at y + 18.
        g.drawSingleLineText (juce::String (row + 1), 7, y + 18);

        const auto& categoryFontNow = lit ? categoryFontBold : categoryFont;
        g.setFont (categoryFontNow);
        g.setColour (juce::Colour (lit ? 0xffffffff : 0xffbbbbbb));
        g.drawText (categoryText, 0, y + 6, kCategoryRight, 20, juce::Justification::bottomRight, false);

        // A name of 20 wide letters is longer than the room left of its category: it is narrowed to
        // fit rather than cut or run into the category.
        const auto categoryLeft = kCategoryRight - categoryFontNow.getStringWidth (categoryText);
        g.setFont (lit ? nameFontBold : nameFont);
        g.setColour (juce::Colour (lit ? 0xffffffff : 0xffcccccc));
        g.drawFittedText (nameText.trimEnd(), kNameX, y + 6, juce::jmax (0, categoryLeft - kNameGap - kNameX), 20,
                          juce::Justification::bottomLeft, 1, kNameMinimumScale);
    }

    // The track and the thumb are drawn only when the list scrolls.
    if (! hasScrollBar())
        return;
    const auto track = getTrackBounds().toFloat();
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5a4b4f57));
    g.drawRoundedRectangle (track, 3.0f, 1.0f);
    const auto thumbArea = getThumbBounds();
    // The skin image is stretched to the thumb's size; without one, a plain rounded bar is drawn.
    if (thumb.isValid())
        g.drawImage (thumb, thumbArea.getX(), thumbArea.getY(), kThumbWidth, kThumbHeight, 0, 0, thumb.getWidth(),
                     thumb.getHeight());
    else
    {
        g.setColour (juce::Colour (0xff8a8d9e));
        g.fillRoundedRectangle (thumbArea.toFloat().reduced (2.0f), 3.0f);
    }
}

void ProgramListView::mouseDown (const juce::MouseEvent& e)
{
    // Each press starts with no row press and no thumb drag.
    pressedInRows = draggingThumb = false;
    const auto pos = e.getPosition();

    if (pos.x > kPressLimitX)
    {
        if (! hasScrollBar())
            return;
        const auto thumbArea = getThumbBounds();
        if (pos.y >= thumbArea.getY() && pos.y < thumbArea.getBottom())
        {
            draggingThumb = true;
            thumbGrabOffset = pos.y - thumbArea.getY();
            return;
        }
        // A press above the thumb scrolls up one row, below it down one; the timer repeats the
        // step while the button stays down.
        autoScroll = pos.y < thumbArea.getY() ? -1 : 1;
        scrollBy (autoScroll);
        startTimer (kRepeatMilliseconds);
        return;
    }

    // Below the last row there is no row: a press there (or the first press of a double click) must
    // not play the last one.
    const int row = firstVisibleRow + juce::jmax (0, pos.y) / kRowHeight;
    // A negative y counts as the first visible row, and presses at or left of x 0 are ignored.
    if (pos.x <= 0 || row >= getNumRows())
        return;
    pressedInRows = true;
    rowPressed (row, e);
}

void ProgramListView::mouseDrag (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    if (draggingThumb)
    {
        // The inverse of getThumbBounds: with travel 260 and span 84, a thumb top of 130 gives row
        // 42. A travel of at least 1 keeps the division safe.
        const int travel = juce::jmax (1, getHeight() - kThumbHeight);
        const int top = juce::jlimit (0, travel, pos.y - thumbGrabOffset);
        setFirstVisibleRow (juce::roundToInt ((double) top * getLastFirstRow() / travel));
        return;
    }
    if (! pressedInRows)
        return;
    // Once a row press is dragged out of the list, each drag event scrolls one row.
    if (pos.y > getHeight())
        scrollBy (1);
    else if (pos.y < 0)
        scrollBy (-1);
}

void ProgramListView::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
    autoScroll = 0;
    draggingThumb = pressedInRows = false;
}

void ProgramListView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One row per wheel event whatever its size: pulling the wheel down (negative deltaY) moves to
    // later rows.
    if (wheel.deltaY < 0.0f)
        scrollBy (1);
    else if (wheel.deltaY > 0.0f)
        scrollBy (-1);
}

bool ProgramListView::isOnRow (juce::Point<int> pos) const
{
    // The same area mouseDown treats as rows, but also limited to the rows that fit in the view.
    if (pos.x <= 0 || pos.x > kPressLimitX || pos.y < 0 || pos.y >= getVisibleRows() * kRowHeight)
        return false;
    return firstVisibleRow + pos.y / kRowHeight < getNumRows();
}

void ProgramListView::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Two quick steps on the scroll track, or a double click below the last row, mean nothing.
    if (isOnRow (e.getPosition()))
        listDoubleClicked();
}

void ProgramListView::timerCallback()
{
    // The repeat also stops when no button is down any more, e.g. after a release that never
    // reached mouseUp.
    if (autoScroll == 0 || ! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
    {
        stopTimer();
        autoScroll = 0;
        return;
    }
    scrollBy (autoScroll);
}
