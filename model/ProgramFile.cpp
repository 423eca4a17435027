/*
 * Reads and writes program files of six formats as pure functions over bytes. One table maps each
 * format to its extension, write capacity and input size limit. `read` sends ".syx", ".p12p" and
 * ".p12b" to the SysEx scanner and reads the other three by their markers and fixed record layout,
 * numbering programs in file order. `write` first places programs in slots (through `place` for
 * ".syx", `bankSlotsByPlace` for ".p12b", `bankSlots` for ".fxb") and then builds the bytes. No
 * state is shared between calls.
 */
#include "model/ProgramFile.h"

#include "model/Bank_Program.h"
#include "model/FactoryData.h"
#include "model/FileMarkers.h"

#include <cstring>
#include <limits>
#include <optional>

namespace ProgramFile
{
namespace
{
using namespace ProgramDump;

using FileMarkers::kBankChunk, FileMarkers::kChunkVersion, FileMarkers::kLibraryHead, FileMarkers::kLibraryTail,
    FileMarkers::kProgramChunk;
// The head and tail are asserted to be the same length, so one size serves both.
constexpr size_t kLibraryMarkerBytes = kLibraryHead.size();
// The records of a bank chunk begin right after the marker and the version string, which have no
// separator between them.
constexpr size_t kBankChunkHeader = kBankChunk.size() + kChunkVersion.size();
constexpr size_t kProgramChunkHeader = kProgramChunk.size() + kChunkVersion.size();

constexpr size_t kRecord = (size_t) kRecordBytes;
constexpr size_t kSlots = (size_t) kProgramsPerBank;

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;

struct FormatRow
{
    Format format;
    const char* extension;
    int capacity;        // programs in one written file; 0 for any number
    size_t maxFileBytes; // the largest input read
};

// All four lookups below search this table, and a format missing from it yields unknown, "" or 0.
// The library limit is 65,536 records of 1024 bytes (64 MiB) plus the two 13-byte markers, which
// make the 26.
constexpr FormatRow kFormats[] = {
    { Format::sysEx, ".syx", 0, 4 * kMiB },       { Format::program, ".p12p", 1, 64 * kKiB },
    { Format::bank, ".p12b", 99, 1 * kMiB },      { Format::library, ".p12l", 0, 64 * kMiB + 26 },
    { Format::presetBank, ".fxb", 99, 1 * kMiB }, { Format::preset, ".fxp", 1, 64 * kKiB },
};

// A slot's linear index is bank * 99 + slot, giving 0..395 in the user banks and 0..791 in all
// eight.
constexpr int kAllSlots = kBanks * kProgramsPerBank;
constexpr int kUserSlots = kUserBanks * kProgramsPerBank;

// Only a program with both bank and slot in range has a fixed place. A preset bank's programs
// carry a slot but bank -1, so `place` treats them as free.
bool namesSlot (const Program& p) { return p.bank >= 0 && p.bank < kBanks && p.slot >= 0 && p.slot < kProgramsPerBank; }

const FormatRow* rowOf (Format format)
{
    for (const auto& row : kFormats)
        if (row.format == format)
            return &row;
    return nullptr;
}

// The size test runs first, so memcmp never reads past the data.
bool startsWith (const uint8_t* data, size_t size, std::string_view marker)
{
    return size >= marker.size() && std::memcmp (data, marker.data(), marker.size()) == 0;
}

void append (juce::MemoryBlock& block, std::string_view marker) { block.append (marker.data(), marker.size()); }

void append (juce::MemoryBlock& block, const Record& record) { block.append (record.data(), record.size()); }

void append (juce::MemoryBlock& block, const juce::MemoryBlock& message)
{
    block.append (message.getData(), message.getSize());
}

// Copies exactly 1024 bytes, so the caller must ensure that many remain.
Record recordAt (const uint8_t* data)
{
    Record record {};
    std::memcpy (record.data(), data, kRecord);
    return record;
}

// Reads bytes 1 and 2, which is safe only after the caller has checked the message length.
bool isDsiDevice (const uint8_t* message)
{
    return message[1] == kManufacturerDsi && (message[2] == kDeviceKeyboard || message[2] == kDeviceDesktop);
}

// True when every byte between the F0 and the F7 is a data byte.
bool isWholeMessage (const uint8_t* message, size_t length)
{
    // Any status byte inside the span means the dump was cut short and another message began
    // within it.
    if (message[length - 1] != kSysExEnd)
        return false;
    for (size_t i = 1; i + 1 < length; ++i)
        if (message[i] >= 0x80)
            return false;
    return true;
}

// The records of a file, as programs numbered in order, without bank and slot.
std::vector<Program> numbered (const std::vector<Record>& records)
{
    std::vector<Program> programs;
    for (const auto& record : records)
    {
        Program p;
        p.place = (int) programs.size() + 1;
        p.record = record;
        programs.push_back (p);
    }
    return programs;
}

std::vector<Record> wholeRecords (const uint8_t* data, size_t size, size_t maximum)
{
    std::vector<Record> records;
    // A trailing part-record is dropped: 2500 bytes give 2 records and leave 452 unread. `maximum`
    // caps the count.
    for (size_t at = 0; at + kRecord <= size && records.size() < maximum; at += kRecord)
        records.push_back (recordAt (data + at));
    return records;
}

// The 99 slots of a bank, from the programs in order, filled up with the "Basic Program".
std::vector<Record> bankSlots (const std::vector<Program>& programs)
{
    // Does not cap at 99; `write` keeps the input within the 99-program capacity.
    std::vector<Record> slots;
    for (const auto& p : programs)
        slots.push_back (p.record);
    while (slots.size() < kSlots)
        slots.push_back (FactoryData::basicProgram());
    return slots;
}

// Returns the first in-range bank found. `firstBank` is returned as given, and callers clamp it.
int bankOf (const std::vector<Program>& programs, int firstBank)
{
    for (const auto& p : programs)
        if (p.bank >= 0 && p.bank < kBanks)
            return p.bank;
    return firstBank;
}

// A bank's 99 slots with each program where it belongs: at the slot it names when it names this
// bank (or only a slot, as a preset bank's programs do), else at the next free one.
std::optional<std::vector<Record>> bankSlotsByPlace (const std::vector<Program>& programs, int bank)
{
    // Named slots are claimed in a first pass so that free-slot filling cannot take them. A
    // repeated slot gives nullopt. For example, one program naming slot 2 and two unnamed ones
    // fill slots 2, 0 and 1.
    std::vector<Record> slots (kSlots, FactoryData::basicProgram());
    std::vector<bool> taken (kSlots, false);
    auto keepsSlot = [bank] (const Program& p) {
        return p.slot >= 0 && p.slot < kProgramsPerBank && (p.bank < 0 || p.bank == bank);
    };
    for (const auto& p : programs)
        if (keepsSlot (p))
        {
            if (taken[(size_t) p.slot])
                return std::nullopt;
            taken[(size_t) p.slot] = true;
            slots[(size_t) p.slot] = p.record;
        }
    size_t next = 0;
    for (const auto& p : programs)
        if (! keepsSlot (p))
        {
            while (next < kSlots && taken[next])
                ++next;
            // Every one of the 99 slots is already taken.
            if (next == kSlots)
                return std::nullopt;
            taken[next] = true;
            slots[next] = p.record;
        }
    return slots;
}
} // namespace

Format formatOf (const juce::String& fileName)
{
    // The extension includes the dot and is lower-cased, so "A.SYX" matches ".syx".
    const auto extension = juce::File::createFileWithoutCheckingPath (fileName).getFileExtension().toLowerCase();
    for (const auto& row : kFormats)
        if (extension == row.extension)
            return row.format;
    return Format::unknown;
}

juce::String extensionOf (Format format)
{
    const auto* row = rowOf (format);
    return row != nullptr ? row->extension : "";
}

int capacityOf (Format format)
{
    const auto* row = rowOf (format);
    return row != nullptr ? row->capacity : 0;
}

size_t maxFileBytes (Format format)
{
    const auto* row = rowOf (format);
    return row != nullptr ? row->maxFileBytes : 0;
}

Placement place (std::vector<Program> programs, int firstBank, bool factoryBanks)
{
    Placement result;
    const int slotCount = factoryBanks ? kAllSlots : kUserSlots;
    // `jmax(1, place)` keeps a program with place 0 from reading as "no owner".
    std::vector<int> owner ((size_t) kAllSlots, 0); // the place of the program at each slot, 0 for none

    for (const auto& p : programs)
    {
        if (! namesSlot (p))
            continue;
        const auto where = p.bank * kProgramsPerBank + p.slot;
        const auto location = Bank_Program::locationText (p.bank, p.slot);
        // Without factory banks only 396 slots count, so bank 4, slot 0 (index 396) is refused.
        if (where >= slotCount)
        {
            result.error = "program " + juce::String (p.place) + " is for " + location +
                           ", a factory bank's slot (--factory writes to the factory banks)";
            return result;
        }
        if (owner[(size_t) where] != 0)
        {
            result.error = "programs " + juce::String (owner[(size_t) where]) + " and " + juce::String (p.place) +
                           " are both for " + location + ": the instrument would keep only the second";
            return result;
        }
        owner[(size_t) where] = juce::jmax (1, p.place);
    }

    // `next` is not reset between programs: every offset already passed is owned or out of range.
    // For example, with first bank 3 and user banks only, the search starts at 297, skips 396..791
    // and wraps round to 0.
    const int start = juce::jlimit (0, kBanks - 1, bankOf (programs, firstBank)) * kProgramsPerBank;
    int next = 0; // counts the slots tried, from `start` round to it again
    for (auto& p : programs)
    {
        if (namesSlot (p))
            continue;
        while (next < kAllSlots &&
               ((start + next) % kAllSlots >= slotCount || owner[(size_t) ((start + next) % kAllSlots)] != 0))
            ++next;
        // A full turn found no free slot.
        if (next == kAllSlots)
        {
            result.error =
                juce::String ((int) programs.size()) + " programs do not fit the " + juce::String (slotCount) +
                " slots of the " +
                (factoryBanks ? "instrument's eight banks" : "four user banks (--factory adds the factory banks)");
            return result;
        }
        const int where = (start + next) % kAllSlots;
        owner[(size_t) where] = juce::jmax (1, p.place);
        // For example, index 301 becomes bank 3, slot 4.
        p.bank = where / kProgramsPerBank;
        p.slot = where % kProgramsPerBank;
    }
    result.programs = std::move (programs);
    return result;
}

juce::String Program::name() const { return readName (record.data(), NameVariant::slot); }

std::vector<Program> scanSysEx (const uint8_t* data, size_t size)
{
    std::vector<Program> found;
    if (data == nullptr)
        return found;

    size_t i = 0;
    while (i < size)
    {
        if (data[i] != kSysExStart)
        {
            ++i;
            continue;
        }

        const auto* message = data + i;
        const auto left = size - i;
        size_t length = 0;
        // A program dump must name a bank below 8 and a slot below 99, so every bank and slot it
        // yields passes `namesSlot`.
        if (left >= (size_t) kEditBufferDumpBytes && isDsiDevice (message) && message[3] == kEditBufferData)
            length = (size_t) kEditBufferDumpBytes;
        else if (left >= (size_t) kProgramDumpBytes && isDsiDevice (message) && message[3] == kProgramData &&
                 message[4] < kBanks && message[5] < kProgramsPerBank)
            length = (size_t) kProgramDumpBytes;

        if (length == 0 || ! isWholeMessage (message, length))
        {
            // Advancing one byte rather than the whole length lets an F0 inside a rejected span
            // start a real dump.
            ++i; // not a dump of this instrument, or a cut one: look for the next message
            continue;
        }

        Program p;
        p.place = (int) found.size() + 1;
        const bool isProgramDump = length == (size_t) kProgramDumpBytes;
        // The packed data always follows the header and is 1171 bytes long: 6 + 1171 + the F7 make
        // the 1178 of a program dump.
        const size_t header = isProgramDump ? (size_t) kProgramDumpHeader : (size_t) kEditBufferDumpHeader;
        if (isProgramDump)
        {
            p.bank = message[4];
            p.slot = message[5];
        }
        p.record = unpack (message + header, (size_t) kPackedBytes);
        found.push_back (p);
        i += length;
    }
    return found;
}

std::vector<Program> read (Format format, const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return {};

    switch (format)
    {
        case Format::sysEx:
        case Format::program:
        // Program and bank files are scanned like any SysEx stream, and the number of dumps in
        // them is not checked.
        case Format::bank: return scanSysEx (data, size);

        case Format::library:
        {
            if (! startsWith (data, size, kLibraryHead))
                return {};
            auto end = size;
            // The tail is removed only when it is present and the file can hold both markers.
            // Otherwise records run to the end of the data.
            if (end >= 2 * kLibraryMarkerBytes &&
                std::memcmp (data + end - kLibraryMarkerBytes, kLibraryTail.data(), kLibraryMarkerBytes) == 0)
                end -= kLibraryMarkerBytes;
            return numbered (wholeRecords (data + kLibraryMarkerBytes, end - kLibraryMarkerBytes,
                                           std::numeric_limits<size_t>::max()));
        }

        case Format::presetBank:
        {
            // The version string is stepped over by its length only.
            if (! startsWith (data, size, kBankChunk) || size < kBankChunkHeader)
                return {};
            // Capped at 99 records, so the copy of the current program and the slot byte that
            // `write` appends are not read as programs.
            auto programs = numbered (wholeRecords (data + kBankChunkHeader, size - kBankChunkHeader, kSlots));
            for (auto& p : programs)
                p.slot = p.place - 1;
            return programs;
        }

        case Format::preset:
            // The header must be followed by one whole record.
            if (! startsWith (data, size, kProgramChunk) || size < kProgramChunkHeader + kRecord)
                return {};
            return numbered ({ recordAt (data + kProgramChunkHeader) });

        case Format::unknown: break;
    }
    return {};
}

juce::MemoryBlock write (Format format, const std::vector<Program>& programs, int firstBank)
{
    juce::MemoryBlock out;
    const auto capacity = (size_t) capacityOf (format);
    // An empty list or one over capacity returns an empty block, the same as a placement failure.
    if (programs.empty() || (capacity > 0 && programs.size() > capacity))
        return out;

    switch (format)
    {
        case Format::sysEx:
        {
            const auto placed = place (programs, firstBank, true);
            if (placed.error.isNotEmpty())
                return {};
            for (const auto& p : placed.programs)
                append (out, programDump (p.record, p.bank, p.slot));
            return out;
        }

        // Capacity 1 means only the first program is ever written.
        case Format::program: append (out, editBufferDump (programs.front().record)); return out;

        case Format::bank:
        {
            // An out-of-range `firstBank` is clamped, so bank 9 becomes 7.
            const auto bank = juce::jlimit (0, kBanks - 1, bankOf (programs, firstBank));
            const auto slots = bankSlotsByPlace (programs, bank);
            if (! slots)
                return {};
            // All 99 slots are always written: 99 × 1178 = 116,622 bytes.
            for (size_t k = 0; k < kSlots; ++k)
                append (out, programDump ((*slots)[k], bank, (int) k));
            return out;
        }

        case Format::library:
            append (out, kLibraryHead);
            for (const auto& p : programs)
                append (out, p.record);
            append (out, kLibraryTail);
            return out;

        case Format::presetBank:
        {
            // The host's bank chunk, as the plug-in writes it with slot 0 current.
            const auto slots = bankSlots (programs);
            append (out, kBankChunk);
            append (out, kChunkVersion);
            for (const auto& slot : slots)
                append (out, slot);
            // After the 99 slots come a copy of slot 0 as the current program and byte 0 as its
            // index: 19 + 10 + 100 × 1024 + 1 = 102,430 bytes.
            append (out, slots.front());
            const uint8_t currentSlot = 0;
            out.append (&currentSlot, 1);
            return out;
        }

        case Format::preset:
            // The chunk is the 23-byte marker, the 10-byte version and one record, 1057 bytes in
            // all.
            append (out, kProgramChunk);
            append (out, kChunkVersion);
            append (out, programs.front().record);
            return out;

        case Format::unknown: break;
    }
    return {};
}
} // namespace ProgramFile
