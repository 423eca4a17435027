/*
 * Builds a list of Row records from the controller state and paints the part of it that is in
 * view, with a scroll bar down the right edge. buildRows fills the list with either one bank's
 * slots or the user-bank programs of one category. Paint and hit-testing then work from
 * firstVisibleRow and rowHeight. The selection is kept both as a row index and as a bank/slot
 * pair, so refresh can find the same program again after the list is rebuilt. Mouse presses set
 * the selection and then tell listeners through an action code that they read back from the grid.
 */
#include "ui/controls/StsGrid.h"

#include "midi/MidiCntrState.h"
#include "model/ParDes.h"
#include "ui/look/HoverTexts.h"
#include "ui/look/Skins.h"

namespace
{
const juce::Colour kSelectedFill { 0x22038FBE };
const juce::Colour kSelectedText { juce::Colours::white };
const juce::Colour kSelectedCategory { 0xFF76D8F8 };
const juce::Colour kText { 0xFFD6D6D6 };
const juce::Colour kCategory { 0xFF35C5F4 };
const juce::Colour kABText { 0xFFFFC2A6 };
const juce::Colour kArpText { 0xFFFF5E5E };
const juce::Colour kTrack { 0xFF1F2224 };
const juce::Colour kTrackOutline { 0x55808040 };
// The A/B text spans x 170..216, 46 pixels wide, and the arpeggiator mark starts at 216.
// getABTextBounds, rowLines and tooltipAt all use these same boxes.
constexpr int kABTextX = 170, kArpTextX = 216;
constexpr int kTextInset = 4;
constexpr float kColumnGap = 6.0f;
} // namespace

// setFontHeight runs first because it builds the three fonts from the default fontHeight. The
// default size is five rows of the default 46-pixel height (230), and the first rows list bank 0
// in mode kListBank.
StsGrid::StsGrid (MidiCntrState& controllerState)
    : state (controllerState), thumbImage (Skins::get ("grid_thumb")), backgroundImage (Skins::get ("grid_background"))
{
    setFontHeight (fontHeight);
    setSize (350, 5 * rowHeight);
    buildRows();
}

StsGrid::~StsGrid() = default;

void StsGrid::addListener (GridListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void StsGrid::removeListener (GridListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

void StsGrid::tellListeners (int code)
{
    // The code is stored before anyone is told, because listeners find out what happened through
    // getActionCode rather than through the call itself.
    actionCode = code;
    // A listener may delete the grid: nobody is told after that.
    listeners.callChecked (juce::Component::BailOutChecker (this), [this] (GridListener& l) { l.gridChanged (this); });
}

// ---- Rows ----------------------------------------------------------------------------------------

void StsGrid::setBank (int newBank) { bank = juce::jlimit (0, MidiCntrState::kBanks - 1, newBank); }

void StsGrid::showBank (int newBank)
{
    setBank (newBank);
    // The current filter category is kept and passed through, but the kListBank mode makes it
    // irrelevant to the rows. setRows also clears the selection and scrolls to the top.
    setRows (kListBank, filterCategory);
}

StsGrid::Row StsGrid::readRow (int rowBank, int slot) const
{
    // The program's category comes from the byte at kCategoryOffset of the slot's record and is
    // turned into text by ParDes::categoryText.
    return state.withBank (rowBank, [&] (Bank_Program& b) {
        Row row;
        row.bank = rowBank;
        row.slot = slot;
        row.location = Bank_Program::locationText (rowBank, slot);
        row.name = b.slotName (slot);
        row.category = ParDes::categoryText (b.getSlot (slot)[ProgramDump::kCategoryOffset]);
        row.abText = b.slotABText (slot);
        row.arpText = b.slotArpMark (slot);
        return row;
    });
}

void StsGrid::buildRows()
{
    // Each call starts from an empty list, so callers must re-resolve the selection afterwards;
    // setRows and refresh both do this.
    rows.clear();
    if (mode == kListBank)
    {
        rows.reserve (Bank_Program::kSlots);
        for (int slot = 0; slot < Bank_Program::kSlots; ++slot)
            rows.push_back (readRow (bank, slot));
        return;
    }

    // Matching slots are collected from the raw record bytes inside one withBank call, and each
    // match is then read by readRow. Rows come out in bank order, then slot order. For example,
    // matches at bank 0 slot 5 and bank 1 slot 2 give the rows (0,5), (1,2).
    for (int userBank = 0; userBank < kUserBanks; ++userBank)
    {
        const auto matching = state.withBank (userBank, [this] (Bank_Program& b) {
            std::vector<int> slots;
            const auto* bytes = b.slotBytes();
            for (int slot = 0; slot < Bank_Program::kSlots; ++slot)
                if (bytes[slot * ProgramDump::kRecordBytes + ProgramDump::kCategoryOffset] == filterCategory)
                    slots.push_back (slot);
            return slots;
        });
        for (const int slot : matching)
            rows.push_back (readRow (userBank, slot));
    }
}

void StsGrid::setRows (int newMode, int category)
{
    // Any mode value other than kListCategory becomes kListBank.
    mode = newMode == kListCategory ? kListCategory : kListBank;
    filterCategory = category;
    buildRows();
    selectedRow = selectedSlot = selectedBank = -1;
    // This is set directly rather than through setFirstVisibleRow, because row 0 is always within
    // range.
    firstVisibleRow = 0;
    repaint();
}

void StsGrid::refresh()
{
    // The program is remembered as a bank/slot pair, not as a row index. Filtering again can shift
    // the rows, so the old index may now name a different program.
    const int keepBank = selectedBank, keepSlot = selectedSlot;
    buildRows();
    selectedRow = -1;
    for (int r = 0; r < getRowCount(); ++r)
        if (rows[static_cast<size_t> (r)].bank == keepBank && rows[static_cast<size_t> (r)].slot == keepSlot)
            selectedRow = r;
    if (selectedRow < 0)
        selectedSlot = selectedBank = -1;
    // The row count may have shrunk, so the scroll position is clamped again. The list is not
    // scrolled to bring the kept selection into view.
    setFirstVisibleRow (firstVisibleRow);
    repaint();
}

void StsGrid::changeListenerCallback (juce::ChangeBroadcaster*) { refresh(); }

const StsGrid::Row* StsGrid::getRow (int row) const noexcept
{
    // Out-of-range rows give nullptr, and getRowSlot and getRowBank turn that into -1.
    return row >= 0 && row < getRowCount() ? &rows[static_cast<size_t> (row)] : nullptr;
}

int StsGrid::getRowSlot (int row) const noexcept
{
    const auto* r = getRow (row);
    return r != nullptr ? r->slot : -1;
}

int StsGrid::getRowBank (int row) const noexcept
{
    const auto* r = getRow (row);
    return r != nullptr ? r->bank : -1;
}

// ---- Selection and scrolling -----------------------------------------------------------------------

void StsGrid::setSelectedRow (int row)
{
    if (getRowCount() == 0 || row < 0)
    {
        selectedRow = selectedSlot = selectedBank = -1;
        repaint();
        return;
    }
    // A row past the end selects the last one, so row 150 of 99 rows selects row 98.
    selectedRow = juce::jmin (row, getRowCount() - 1);
    selectedSlot = rows[static_cast<size_t> (selectedRow)].slot;
    selectedBank = rows[static_cast<size_t> (selectedRow)].bank;

    const int visible = getVisibleRows();
    // This scrolls just enough to show the row. With 5 visible rows, the first at 0 and row 12
    // selected, the first visible row becomes 12 - 5 + 1 = 8, showing rows 8..12.
    if (selectedRow < firstVisibleRow)
        setFirstVisibleRow (selectedRow);
    else if (selectedRow >= firstVisibleRow + visible)
        setFirstVisibleRow (selectedRow - visible + 1);
    repaint();
}

void StsGrid::selectSlot (int slotBank, int slot)
{
    // If the program is not listed, nothing changes, and the existing selection is left as it was.
    for (int r = 0; r < getRowCount(); ++r)
        if (rows[static_cast<size_t> (r)].bank == slotBank && rows[static_cast<size_t> (r)].slot == slot)
        {
            setSelectedRow (r);
            return;
        }
}

// Only whole rows are counted, and there is at least one. A height of 230 gives 5, while 200 gives
// 4.
int StsGrid::getVisibleRows() const noexcept { return juce::jmax (1, getHeight() / juce::jmax (1, rowHeight)); }

juce::Rectangle<int> StsGrid::getRowBounds (int row) const noexcept
{
    if (row < firstVisibleRow || row >= firstVisibleRow + getVisibleRows() || row >= getRowCount())
        return {};
    // The y is measured from the top of the component, relative to the first visible row.
    return { 0, (row - firstVisibleRow) * rowHeight, rowAreaWidth(), rowHeight };
}

juce::Rectangle<int> StsGrid::getCategoryBounds (int row) const noexcept
{
    // With the default widths, the category column starts at 50 + 140 = 190.
    const int start = columnWidths[0] + columnWidths[1];
    return getRowBounds (row).withX (start).withWidth (columnWidths[2]);
}

juce::Rectangle<int> StsGrid::getABTextBounds (int row) const noexcept
{
    const auto bounds = getRowBounds (row);
    if (bounds.isEmpty())
        return {};
    // With the default sizes, lineHeight is round(14) + 6 = 20 and statusY is max(20, 46/2) = 23.
    // The A/B line therefore sits in the lower half of the row.
    const int lineHeight = juce::roundToInt (fontHeight) + 6;
    const int statusY = juce::jmax (lineHeight, rowHeight / 2);
    return { kABTextX, bounds.getY() + statusY, kArpTextX - kABTextX, lineHeight };
}

juce::String StsGrid::tooltipAt (juce::Point<int> point) const
{
    if (rowHeight <= 0 || point.y < 0)
        return {};
    // The row is worked out from y alone. The A/B box test that follows then checks the x as well.
    const int row = firstVisibleRow + point.y / rowHeight;
    const auto* r = getRow (row);
    if (r == nullptr || ! getABTextBounds (row).contains (point))
        return {};
    return HoverTexts::forABMode (r->abText);
}

// With 99 rows and 5 visible, the last row can be reached with row 94 first.
int StsGrid::maxFirstRow() const noexcept { return juce::jmax (0, getRowCount() - getVisibleRows()); }

void StsGrid::setFirstVisibleRow (int row)
{
    const int clamped = juce::jlimit (0, maxFirstRow(), row);
    // The component is repainted only when the clamped row actually differs.
    if (clamped != firstVisibleRow)
    {
        firstVisibleRow = clamped;
        repaint();
    }
}

// A new height changes how many rows are visible, so the scroll position is clamped again.
void StsGrid::resized() { setFirstVisibleRow (firstVisibleRow); }

// ---- Look ------------------------------------------------------------------------------------------

void StsGrid::setColumnWidths (int first, int second, int third, int fourth)
{
    columnWidths = { first, second, third, fourth };
    repaint();
}

void StsGrid::setRowHeight (int height)
{
    // Keeping rowHeight at least 1 keeps the divisions in getVisibleRows, tooltipAt, mouseDown and
    // paint's row stepping valid.
    rowHeight = juce::jmax (1, height);
    setFirstVisibleRow (firstVisibleRow);
    repaint();
}

void StsGrid::setFontHeight (float height)
{
    fontHeight = height;
    plainFont = juce::Font ("Arial", fontHeight, juce::Font::plain);
    boldFont = juce::Font ("Arial", fontHeight, juce::Font::bold);
    // The status line is two points smaller than the list font, but never below 8: a height of 14
    // gives 12, and 9 gives 8.
    statusFont = juce::Font ("Arial", juce::jmax (8.0f, fontHeight - 2.0f), juce::Font::plain);
    repaint();
}

void StsGrid::setScrollBarWidth (int width)
{
    // At 0, paint draws no bar, and rowAreaWidth covers the whole width, so no press inside the
    // component starts a thumb drag.
    scrollBarWidth = juce::jmax (0, width);
    repaint();
}

juce::Rectangle<int> StsGrid::thumbBounds() const noexcept
{
    const int travel = juce::jmax (0, getHeight() - thumbHeight);
    const int maxFirst = maxFirstRow();
    // Example: height 230 and thumb 31 give 199 pixels of travel. First row 47 of a maximum of 94
    // then gives y = 199 * 47 / 94 = 99 with integer division.
    const int y = maxFirst > 0 ? travel * firstVisibleRow / maxFirst : 0;
    const int width = juce::jmin (14, scrollBarWidth);
    // The thumb is at most 14 pixels wide and is centred in the bar. An 18-pixel bar puts it 2
    // pixels in.
    return { getWidth() - scrollBarWidth + (scrollBarWidth - width) / 2, y, width, thumbHeight };
}

std::vector<FittedText::Line> StsGrid::rowLines (int r) const
{
    const auto* row = getRow (r);
    const int i = r - firstVisibleRow;
    // i may equal getVisibleRows, which is the partly visible extra row that paint also draws.
    if (row == nullptr || i < 0 || i > getVisibleRows())
        return {};
    const float y = (float) (i * rowHeight);
    const float nameX = (float) columnWidths[0];
    const float categoryX = (float) (columnWidths[0] + columnWidths[1]);
    const float lineHeight = (float) (juce::roundToInt (fontHeight) + 6);
    const float statusY = y + (float) juce::jmax ((int) lineHeight, rowHeight / 2);
    // The selected row is drawn bold in all three upper columns.
    const auto& font = r == selectedRow ? boldFont : plainFont;
    const auto left = juce::Justification::centredLeft;

    // "U1 P 99" and the name are two columns: the location keeps a gap before the name, in a smaller
    // font where the column is too narrow for it at the list's own ("U1 P 10Warm Res Bass").
    // Names have up to 20 letters: a long one is narrowed to its column rather than cut short.
    return {
        FittedText::shrunkToFit (
            { row->location,
              font,
              { (float) kTextInset, y, juce::jmax (0.0f, nameX - kTextInset - kColumnGap), lineHeight },
              left }),
        FittedText::shrunkToFit (
            { row->name, font, { nameX, y, (float) columnWidths[1] - kColumnGap, lineHeight }, left }),
        { row->category, font, { categoryX, y, (float) columnWidths[2], lineHeight }, left },
        { row->abText, statusFont, { (float) kABTextX, statusY, (float) (kArpTextX - kABTextX), lineHeight }, left },
        { row->arpText, statusFont, { (float) kArpTextX, statusY, 40.0f, lineHeight }, left }
    };
}

void StsGrid::paint (juce::Graphics& g)
{
    const int width = rowAreaWidth();
    const int visible = getVisibleRows();

    g.fillAll (juce::Colour (0xFF141414));

    // One extra row so that a partly visible last row is drawn too.
    for (int i = 0; i <= visible; ++i)
    {
        const int r = firstVisibleRow + i;
        const int y = i * rowHeight;
        if (y >= getHeight())
            break;

        if (backgroundImage.isValid())
            g.drawImage (backgroundImage, 0, y, width, rowHeight, 0, 0, backgroundImage.getWidth(),
                         backgroundImage.getHeight());
        else
        {
            g.setColour (juce::Colour (0xFF2A2C2E));
            g.drawHorizontalLine (y + rowHeight - 1, 0.0f, static_cast<float> (width));
        }

        const auto* row = getRow (r);
        if (row == nullptr)
            continue;

        const bool selected = r == selectedRow;
        if (selected)
        {
            g.setColour (kSelectedFill);
            g.fillRect (0, y, width, rowHeight);
        }

        const auto lines = rowLines (r);
        // paint's colour array has five entries in rowLines' order, so anything other than five
        // lines is skipped.
        if (lines.size() != 5)
            continue;
        const juce::Colour colours[] = { selected ? kSelectedText : kText, selected ? kSelectedText : kText,
                                         selected ? kSelectedCategory : kCategory, kABText, kArpText };
        for (size_t k = 0; k < lines.size(); ++k)
        {
            g.setColour (colours[k]);
            FittedText::draw (g, lines[k]);
        }
    }

    if (scrollBarWidth > 0)
    {
        const juce::Rectangle<int> bar (getWidth() - scrollBarWidth, 0, scrollBarWidth, getHeight());
        g.setColour (kTrack);
        g.fillRect (bar);
        g.setColour (kTrackOutline);
        g.drawRect (bar, 1);

        const auto thumb = thumbBounds();
        if (thumbImage.isValid())
            g.drawImage (thumbImage, thumb.toFloat(), juce::RectanglePlacement::stretchToFit);
        else
        {
            g.setColour (juce::Colour (0xFF6A6E72));
            g.fillRoundedRectangle (thumb.toFloat().reduced (1.0f), 3.0f);
        }
    }
}

// ---- Mouse -----------------------------------------------------------------------------------------

void StsGrid::mouseDown (const juce::MouseEvent& e)
{
    draggingThumb = draggingRows = false;

    // A press anywhere in the bar starts a thumb drag. The thumb does not move until the first
    // drag event.
    if (e.x >= rowAreaWidth())
    {
        draggingThumb = true;
        return;
    }
    if (e.x < 0 || getRowCount() == 0)
        return;

    draggingRows = true;
    // y is clamped to 0 and the row to the last one, so a click below the last row selects that
    // row.
    const int row = juce::jmin (firstVisibleRow + juce::jmax (0, e.y) / rowHeight, getRowCount() - 1);
    selectedRow = row;
    selectedSlot = rows[static_cast<size_t> (row)].slot;
    selectedBank = rows[static_cast<size_t> (row)].bank;
    repaint();

    // The platform's popup-menu gesture, such as a right click, is remembered so that listeners
    // can tell, through isMenuPress, that the selection is only for the menu.
    const bool menuRequest = e.mods.isPopupMenu();
    menuPress = menuRequest;
    const int clickedSlot = selectedSlot, clickedBank = selectedBank;
    const int categoryStart = columnWidths[0] + columnWidths[1];
    const bool onCategory = e.x >= categoryStart && e.x < categoryStart + columnWidths[2];

    // The first notification may delete the grid, and this pointer lets the code detect that
    // before it touches any member again.
    const juce::Component::SafePointer<StsGrid> alive (this);
    tellListeners (kRowChosen);
    if (! menuRequest || alive == nullptr)
        return;

    // The owner may have refreshed the list while it answered the selection: the menu is still for the
    // program that was clicked.
    selectedSlot = clickedSlot;
    selectedBank = clickedBank;
    // A second notification follows the kRowChosen one. Its code depends on whether the press
    // landed on the category column.
    tellListeners (onCategory ? kCategoryMenu : kProgramMenu);
}

void StsGrid::dragThumbTo (int y)
{
    const int travel = getHeight() - thumbHeight;
    if (travel <= 0)
        return;
    // The pointer stays at the thumb's centre. With travel 199 and 94 as the maximum first row, y
    // = 114 gives (114 - 15) / 199 * 94, which rounds to 47. Positions above the bar clamp to row
    // 0.
    const float proportion = static_cast<float> (y - thumbHeight / 2) / static_cast<float> (travel);
    setFirstVisibleRow (juce::roundToInt (proportion * static_cast<float> (maxFirstRow())));
}

void StsGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
        dragThumbTo (e.y);
    else if (draggingRows)
    {
        // While a row press is dragged outside the component, each drag event scrolls one row.
        if (e.y > getHeight())
            setFirstVisibleRow (firstVisibleRow + 1);
        else if (e.y < 0)
            setFirstVisibleRow (firstVisibleRow - 1);
    }
}

void StsGrid::mouseUp (const juce::MouseEvent&) { draggingThumb = draggingRows = false; }

void StsGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event scrolls one row, whatever the size of deltaY. A positive deltaY scrolls
    // toward the top.
    if (wheel.deltaY > 0.0f)
        setFirstVisibleRow (firstVisibleRow - 1);
    else if (wheel.deltaY < 0.0f)
        setFirstVisibleRow (firstVisibleRow + 1);
}
