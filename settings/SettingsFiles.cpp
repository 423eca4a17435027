/*
 * Reads and writes three small binary files: the settings block, the bank images and the editor
 * geometry. Folder roots at the user's application data directory. Settings fall back to a fresh
 * block when the file is absent or short, and a missing file is created with that block. Bank
 * images are the banks' slot bytes laid back to back between start and end markers; null banks are
 * written as zeros and skipped on read. Geometry is a fixed block of big-endian 16-bit fields.
 */
#include "settings/SettingsFiles.h"
#include "model/FactoryData.h"

namespace SettingsFiles
{
namespace
{
// The bank image file opens and closes as the factory block's banks do.
constexpr int kMarkerBytes = kBankMarkerBytes;
static_assert (kMarkerBytes == FactoryData::kMarkerBytes);
constexpr int kRecord = ProgramDump::kRecordBytes;

int read16 (const uint8_t* bytes, size_t size, size_t offset)
{
    // High byte first. An offset whose two bytes do not both fit reads as 0, so a short geometry
    // block decodes with its missing fields as zero.
    return offset + 1 < size ? (bytes[offset] << 8) | bytes[offset + 1] : 0;
}

void write16 (uint8_t* bytes, size_t offset, int value)
{
    // Clamped to 0..65535: a negative coordinate is stored as 0. High byte first; for example,
    // 1082 gives 4 then 58.
    value = juce::jlimit (0, 0xFFFF, value);
    bytes[offset] = (uint8_t) (value / 256);
    bytes[offset + 1] = (uint8_t) (value % 256);
}
} // namespace

Folder::Folder() : root (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)) {}

SettingsBlock freshSettings()
{
    SettingsBlock block {};
    // Every byte not set here stays zero.
    block[0] = block[1] = block[2] = 255;
    block[3] = 100;
    return block;
}

SettingsBlock loadSettings (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        // A missing file is written with the fresh block so the next load finds it. The save
        // result is not checked, and the fresh block is returned either way.
        const auto fresh = freshSettings();
        saveSettings (file, fresh);
        return fresh;
    }

    juce::MemoryBlock content;
    // A short or unreadable file is not overwritten; only the fresh values are returned. Bytes
    // past kSettingsBytes are ignored.
    if (! file.loadFileAsData (content) || content.getSize() < (size_t) kSettingsBytes)
        return freshSettings();

    SettingsBlock block;
    std::copy_n (static_cast<const uint8_t*> (content.getData()), kSettingsBytes, block.begin());
    return block;
}

juce::Result saveSettings (const juce::File& file, const SettingsBlock& block)
{
    return writeAtomicallyWithReason (file, block.data(), block.size());
}

juce::MemoryBlock encodeBankImages (const std::array<const Bank_Program*, kBankImages>& banks)
{
    juce::MemoryBlock block;
    block.append (FileMarkers::kDataStart.data(), FileMarkers::kDataStart.size());
    for (const auto* bank : banks)
    {
        if (bank != nullptr)
            block.append (bank->slotBytes(), (size_t) Bank_Program::kBankBytes);
        else
            block.append (std::vector<uint8_t> ((size_t) Bank_Program::kBankBytes).data(),
                          (size_t) Bank_Program::kBankBytes);
    }
    block.append (FileMarkers::kDataEnd.data(), FileMarkers::kDataEnd.size());
    return block;
}

bool decodeBankImages (const void* data, size_t size, const std::array<Bank_Program*, kBankImages>& banks)
{
    // A file below kMinBankFileBytes is refused as a whole. A longer but cut file still gives its
    // complete programs.
    if (data == nullptr || size < (size_t) kMinBankFileBytes)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);
    for (int j = 0; j < kBankImages; ++j)
    {
        if (banks[(size_t) j] == nullptr)
            continue;

        // Bank j starts right after the start marker plus j bank sizes, whichever banks are null.
        // For example, j = 1 starts at kMarkerBytes + kBankBytes.
        const size_t start = (size_t) kMarkerBytes + (size_t) j * (size_t) Bank_Program::kBankBytes;
        // A bank starting past the end of the data gets zero bytes, so no slot is read for it.
        const size_t available = size > start ? size - start : 0;
        const int wholeSlots = (int) juce::jmin ((size_t) Bank_Program::kSlots, available / (size_t) kRecord);

        // A cut file gives its whole programs; a program cut in half is not taken.
        for (int s = 0; s < wholeSlots; ++s)
        {
            Bank_Program::Record record;
            std::copy_n (bytes + start + (size_t) s * kRecord, kRecord, record.begin());
            banks[(size_t) j]->putSlot (s, record);
        }
    }
    return true;
}

juce::MemoryBlock encodeGeometry (const EditorGeometry& g)
{
    // The block is zero-filled. Bytes 8..11 and 16..19, where the editor and keyboard positions
    // would go, stay 0, because only the sizes of those two are written.
    juce::MemoryBlock block ((size_t) kGeometryBytes, true);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    write16 (bytes, 0, g.main.getX());
    write16 (bytes, 2, g.main.getY());
    write16 (bytes, 4, g.main.getWidth());
    write16 (bytes, 6, g.main.getHeight());
    write16 (bytes, 12, g.editor.getWidth());
    write16 (bytes, 14, g.editor.getHeight());
    write16 (bytes, 20, g.keyboard.getWidth());
    write16 (bytes, 22, g.keyboard.getHeight());
    // Scales are stored in thousandths and truncated: 1.25 gives 1250. Anything above 65.535 is
    // clamped to 65535.
    write16 (bytes, 24, (int) (g.editorScale * 1000.0));
    write16 (bytes, 26, (int) (g.keyboardScale * 1000.0));
    return block;
}

std::optional<EditorGeometry> decodeGeometry (const void* data, size_t size)
{
    // Two bytes or fewer give no geometry. A longer but short block decodes with its missing
    // fields as 0 through read16.
    if (data == nullptr || size <= 2)
        return std::nullopt;

    const auto* b = static_cast<const uint8_t*> (data);
    EditorGeometry g;
    g.main = { read16 (b, size, 0), read16 (b, size, 2), read16 (b, size, 4), read16 (b, size, 6) };
    g.editor = { read16 (b, size, 8), read16 (b, size, 10), read16 (b, size, 12), read16 (b, size, 14) };
    g.keyboard = { read16 (b, size, 16), read16 (b, size, 18), read16 (b, size, 20), read16 (b, size, 22) };
    // Back from thousandths: 1250 becomes 1.25.
    g.editorScale = read16 (b, size, 24) / 1000.0;
    g.keyboardScale = read16 (b, size, 26) / 1000.0;
    return g;
}
std::optional<EditorGeometry> loadGeometry (const juce::File& file)
{
    juce::MemoryBlock content;
    // A missing or unreadable file gives nullopt rather than a zero geometry.
    if (! file.loadFileAsData (content))
        return std::nullopt;
    return decodeGeometry (content.getData(), content.getSize());
}

bool saveGeometry (const juce::File& file, const EditorGeometry& geometry)
{
    return writeAtomically (file, encodeGeometry (geometry));
}
} // namespace SettingsFiles
