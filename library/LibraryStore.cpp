/*
 * Holds a library as one flat byte vector of fixed-size program records. From it, it derives the
 * rows a list shows: the indices of records that match the search text and, in any filter mode but
 * 0, the chosen category. Most edits change `records`, then call rebuildRows, which clears the
 * selection and tells listeners, then recordsChanged, which calls onRecordsChanged when set.
 * Imports take two steps: stageFromImage or stageFromBank fill `pending` without duplicates, and
 * commit moves them into `records`. A file image is a head marker, the records and a tail marker.
 */
#include "library/LibraryStore.h"
#include "model/AtomicFile.h"
#include "model/DSI_Program.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace
{
constexpr size_t kRecord = (size_t) LibraryStore::kRecordBytes;

// The index counts whole records; callers keep it below block.size() / kRecord.
const uint8_t* recordAt (const std::vector<uint8_t>& block, size_t index) { return block.data() + index * kRecord; }
} // namespace

LibraryStore::Record LibraryStore::getRecord (int index) const
{
    // An index out of range gives the value-initialized record instead of failing.
    Record record {};
    if (juce::isPositiveAndBelow (index, getNumRecords()))
        std::copy_n (recordAt (records, (size_t) index), kRecord, record.begin());
    return record;
}

// A linear scan over whole records. Staging calls it once per record, so staging n records costs
// up to about n²/2 scans.
bool LibraryStore::isDuplicate (const std::vector<uint8_t>& block, const Record& record)
{
    const size_t count = block.size() / kRecord;
    for (size_t i = 0; i < count; ++i)
    {
        const auto* candidate = recordAt (block, i);
        // Category and the name's first letters differ between most programs: a cheap first look.
        if (candidate[ProgramDump::kCategoryOffset] != record[ProgramDump::kCategoryOffset] ||
            candidate[ProgramDump::kNameOffset] != record[ProgramDump::kNameOffset] ||
            candidate[ProgramDump::kNameOffset + 3] != record[ProgramDump::kNameOffset + 3])
            continue;
        if (memcmp (candidate, record.data(), kRecord) == 0)
            return true;
    }
    return false;
}

// ---- Rows, filter and selection --------------------------------------------------------------------

void LibraryStore::rebuildRows (int mode)
{
    filterMode = mode;
    // Every rebuild drops the selection; a caller that wants one calls selectRow afterwards.
    selectedRow = selectedRecord = -1;

    rows.clear();
    counts.fill (0);
    matchCount = 0;
    for (int i = 0; i < getNumRecords(); ++i)
    {
        const auto* record = recordAt (records, (size_t) i);
        if (! matchesSearch (record))
            continue;
        // matchCount and the category counts include every search match, whatever the category
        // filter; categories at or above kCountSlots are left out of `counts`.
        ++matchCount;
        const int category = record[ProgramDump::kCategoryOffset];
        if (category < kCountSlots)
            ++counts[(size_t) category];
        // Mode 0 shows every match, any other mode only filterCategory's; rows keep record order.
        if (filterMode == 0 || category == filterCategory)
            rows.push_back (i);
    }
    tell (kRowsRebuilt, kRowsRebuiltValue);
}

void LibraryStore::selectRow (int row)
{
    if (! juce::isPositiveAndBelow (row, getRowCount()))
        return;
    selectedRow = row;
    // A row maps to its record index, so edits work on the record itself.
    selectedRecord = rows[(size_t) row];
    tell (kRowSelected, selectedRecord);
}

bool LibraryStore::hasValidSelection() const noexcept
{
    // Also false when no rows are shown, even if selectedRecord still names a record.
    return selectedRecord >= 0 && selectedRecord < getNumRecords() && getRowCount() > 0;
}

int LibraryStore::getCategoryCount (int category) const
{
    return juce::isPositiveAndBelow (category, kCountSlots) ? counts[(size_t) category] : 0;
}

// ---- Search ----------------------------------------------------------------------------------------

namespace
{
uint8_t lowerAscii (uint8_t c) { return c >= 'A' && c <= 'Z' ? (uint8_t) (c + ('a' - 'A')) : c; }

// A name byte as the list shows it: codes below 32 read as a signed byte (0..31, 128..255) show as "A".
uint8_t shownNameByte (uint8_t c) { return (int8_t) c < 32 ? (uint8_t) 'A' : c; }
} // namespace

void LibraryStore::setSearchText (const juce::String& text)
{
    searchText = text;
    searchKey.clear();
    searchUnmatchable = false;
    // Each character becomes one lowered byte. A character above 0xFF keeps every record from
    // matching. Name bytes from 0x80 up read as 'A', so a key byte from 0x80 to 0xFF never matches
    // either.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = (juce::uint32) *p;
        if (c > 0xFF)
            searchUnmatchable = true;
        searchKey.push_back ((char) lowerAscii ((uint8_t) c));
    }
    // The filter mode stays, the selection goes.
    rebuildRows (filterMode);
}

bool LibraryStore::matchesSearch (const uint8_t* record) const noexcept
{
    if (searchKey.empty())
        return true;
    constexpr size_t nameLength = (size_t) ProgramDump::kNameLength;
    // A key longer than the name can never fit inside it.
    if (searchUnmatchable || searchKey.size() > nameLength)
        return false;

    uint8_t name[nameLength];
    for (size_t i = 0; i < nameLength; ++i)
        name[i] = lowerAscii (shownNameByte (record[(size_t) ProgramDump::kNameOffset + i]));
    const auto* key = reinterpret_cast<const uint8_t*> (searchKey.data());
    // A substring search over the whole fixed-length name: the key "pad" matches "Soft Pad"
    // wherever it sits.
    return std::search (name, name + nameLength, key, key + searchKey.size()) != name + nameLength;
}

// ---- Editing ---------------------------------------------------------------------------------------

LibraryStore::Record LibraryStore::namedRecord (const juce::String& name, const void* data, size_t size)
{
    DSI_Program program;
    // Data of any size other than one record is ignored; only the name is set on the program's
    // starting data.
    if (size == kRecord)
        program.setData (data, size);
    program.setName (name);
    return program.getData();
}

bool LibraryStore::addProgram (const juce::String& name, const void* data, size_t size)
{
    const auto record = namedRecord (name, data, size);
    // Selecting a row plays it: a copy already filed must not select whatever row is last.
    if (contains (record))
        return false;
    records.insert (records.end(), record.begin(), record.end());

    // The rebuild clears the selection before the new record is picked. Rows follow record order,
    // so the appended record, when filter and search take it, is the last row.
    rebuildRows (filterMode);
    recordsChanged();
    // A program the search does not take is not among the rows: then the last row is another one.
    if ((filterMode == 0 || record[ProgramDump::kCategoryOffset] == filterCategory) && matchesSearch (record.data()))
        selectRow (getRowCount() - 1);
    return true;
}

void LibraryStore::removeSelected()
{
    if (! hasValidSelection())
        return;
    const auto start = records.begin() + (long) ((size_t) selectedRecord * kRecord);
    records.erase (start, start + (long) kRecord);
    rebuildRows (filterMode);
    recordsChanged();
}

void LibraryStore::renameSelected (const juce::String& name, int category)
{
    if (name.isEmpty() || ! hasValidSelection())
        return;
    auto* record = records.data() + (size_t) selectedRecord * kRecord;
    ProgramDump::writeName (record, name);
    // The category is stored in one byte, so values above 255 wrap.
    record[ProgramDump::kCategoryOffset] = (uint8_t) category;
    // Rebuilds in filter mode 1 with filterCategory as it was, and clears the selection.
    rebuildRows (1);
    recordsChanged();
}

bool LibraryStore::removeRecord (const Record& record)
{
    // Only the first record equal byte for byte is removed, so one copy of several duplicates
    // goes.
    for (int i = 0; i < getNumRecords(); ++i)
        if (getRecord (i) == record)
        {
            const auto start = records.begin() + (long) ((size_t) i * kRecord);
            records.erase (start, start + (long) kRecord);
            rebuildRows (filterMode);
            recordsChanged();
            return true;
        }
    return false;
}

bool LibraryStore::renameRecord (const Record& record, const juce::String& name, int category)
{
    if (name.isEmpty())
        return false;
    // Only the first equal record is renamed; no match or an empty name returns false.
    for (int i = 0; i < getNumRecords(); ++i)
        if (getRecord (i) == record)
        {
            selectedRecord = i;
            auto* bytes = records.data() + (size_t) i * kRecord;
            ProgramDump::writeName (bytes, name);
            bytes[ProgramDump::kCategoryOffset] = (uint8_t) category;
            rebuildRows (1);
            recordsChanged();
            return true;
        }
    return false;
}

void LibraryStore::clear()
{
    // Listeners always hear of the rebuild; onRecordsChanged fires only when there was something
    // to clear.
    const bool hadRecords = ! records.empty();
    records.clear();
    rebuildRows (0);
    if (hadRecords)
        recordsChanged();
}

// Each removed entry takes one matching occurrence, and each added record comes in once, only when
// not already present. Records A A B with removed A and added B C C become A B C. onRecordsChanged
// is not called here; the return value says whether anything changed.
bool LibraryStore::applyChanges (const std::vector<uint8_t>& added, const std::vector<uint8_t>& removed)
{
    // By the records' bytes, in one pass each: a large library may take in many changes at once.
    const auto view = [] (const std::vector<uint8_t>& block, size_t at) {
        return std::string_view (reinterpret_cast<const char*> (block.data()) + at, kRecord);
    };
    std::unordered_map<std::string_view, int> toRemove;
    for (size_t at = 0; at + kRecord <= removed.size(); at += kRecord)
        ++toRemove[view (removed, at)];

    std::vector<uint8_t> kept;
    kept.reserve (records.size() + added.size());
    bool changed = false;
    for (size_t at = 0; at + kRecord <= records.size(); at += kRecord)
    {
        if (auto it = toRemove.find (view (records, at)); it != toRemove.end() && it->second > 0)
        {
            --it->second;
            changed = true;
            continue;
        }
        kept.insert (kept.end(), records.begin() + (long) at, records.begin() + (long) (at + kRecord));
    }

    // Owned strings, not views: `kept` grows below and may reallocate, which would leave views
    // into it dangling.
    std::unordered_set<std::string> present;
    for (size_t at = 0; at + kRecord <= kept.size(); at += kRecord)
        present.emplace (view (kept, at));
    for (size_t at = 0; at + kRecord <= added.size(); at += kRecord)
    {
        if (! present.emplace (view (added, at)).second)
            continue;
        kept.insert (kept.end(), added.begin() + (long) at, added.begin() + (long) (at + kRecord));
        changed = true;
    }

    if (changed)
    {
        records.swap (kept);
        rebuildRows (filterMode);
    }
    return changed;
}

void LibraryStore::recordsChanged()
{
    if (onRecordsChanged)
        onRecordsChanged();
}

// ---- Importing -------------------------------------------------------------------------------------

void LibraryStore::stageFromImage (const void* image, size_t size, size_t start)
{
    pending.clear();
    // size < start is tested first, so size - start cannot wrap; less than one whole record after
    // start stages nothing.
    if (image == nullptr || size < start || size - start < kRecord)
        return;

    const auto* bytes = static_cast<const uint8_t*> (image) + start;
    const size_t count = (size - start) / kRecord;
    for (size_t i = 0; i < count; ++i)
    {
        Record record;
        std::copy_n (bytes + i * kRecord, kRecord, record.begin());
        // Duplicates within the image are staged once; bytes after the last whole record are
        // ignored.
        if (! isDuplicate (pending, record))
            pending.insert (pending.end(), record.begin(), record.end());
    }
}

void LibraryStore::stageFromBank (const uint8_t* slots, int count)
{
    if (slots == nullptr || count <= 0)
    {
        pending.clear();
        return;
    }
    stageFromImage (slots, (size_t) count * kRecord, 0);
}

void LibraryStore::commitPending (bool append) { commit (append, false); }

int LibraryStore::commitPendingRefusingDuplicates (bool append) { return commit (append, true); }

int LibraryStore::commit (bool append, bool refuseDuplicates)
{
    if (pending.empty())
        return 0;
    // Without append the library is replaced by whatever is staged.
    if (! append)
        records.clear();
    int added = 0;
    const size_t count = pending.size() / kRecord;
    for (size_t i = 0; i < count; ++i)
    {
        Record record;
        std::copy_n (recordAt (pending, i), kRecord, record.begin());
        // Duplicates are refused only when appending; replacing clears `records` first, and
        // `pending` is already free of its own duplicates.
        if (refuseDuplicates && append && contains (record))
            continue;
        records.insert (records.end(), record.begin(), record.end());
        ++added;
    }
    // The filter goes back to mode 0 and the selection clears.
    rebuildRows (0);
    // Replacing always reports a change, appending only when a record came in; refusing every
    // staged record returns 0.
    if (added > 0 || ! append)
        recordsChanged();
    return added;
}

// ---- Files -----------------------------------------------------------------------------------------

void LibraryStore::loadImage (const void* data, size_t size)
{
    // An image too short for the head marker and one record leaves `records` as they were; rows
    // are still rebuilt in mode 0, but onRecordsChanged is not called.
    if (data != nullptr && size >= (size_t) kMarkerBytes + kRecord)
    {
        const auto* bytes = static_cast<const uint8_t*> (data) + kMarkerBytes;
        // What follows the head marker is cut to whole records; a shorter remainder is dropped.
        const size_t count = (size - (size_t) kMarkerBytes) / kRecord;
        records.assign (bytes, bytes + count * kRecord);
    }
    rebuildRows (0);
    if (data != nullptr && size >= (size_t) kMarkerBytes + kRecord)
        recordsChanged();
}

juce::MemoryBlock LibraryStore::buildFileImage() const
{
    // An empty library gives an empty block, without markers.
    if (records.empty())
        return {};
    // Head marker at 0, records from kMarkerBytes, tail marker right after the records.
    juce::MemoryBlock image (records.size() + 2 * (size_t) kMarkerBytes);
    image.copyFrom (FileMarkers::kLibraryHead.data(), 0, FileMarkers::kLibraryHead.size());
    image.copyFrom (records.data(), kMarkerBytes, records.size());
    image.copyFrom (FileMarkers::kLibraryTail.data(), kMarkerBytes + (int) records.size(),
                    FileMarkers::kLibraryTail.size());
    return image;
}

bool LibraryStore::saveToFile (const juce::File& file) const
{
    // An empty library is not written, so any old file stays in place.
    if (records.empty())
        return false;
    return writeAtomically (file, buildFileImage());
}

bool LibraryStore::loadFromFile (const juce::File& file)
{
    juce::MemoryBlock content;
    if (! file.existsAsFile() || ! file.loadFileAsData (content))
        return false;
    loadImage (content.getData(), content.getSize());
    return true;
}

// ---- Listeners -------------------------------------------------------------------------------------

void LibraryStore::addListener (StsFileListener* listener)
{
    // A null or already registered listener is ignored.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void LibraryStore::removeListener (StsFileListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void LibraryStore::tell (int code, int value)
{
    // Last registered first, as everywhere in the editor.
    const auto copy = listeners;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        (*it)->libraryListChanged (code, value);
}

void LibraryStore::notifyDoubleClick()
{
    // Same order and copy as tell; both arguments are always 0.
    const auto copy = listeners;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        (*it)->libraryListDoubleClicked (0, 0);
}
