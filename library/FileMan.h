#pragma once

#include "library/FileDialogs.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"

#include <optional>
#include <vector>

// Single program files (".p12p": one edit-buffer dump), program bank files (".p12b": 99 program
// dumps) and the dialogs every file command goes through. One FileMan serves one command.
//
// The dialogs answer later, on the message thread. The owner (a panel of the editor) may be gone by
// then, because the user closed the editor with a dialog open: an answer that finds its FileMan
// destroyed is dropped, and neither the FileMan nor the caller's `done` is touched.
class FileMan
{
public:
    // The chooser modes. Their numbers are the ones the library page's file menus and the stored
    // dialog settings use; "open" modes read, "save" modes write.
    enum ModeId : int
    {
        openProgram = 1,
        openBank = 3,
        openLibrary = 4,
        openFxBank = 10,
        openFxPreset = 11,
        saveProgram = 101,
        saveProgramSysEx = 102,
        saveBank = 103,
        saveLibrary = 104,
        saveBankSysEx = 105,
        exportLibrarySysEx = 106,
        saveFxBank = 110,
        saveFxPreset = 111,
    };

    struct Mode
    {
        int id;
        bool save;
        const char* title;
        juce::StringArray patterns;
    };
    // The mode of `id`, nullptr for others. The dialogs that open programs also take ".syx" files.
    static const Mode* modeFor (int id);

    FileMan (std::shared_ptr<FileDialogs> dialogs, juce::File saveFolder);

    // The dialog of `mode`, titled `title` when one is given; true (and the chosen file set) unless
    // the user cancelled.
    void choose (int mode, const juce::String& suggestedName, std::function<void (bool)> done,
                 const juce::String& title = {});

    // openProgram, then the file's first whole program or edit-buffer dump into getProgram().
    void loadSingleProgram (std::function<void (bool)> done);
    // openBank, then the file's first 99 whole dumps of either kind into getBankDumps().
    void loadProgramBank (std::function<void (bool)> done);
    // A save dialog of `mode`, then the bytes written to the chosen file. The dialog suggests the
    // name with the mode's extension; when the extension is appended to the name typed and that file
    // exists, the user is asked before it is replaced. `done` is false when the user cancelled or
    // the write failed (then getWriteError() says which file and why).
    void saveBytes (const juce::MemoryBlock& bytes, int mode, const juce::String& suggestedName,
                    std::function<void (bool)> done);
    // The same with bytes made only once the user has confirmed the dialog.
    void saveBytes (std::function<juce::MemoryBlock()> produce, int mode, const juce::String& suggestedName,
                    std::function<void (bool)> done);
    // Writes `bytes` to `file` (atomically), remembering the failure for getWriteError().
    bool write (const juce::File& file, const juce::MemoryBlock& bytes);
    // Empty unless the last write failed: the file's name and the reason, for the user.
    const juce::String& getWriteError() const noexcept { return writeError; }
    static juce::String failureText (const juce::File& file, const juce::String& reason);

    const juce::File& getChosenFile() const noexcept { return chosenFile; }
    const juce::MemoryBlock& getFileContent() const noexcept { return fileContent; }
    const juce::MemoryBlock& getSingleProgramMessage() const noexcept { return singleProgramMessage; }
    DSI_Program& getProgram() noexcept { return program; }
    const ProgramDump::Collected& getBankDumps() const noexcept { return bankDumps; }

    // ---- The file layouts, as pure functions ----------------------------------------------------
    static juce::MemoryBlock readFile (const juce::File& file); // empty when missing
    // ".p12p", ".p12b" and ".syx" files alike: the instrument's program and edit-buffer dumps among
    // any other bytes and messages, of which only whole dumps count (ProgramFile::read).
    static std::vector<ProgramDump::Record> readSysExRecords (const void* data, size_t size); // every one
    static std::optional<ProgramDump::Record> readFirstProgram (const void* data, size_t size);
    static bool readSingleProgram (const void* data, size_t size, DSI_Program& into); // the first
    static bool isSysExFile (const juce::File& file);                                 // by its extension
    // The first 99, as program dumps addressed to slots 0.. in the order found.
    static std::optional<ProgramDump::Collected> readProgramBank (const void* data, size_t size);
    // Dump k into slot k; the numbers inside the dumps are not used. Returns the slots filled.
    static int decodeBank (const ProgramDump::Collected& dumps, Bank_Program& target);

    static juce::MemoryBlock singleProgramFile (const Bank_Program& bank, int slot);
    static juce::MemoryBlock programBankFile (const Bank_Program& bank, int bankIndex);

    // "Program Bank U1" .. "Program Bank U4", "Program Bank F1" .. "Program Bank F4".
    static juce::String suggestedBankName (int bankIndex);
    // A chosen save name whose extension (dot included) is shorter than 3 characters gets the
    // mode's first pattern appended.
    static juce::File withDefaultExtension (const juce::File& chosen, const Mode& mode);
    // The name a save dialog suggests: made legal as a file name ("Untitled" when nothing is left),
    // with the mode's extension unless it already ends with it.
    static juce::String suggestedFileName (const juce::String& name, const Mode& mode);

private:
    // Lives exactly as long as this FileMan; the dialogs' callbacks hold it weakly.
    std::shared_ptr<char> alive = std::make_shared<char> (0);
    std::shared_ptr<FileDialogs> dialogs;
    juce::File saveFolder;

    juce::File chosenFile;
    juce::String writeError;
    juce::MemoryBlock fileContent, singleProgramMessage;
    DSI_Program program;
    ProgramDump::Collected bankDumps;
};
