/*
 * Backs the program list with a LibraryStore. Row texts are read from the store's record bytes
 * through its row-to-record table, and presses select through the store. The store's notifications
 * come back here, where the list scrolls and repaints before passing them on to its own listeners.
 * The list registers with the store on construction and unregisters on destruction.
 */
#include "ui/library/StsFile.h"

#include "model/ParDes.h"

StsFile::StsFile() { store.addListener (this); }

StsFile::~StsFile() { store.removeListener (this); }

void StsFile::addListener (StsFileListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void StsFile::removeListener (StsFileListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

juce::String StsFile::listName (const uint8_t* record)
{
    char text[ProgramDump::kNameLength + 1] {};
    for (int i = 0; i < ProgramDump::kNameLength; ++i)
    {
        // Read as signed so bytes 128..255 are negative and also fall below 32, e.g. 0xC1 reads as
        // -63 and shows as "A".
        const auto code = (int8_t) record[ProgramDump::kNameOffset + i];
        text[i] = code < 32 ? 'A' : (char) code;
    }
    return juce::String (text, (size_t) ProgramDump::kNameLength);
}

void StsFile::getRowTexts (int row, juce::String& name, juce::String& category) const
{
    const auto& rows = store.getRows();
    // An out-of-range row leaves name and category untouched.
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return;
    // rows maps a list row to a record index; that record's bytes start at index * kRecordBytes.
    const auto* record = store.getRecordBytes().data() + (size_t) rows[(size_t) row] * LibraryStore::kRecordBytes;
    name = listName (record);
    category = ParDes::categoryText (record[ProgramDump::kCategoryOffset]);
}

void StsFile::rowPressed (int row, const juce::MouseEvent&) { store.selectRow (row); }

void StsFile::libraryListChanged (int code, int value)
{
    // setFirstVisibleRow clamps, so the top is row 0 even when the rebuilt list is empty.
    if (code == LibraryStore::kRowsRebuilt)
        setFirstVisibleRow (0);
    repaint();

    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [code, value] (StsFileListener& l) { l.libraryListChanged (code, value); });
}

void StsFile::libraryListDoubleClicked (int, int)
{
    // A double click stands for DONE: should that delete the window around the list, nobody is told
    // after.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [] (StsFileListener& l) { l.libraryListDoubleClicked (0, 0); });
}
