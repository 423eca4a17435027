/*
 * Runs every file command of the library page: a fixed table maps each mode number to its dialog
 * title, save flag and patterns, and choose() shows that dialog through FileDialogs, then stores
 * the answer in chosenFile before calling the caller's `done`. The load and save commands are
 * built on choose(): their callbacks read chosenFile, then either parse its bytes into program or
 * bankDumps, or write freshly made bytes atomically. Every dialog answer is checked against a weak
 * token of `alive`, so an answer arriving after the FileMan is destroyed touches nothing. The
 * static layout functions read the instrument's dumps out of any byte stream through ProgramFile
 * and renumber them by position.
 */
#include "library/FileMan.h"
#include "model/AtomicFile.h"
#include "model/ProgramFile.h"

namespace
{
// Built once, on the first call; modeFor hands out pointers into this static vector, and those
// pointers are also captured by the dialog callbacks, so they remain valid for the rest of the
// program.
const std::vector<FileMan::Mode>& modes()
{
    static const juce::String fxb = ".fxb", fxp = ".fxp";
    static const std::vector<FileMan::Mode> table = {
        { FileMan::openProgram, false, "Load Single Prophet 12 Program", { "*.p12p", "*.syx" } },
        { FileMan::openBank, false, "Load Prophet 12 Program Bank", { "*.p12b", "*.syx" } },
        { FileMan::openLibrary, false, "Load Program 12 Library", { "*.p12l", "*.p12b", "*.syx" } },
        { FileMan::openFxBank, false, "Load FX Preset Bank", { "*" + fxb } },
        { FileMan::openFxPreset, false, "Load FX Preset", { "*" + fxp } },
        { FileMan::saveProgram, true, "Save Prophet 12 Program", { "*.p12p" } },
        { FileMan::saveProgramSysEx, true, "Save Prophet 12 Program as SysEx", { "*.syx" } },
        { FileMan::saveBank, true, "Save Prophet 12 Program Bank", { "*.p12b" } },
        { FileMan::saveLibrary, true, "Save Prophet 12 Program Library", { "*.p12l" } },
        { FileMan::saveBankSysEx, true, "Save Prophet 12 Program Bank as SysEx", { "*.syx" } },
        { FileMan::exportLibrarySysEx, true, "Export Library Programs as SysEx", { "*.syx" } },
        { FileMan::saveFxBank, true, "Save FX Preset Bank", { "*" + fxb } },
        { FileMan::saveFxPreset, true, "Save FX Preset", { "*" + fxp } },
    };
    return table;
}
} // namespace

// A linear search over the table: an id it does not list, such as 2, gives nullptr.
const FileMan::Mode* FileMan::modeFor (int id)
{
    for (const auto& mode : modes())
        if (mode.id == id)
            return &mode;
    return nullptr;
}

// Without a dialogs object, the platform's native dialogs are used.
FileMan::FileMan (std::shared_ptr<FileDialogs> d, juce::File folder)
    : dialogs (d != nullptr ? std::move (d) : FileDialogs::createNative()), saveFolder (std::move (folder))
{}

void FileMan::choose (int modeId, const juce::String& suggestedName, std::function<void (bool)> done,
                      const juce::String& title)
{
    const auto* mode = modeFor (modeId);
    // For an unknown mode, `done` runs at once, before choose returns, and no dialog is shown.
    if (mode == nullptr)
    {
        done (false);
        return;
    }

    FileDialogs::Request request;
    request.save = mode->save;
    request.title = title.isNotEmpty() ? title : juce::String (mode->title);
    request.patterns = mode->patterns.joinIntoString (";");
    // Only save dialogs start from a file; its name comes from suggestedFileName, placed in
    // saveFolder.
    if (mode->save)
        request.startingFile = saveFolder.getChildFile (suggestedFileName (suggestedName, *mode));

    // The answer must not own the dialogs: a dialog that keeps its answer would then keep itself.
    dialogs->choose (request, [this, token = std::weak_ptr<char> (alive), mode,
                               done = std::move (done)] (std::optional<juce::File> file) {
        // An expired token means the FileMan is gone and `this` dangles, so neither members nor
        // `done` may be touched.
        if (token.expired())
            return;
        if (! file)
        {
            done (false);
            return;
        }
        // For example, a name typed as "Pad" in saveProgram becomes "Pad.p12p"; the target then
        // differs from the answer, so it is checked again below.
        const auto target = mode->save ? withDefaultExtension (*file, *mode) : *file;
        if (mode->save && target != *file && target.exists())
        {
            // The dialog asked about the name as typed, not about this one.
            dialogs->confirmReplace (target, [this, token, target, done] (bool replace) {
                if (token.expired())
                    return;
                // When the user declines, chosenFile keeps whatever it held before, and `done`
                // gets false.
                if (replace)
                    chosenFile = target;
                done (replace);
            });
            return;
        }
        chosenFile = target;
        done (true);
    });
}

void FileMan::loadSingleProgram (std::function<void (bool)> done)
{
    choose (openProgram, {}, [this, done = std::move (done)] (bool chosen) {
        if (! chosen)
        {
            done (false);
            return;
        }
        // A missing file reads as empty, so no record is found, singleProgramMessage is left empty
        // and `done` gets false.
        fileContent = readFile (chosenFile);
        const auto record = readFirstProgram (fileContent.getData(), fileContent.getSize());
        singleProgramMessage = record ? ProgramDump::editBufferDump (*record) : juce::MemoryBlock();
        // Thanks to the short-circuit, program is parsed only when a record was found; it is
        // parsed from the rebuilt edit-buffer dump, not from the file's own bytes.
        done (record.has_value() && program.parse (singleProgramMessage));
    });
}

void FileMan::loadProgramBank (std::function<void (bool)> done)
{
    choose (openBank, {}, [this, done = std::move (done)] (bool chosen) {
        if (! chosen)
        {
            done (false);
            return;
        }
        fileContent = readFile (chosenFile);
        auto found = readProgramBank (fileContent.getData(), fileContent.getSize());
        // When the file holds no dump, the previous bank is replaced by an empty one rather than
        // kept.
        bankDumps = found.value_or (ProgramDump::Collected {});
        done (found.has_value());
    });
}

void FileMan::saveBytes (const juce::MemoryBlock& bytes, int mode, const juce::String& suggestedName,
                         std::function<void (bool)> done)
{
    // The lambda holds its own copy of the bytes, so the caller's block need not outlive the
    // dialog.
    saveBytes ([bytes] { return bytes; }, mode, suggestedName, std::move (done));
}

void FileMan::saveBytes (std::function<juce::MemoryBlock()> produce, int mode, const juce::String& suggestedName,
                         std::function<void (bool)> done)
{
    // Cleared before the dialog, so after a cancel getWriteError() is empty rather than naming an
    // earlier failure.
    writeError.clear();
    choose (mode, suggestedName, [this, produce = std::move (produce), done = std::move (done)] (bool chosen) {
        if (! chosen)
        {
            done (false);
            return;
        }
        // Made only now: a cancelled dialog must change nothing.
        done (write (chosenFile, produce()));
    });
}

bool FileMan::write (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto result = writeAtomicallyWithReason (file, bytes.getData(), bytes.getSize());
    // Each write overwrites writeError: a success clears the text of an earlier failure.
    writeError = result.failed() ? failureText (file, result.getErrorMessage()) : juce::String();
    return result.wasOk();
}

juce::String FileMan::failureText (const juce::File& file, const juce::String& reason)
{
    return "Could not write " + file.getFileName() + ": " + reason;
}

juce::String FileMan::suggestedFileName (const juce::String& name, const Mode& mode)
{
    // For example, "  Brass " is trimmed to "Brass", which gets ".p12p" from the first pattern
    // "*.p12p"; "Brass.P12P" is left as it is, because the comparison ignores case.
    auto legal = juce::File::createLegalFileName (name.trim());
    if (legal.isEmpty())
        legal = "Untitled";
    const auto extension =
        mode.patterns.isEmpty() ? juce::String() : mode.patterns[0].fromFirstOccurrenceOf ("*", false, false);
    return legal.endsWithIgnoreCase (extension) ? legal : legal + extension;
}

// ---- Layouts ---------------------------------------------------------------------------------------

juce::MemoryBlock FileMan::readFile (const juce::File& file)
{
    juce::MemoryBlock content;
    // Anything that is not an existing file, a folder included, gives an empty block.
    if (file.existsAsFile())
        file.loadFileAsData (content);
    return content;
}

std::vector<ProgramDump::Record> FileMan::readSysExRecords (const void* data, size_t size)
{
    // ".p12p", ".p12b" and ".syx" files are all streams of the instrument's dumps, and the companion
    // reads them with this same reader: a file gives the editor exactly the programs it lists.
    std::vector<ProgramDump::Record> records;
    // Only the record of each whole dump that ProgramFile finds is kept; any other bytes in the
    // stream are dropped.
    for (const auto& p : ProgramFile::read (ProgramFile::Format::sysEx, static_cast<const uint8_t*> (data), size))
        records.push_back (p.record);
    return records;
}

bool FileMan::isSysExFile (const juce::File& file)
{
    return ProgramFile::formatOf (file.getFileName()) == ProgramFile::Format::sysEx;
}

std::optional<ProgramDump::Record> FileMan::readFirstProgram (const void* data, size_t size)
{
    const auto records = readSysExRecords (data, size);
    // An empty list, from an empty file or one without a whole dump, gives nullopt.
    if (records.empty())
        return std::nullopt;
    return records.front();
}

bool FileMan::readSingleProgram (const void* data, size_t size, DSI_Program& into)
{
    const auto record = readFirstProgram (data, size);
    // The parse runs only when a record was found.
    return record.has_value() && into.parse (record->data(), record->size());
}

std::optional<ProgramDump::Collected> FileMan::readProgramBank (const void* data, size_t size)
{
    const auto records = readSysExRecords (data, size);
    if (records.empty())
        return std::nullopt;

    // Whatever the dumps name, they fill the bank in the order found: a bank file is loaded into
    // whichever bank the user chose.
    ProgramDump::Collected collected;
    for (const auto& record : records)
    {
        // Records past the bank's size are ignored, so a file with 150 dumps fills the bank with
        // its first kProgramsPerBank.
        if (collected.count == ProgramDump::kProgramsPerBank)
            break;
        // The k-th record found is re-encoded with collected.count as its number, whatever program
        // number it carried.
        const auto dump = ProgramDump::programDump (record, 0, collected.count);
        collected.dumps.append (dump.getData(), dump.getSize());
        ++collected.count;
    }
    return collected;
}

int FileMan::decodeBank (const ProgramDump::Collected& dumps, Bank_Program& target)
{
    // Returns whatever loadDumps reports, the number of slots filled.
    return target.loadDumps (dumps.dumps.getData(), dumps.dumps.getSize());
}

juce::MemoryBlock FileMan::singleProgramFile (const Bank_Program& bank, int slot)
{
    return bank.slotAsProgramDump (slot, false, 0);
}

juce::MemoryBlock FileMan::programBankFile (const Bank_Program& bank, int bankIndex)
{
    return bank.bankAsDumps (bankIndex);
}

juce::String FileMan::suggestedBankName (int bankIndex)
{
    // Indices 0 to 3 give U1 to U4 and 4 to 7 give F1 to F4, so 5 gives "Program Bank F2"; any
    // other index gets the bare name.
    if (bankIndex >= 0 && bankIndex < 4)
        return "Program Bank U" + juce::String (bankIndex + 1);
    if (bankIndex >= 4 && bankIndex < 8)
        return "Program Bank F" + juce::String (bankIndex - 3);
    return "Program Bank";
}

juce::File FileMan::withDefaultExtension (const juce::File& chosen, const Mode& mode)
{
    // The extension's length includes its dot: "a.p12p" (".p12p") and "a.syx" are kept as they
    // are, while "a.x" (".x", 2 characters) becomes "a.x.p12p" under saveProgram.
    if (chosen.getFileExtension().length() >= 3 || mode.patterns.isEmpty())
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + mode.patterns[0].fromFirstOccurrenceOf ("*", false, false));
}
