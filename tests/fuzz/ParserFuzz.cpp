// Coverage-guided fuzzing of everything that reads bytes from outside: MIDI and SysEx from the
// instrument, MIDI and SysEx from the computer as the built-in simulated instrument takes them, the
// settings, bank, geometry and ports files, host chunks, library files, single program and bank
// files, and every file form of programs.
//
// Each reader is fuzzed on its own: OSTREL_FUZZ_READER names it (see kReaders), and the whole input
// goes to it, handed over in an exact-size buffer so that AddressSanitizer sees any read past its end.
// Its seeds, written to OSTREL_FUZZ_SEEDS before the run, are its real layouts and set the input
// size the fuzzer tries, so a short reader is not fed a bank file's length. Without
// OSTREL_FUZZ_READER the first byte of each input picks the reader.
#include "library/FileMan.h"
#include "library/LibraryStore.h"
#include "midi/MidiCntrState.h"
#include "midi/PortsFile.h"
#include "midi/Prophet12Simulator.h"
#include "model/ProgramFile.h"
#include "plugin/StateChunks.h"
#include "settings/SettingsFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
// One controller for the whole run: no ports, no files.
MidiCntrState& controller()
{
    static MidiCntrState instance ([] {
        MidiCntrState::Environment e;
        e.detached = true;
        return e;
    }());
    return instance;
}

// The instrument's answers as they come off the cable: pieces whose lengths the input chooses.
void feedMidi (const uint8_t* data, size_t size)
{
    auto& c = controller();
    size_t i = 0;
    while (i < size)
    {
        const size_t length = juce::jmin (size - i, (size_t) (data[i] % 200) + 1);
        std::vector<uint8_t> piece (data + i, data + i + length);
        if (piece[0] == 0xF0 || piece[0] >= 0x80 || length > 3)
            c.handleIncomingMidiMessage (nullptr, juce::MidiMessage (piece.data(), (int) piece.size()));
        else
            c.handlePartialSysexMessage (nullptr, piece.data(), (int) piece.size(), 0.0);
        i += length;
    }
    c.takeNotifications();
    c.takeReceivedNrpns();
}

// The simulated instrument's parser, fed the computer's side of the cable in pieces. Whatever comes
// in, each answer must be one whole SysEx message of a length the real instrument sends, and a
// program it dumps must come back unchanged when it is sent to it again.
void feedSimulator (const uint8_t* data, size_t size)
{
    // A fresh instrument for every input, copied over the last one from one made once: making or
    // allocating its 792 programs would be most of what a short input costs.
    static const Prophet12SimulatorCore fresh ([] (int, int) { return ProgramDump::Record {}; });
    static Prophet12SimulatorCore simulator = fresh;
    simulator = fresh;
    std::vector<Prophet12SimulatorCore::Message> answers;
    size_t i = 0;
    while (i < size)
    {
        const size_t length = juce::jmin (size - i, (size_t) (data[i] % 64) + 1);
        simulator.take (data + i, length, answers);
        i += length;
    }

    for (const auto& answer : answers)
    {
        const auto n = answer.size();
        const bool knownLength = n == (size_t) ProgramDump::kProgramDumpBytes ||
                                 n == (size_t) ProgramDump::kEditBufferDumpBytes ||
                                 n == (size_t) Prophet12SimulatorCore::kGlobals + 5;
        if (! knownLength || answer.front() != ProgramDump::kSysExStart || answer.back() != ProgramDump::kSysExEnd ||
            std::any_of (answer.begin() + 1, answer.end() - 1, [] (uint8_t b) { return b >= 0x80; }))
            std::abort();

        if (n == (size_t) ProgramDump::kProgramDumpBytes)
        {
            const int bank = answer[4], program = answer[5];
            const auto before = simulator.getProgram (bank, program);
            std::vector<Prophet12SimulatorCore::Message> none;
            simulator.take (answer.data(), answer.size(), none);
            if (simulator.getProgram (bank, program) != before || ! none.empty())
                std::abort();
        }
    }
}

// The readers of every file form of programs, each fuzzed with files of its own form. What a reader
// finds must survive being written in the same form and read again, so a reader can never hand on a
// program its own writer cannot keep. A bank file puts each program at the slot it names, so the
// programs are compared as a collection, not in order.
void readProgramFile (ProgramFile::Format format, const uint8_t* data, size_t size)
{
    const auto programs = ProgramFile::read (format, data, size);
    const auto capacity = (size_t) ProgramFile::capacityOf (format);
    if (programs.empty() || (capacity > 0 && programs.size() > capacity))
        return;

    const auto written = ProgramFile::write (format, programs);
    if (written.isEmpty())
    {
        // Only dumps that cannot all have a slot of their own are refused.
        if (format != ProgramFile::Format::sysEx && format != ProgramFile::Format::bank)
            std::abort();
        return;
    }
    const auto again = ProgramFile::read (format, static_cast<const uint8_t*> (written.getData()), written.getSize());
    std::vector<ProgramDump::Record> before, after;
    for (const auto& p : programs)
        before.push_back (p.record);
    for (const auto& p : again)
        after.push_back (p.record);
    std::sort (before.begin(), before.end());
    std::sort (after.begin(), after.end());
    if (! std::includes (after.begin(), after.end(), before.begin(), before.end()))
        std::abort();
}

template <ProgramFile::Format format>
void readForm (const uint8_t* bytes, size_t length)
{
    readProgramFile (format, bytes, length);
}

void readSysEx (const uint8_t* bytes, size_t length) { controller().dispatchSysEx (juce::MemoryBlock (bytes, length)); }

void readDumps (const uint8_t* bytes, size_t length)
{
    juce::ignoreUnused (ProgramDump::parseBlock (bytes, length), ProgramDump::unpack (bytes, length));
    const auto found = ProgramDump::collectProgramDumps (bytes, length);
    Bank_Program bank;
    bank.loadDumps (found.dumps.getData(), found.dumps.getSize());
    bank.loadDumps (bytes, length);
}

void readPortsFile (const uint8_t* bytes, size_t length)
{
    PortsFile::Settings settings;
    PortsFile::decode (bytes, length, settings);
}

void readBankImages (const uint8_t* bytes, size_t length)
{
    std::array<Bank_Program, 8> banks;
    std::array<Bank_Program*, 8> targets;
    for (size_t i = 0; i < 8; ++i)
        targets[i] = &banks[i];
    SettingsFiles::decodeBankImages (bytes, length, targets);
}

void readGeometry (const uint8_t* bytes, size_t length)
{
    juce::ignoreUnused (SettingsFiles::decodeGeometry (bytes, length));
}

void readBankChunk (const uint8_t* bytes, size_t length)
{
    StateChunks::restoreBankChunk (controller(), bytes, length);
}

void readProgramChunk (const uint8_t* bytes, size_t length)
{
    StateChunks::restoreProgramChunk (controller(), bytes, length);
}

void readLibraryFile (const uint8_t* bytes, size_t length)
{
    LibraryStore store;
    store.loadImage (bytes, length);
    store.stageFromImage (bytes, length, length > 0 ? bytes[0] % 32 : 0);
    store.commitPending (true);
}

void readSingleProgramFile (const uint8_t* bytes, size_t length)
{
    DSI_Program program;
    FileMan::readSingleProgram (bytes, length, program);
}

void readProgramBankFile (const uint8_t* bytes, size_t length)
{
    if (auto dumps = FileMan::readProgramBank (bytes, length))
    {
        Bank_Program bank;
        FileMan::decodeBank (*dumps, bank);
    }
}

// A ".syx" file as the dialogs that open programs read it: the first dump as a program, the first
// 99 as a bank, every one into the library, whose second import is all duplicates.
void readSysExFile (const uint8_t* bytes, size_t length)
{
    juce::ignoreUnused (FileMan::readFirstProgram (bytes, length));
    if (auto dumps = FileMan::readProgramBank (bytes, length))
    {
        Bank_Program bank;
        FileMan::decodeBank (*dumps, bank);
    }
    juce::MemoryBlock image;
    for (const auto& record : FileMan::readSysExRecords (bytes, length))
        image.append (record.data(), record.size());
    LibraryStore store;
    for (bool append : { false, true })
    {
        store.stageFromImage (image.getData(), image.getSize(), 0);
        const int added = store.commitPendingRefusingDuplicates (append);
        if (append && added != 0)
            std::abort();
    }
}

void readRecord (const uint8_t* bytes, size_t length)
{
    DSI_Program program;
    program.parse (bytes, length);
    program.setData (bytes, length);
    juce::ignoreUnused (program.name());
}

struct Reader
{
    const char* name;
    void (*read) (const uint8_t* bytes, size_t length);
    size_t maxLength; // the longest input tried: a whole file where that is cheap, a few programs where not
};

// Readers that loop over programs see their loops with a few programs; the bank chunk and the
// simulator's session take whole ones, since their edge cases sit at the full length. Each file form
// of programs takes a whole file of its form and some more, so its later paths are reached.
constexpr size_t kShort = 4096;
constexpr size_t kFewPrograms = 4 * 1178 + 64;
constexpr size_t kBankChunk = 102430 + 64;
constexpr size_t kBankFile = 99 * 1178 + 1024;      // 99 program dumps
constexpr size_t kSysExFile = 2 * 99 * 1178 + 1024; // two banks' dumps: past a bank, into the next
constexpr size_t kLibraryFile = 13 + 120 * 1024 + 13;
constexpr size_t kPresetBankFile = 102430 + 1024;

// Every reader, by the name OSTREL_FUZZ_READER gives; without it the first byte picks the reader by
// its index here.
constexpr Reader kReaders[] = {
    { "midi-in", feedMidi, kShort },
    { "sysex-in", readSysEx, kShort },
    { "dumps", readDumps, kFewPrograms },
    { "ports-file", readPortsFile, kShort },
    { "bank-images", readBankImages, kFewPrograms },
    { "geometry", readGeometry, kShort },
    { "bank-chunk", readBankChunk, kBankChunk },
    { "program-chunk", readProgramChunk, kShort },
    { "library-file", readLibraryFile, kFewPrograms },
    { "single-program-file", readSingleProgramFile, kShort },
    { "program-bank-file", readProgramBankFile, kBankFile },
    { "record", readRecord, kShort },
    { "simulator", feedSimulator, kShort },
    { "syx-file", readSysExFile, kFewPrograms },
    { "form-syx", readForm<ProgramFile::Format::sysEx>, kSysExFile },
    { "form-p12p", readForm<ProgramFile::Format::program>, kShort },
    { "form-p12b", readForm<ProgramFile::Format::bank>, kBankFile },
    { "form-p12l", readForm<ProgramFile::Format::library>, kLibraryFile },
    { "form-fxb", readForm<ProgramFile::Format::presetBank>, kPresetBankFile },
    { "form-fxp", readForm<ProgramFile::Format::preset>, kShort },
};
constexpr int kNoReader = -1;

// The reader this run fuzzes alone, or kNoReader for all of them.
int chosenReader = kNoReader;

// Well-formed inputs for the readers, written into the corpus folder before the run so that the
// fuzzer starts from the real layouts and mutates them. A run of one reader gets only its seeds.
void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    auto seed = [&] (const char* readerName, const juce::String& name, const void* bytes, size_t size) {
        const auto reader =
            (int) (std::find_if (std::begin (kReaders), std::end (kReaders),
                                 [&] (const Reader& r) { return std::strcmp (r.name, readerName) == 0; }) -
                   std::begin (kReaders));
        if (chosenReader != kNoReader && reader != chosenReader)
            return;
        juce::MemoryBlock block;
        const auto selector = (uint8_t) reader;
        if (chosenReader == kNoReader)
            block.append (&selector, 1);
        block.append (bytes, size);
        folder.getChildFile ("seed-" + name).replaceWithData (block.getData(), block.getSize());
    };
    // A seed longer than its reader's inputs is cut to the reader's length.
    auto seedBlock = [&] (const char* readerName, const juce::String& name, const juce::MemoryBlock& b) {
        const auto* reader = std::find_if (std::begin (kReaders), std::end (kReaders),
                                           [&] (const Reader& r) { return std::strcmp (r.name, readerName) == 0; });
        seed (readerName, name, b.getData(), juce::jmin (b.getSize(), reader->maxLength - 1));
    };

    Bank_Program bank;
    bank.loadFactory (0);
    const auto programDump = bank.slotAsProgramDump (3, true, 2);
    const auto editDump = bank.slotAsProgramDump (4, false, 0);
    seedBlock ("midi-in", "midi-program-dump", programDump);
    seedBlock ("sysex-in", "sysex-edit-buffer", editDump);
    const uint8_t globals[] = { 0xF0, 0x01, 0x2A, 0x0F, 12, 50, 1, 0, 0, 0, 1, 1, 1, 1, 3, 0xF7 };
    seed ("sysex-in", "sysex-globals", globals, sizeof (globals));
    seedBlock ("dumps", "dumps", bank.bankAsDumps (1));
    seedBlock ("ports-file", "ports", PortsFile::encode ({}));

    std::array<const Bank_Program*, 8> banks;
    banks.fill (&bank);
    seedBlock ("bank-images", "bank-images-full", SettingsFiles::encodeBankImages (banks));
    seedBlock ("geometry", "geometry", SettingsFiles::encodeGeometry ({}));

    juce::MemoryBlock chunk;
    StateChunks::appendBankChunk (controller(), chunk);
    seedBlock ("bank-chunk", "bank-chunk", chunk);
    chunk.reset();
    StateChunks::appendProgramChunk (controller(), chunk);
    seedBlock ("program-chunk", "program-chunk", chunk);

    LibraryStore library;
    library.stageFromBank (bank.slotBytes(), 3);
    library.commitPending (true);
    seedBlock ("library-file", "library", library.buildFileImage());
    seedBlock ("single-program-file", "single-program", FileMan::singleProgramFile (bank, 5));
    seedBlock ("program-bank-file", "program-bank", FileMan::programBankFile (bank, 0));
    seed ("record", "record", bank.slotBytes(), 1024);

    // The computer's side of a session: requests, an edit, a program change, a dump to store.
    juce::MemoryBlock session;
    const uint8_t talk[] = { 0xF0, 0x01, 0x2A, 0x0E, 0xF7, 0xF0, 0x01, 0x2A, 0x06, 0xF7, 0xB0, 99,   0, 98, 85,  6,
                             0,    38,   77,   0xB0, 32,   2,    0xC0, 17,   0xF0, 0x01, 0x2A, 0x05, 2, 17, 0xF7 };
    session.append (talk, sizeof (talk));
    session.append (programDump.getData(), programDump.getSize());
    seedBlock ("simulator", "simulator-session", session);

    // Whole files of every form of programs, and a download of dumps from two banks and an edit buffer.
    juce::MemoryBlock twoBanks = bank.bankAsDumps (1);
    Bank_Program other;
    other.loadFactory (3);
    twoBanks.append (other.bankAsDumps (2).getData(), (size_t) Bank_Program::kBankDumpBytes);
    twoBanks.append (editDump.getData(), editDump.getSize());
    seedBlock ("form-syx", "two-banks", twoBanks);
    seedBlock ("form-syx", "session", session);
    std::vector<ProgramFile::Program> whole (99);
    for (int s = 0; s < 99; ++s)
        whole[(size_t) s].record = bank.getSlot (s);
    seedBlock ("form-p12p", "program", ProgramFile::write (ProgramFile::Format::program, { whole[5] }));
    seedBlock ("form-p12b", "bank", FileMan::programBankFile (bank, 0));
    seedBlock ("form-p12b", "bank-of-three",
               ProgramFile::write (ProgramFile::Format::bank, { whole[0], whole[1], whole[2] }, 1));
    seedBlock ("form-p12l", "library", ProgramFile::write (ProgramFile::Format::library, whole));
    seedBlock ("form-fxb", "preset-bank", ProgramFile::write (ProgramFile::Format::presetBank, whole));
    seedBlock ("form-fxp", "preset", ProgramFile::write (ProgramFile::Format::preset, { whole[7] }));

    // A download: text, another maker's message, an edit buffer, a program dump and a cut one.
    juce::MemoryBlock download ("patch pack\n", 11);
    const uint8_t foreign[] = { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7 };
    download.append (foreign, sizeof (foreign));
    download.append (editDump.getData(), editDump.getSize());
    download.append (programDump.getData(), programDump.getSize());
    download.append (programDump.getData(), 700);
    seedBlock ("syx-file", "syx-download", download);
    seedBlock ("form-syx", "syx-download", download);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    if (const char* name = std::getenv ("OSTREL_FUZZ_READER"))
    {
        const auto found = std::find_if (std::begin (kReaders), std::end (kReaders),
                                         [&] (const Reader& r) { return std::strcmp (r.name, name) == 0; });
        if (found == std::end (kReaders))
        {
            std::fprintf (stderr, "OSTREL_FUZZ_READER: no reader is called '%s'\n", name);
            std::abort();
        }
        chosenReader = (int) (found - std::begin (kReaders));

        // The reader's own input length, unless the command line gives one.
        static std::vector<char*> arguments (*argv, *argv + *argc);
        static std::string maxLength = "-max_len=" + std::to_string (found->maxLength);
        const bool given = std::any_of (arguments.begin(), arguments.end(),
                                        [] (const char* a) { return std::strncmp (a, "-max_len=", 9) == 0; });
        if (! given)
        {
            arguments.insert (arguments.begin() + 1, maxLength.data());
            arguments.push_back (nullptr);
            *argc += 1;
            *argv = arguments.data();
        }
    }
    if (const char* seeds = std::getenv ("OSTREL_FUZZ_SEEDS"))
        writeSeeds (juce::File (seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (chosenReader != kNoReader)
    {
        const std::vector<uint8_t> input (data, data + size); // exactly the bytes, no more
        kReaders[chosenReader].read (input.data(), input.size());
        return 0;
    }

    if (size < 1)
        return 0;
    const std::vector<uint8_t> input (data + 1, data + size);
    kReaders[data[0] % std::size (kReaders)].read (input.data(), input.size());
    return 0;
}
