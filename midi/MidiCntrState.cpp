/*
 * Holds one editor instance's state: the settings block, eight banks and a program bank read from
 * files, the program being edited, the ports, and the traffic in both directions. The constructor
 * builds these in a fixed order: settings, banks, program bank, current program, follow flags,
 * ports, published host bytes, hand-over; then, unless detached, the file keeper, the ports file
 * and the opened ports. MIDI from the input thread is parsed here: notes and wheels become
 * notifications, controllers build NRPNs queued for the editor, and SysEx is gathered and
 * dispatched as program or global dumps. Everything sent goes through MIDI_PORTS_Control. dataLock
 * guards the banks, settings, edit buffer and global block, and is released before notifications
 * go out.
 */
#include "midi/MidiCntrState.h"
#include "model/FactoryData.h"
#include "model/GlobalSettings.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace
{
// Steady-clock milliseconds, which never go back when the wall clock is changed; passed to the
// current program as the time of each byte it stores.
int64_t nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

// A program index is bank * kSlots + slot, so index kSlots + 5 names bank 1, slot 5.
constexpr int kSlots = ProgramDump::kProgramsPerBank;
constexpr int kProgramIndexLimit = ProgramDump::kBanks * kSlots; // 792

// Controllers of the instrument's MIDI implementation.
constexpr int kCcModWheel = 1, kCcDataMsb = 6, kCcSlider1 = 14, kCcSlider2 = 15, kCcSliderPress = 17,
              kCcBankSelectLsb = 32, kCcDataLsb = 38, kCcNrpnLsb = 98, kCcNrpnMsb = 99;

// SysEx requests: F0 01 2A <command> ... F7.
constexpr uint8_t kRequestProgram = 0x05, kRequestEditBuffer = 0x06, kRequestGlobals = 0x0E, kGlobalDump = 0x0F;
constexpr uint8_t kUniversalNonRealtime = 0x7E, kIdentityReply = 0x06;

// Any bank number from 0 below ProgramDump::kBanks; -1, meaning no bank, fails.
bool isValidBank (int bank) noexcept { return bank >= 0 && bank < ProgramDump::kBanks; }
bool isValidProgram (int program) noexcept { return program >= 0 && program < kSlots; }

// Copies the listed bytes, in order, into a new block for ports->sendSysEx.
juce::MemoryBlock sysEx (std::initializer_list<uint8_t> bytes)
{
    return juce::MemoryBlock (bytes.begin(), bytes.size());
}

// Reads past the end as 0, so a short message can be tested at any index; a three-byte message
// gives 0 at index 3.
uint8_t byteAt (const juce::MemoryBlock& block, size_t index)
{
    return index < block.getSize() ? static_cast<const uint8_t*> (block.getData())[index] : 0;
}

// Indexed by bank number: the constructor names bank b with entry b, so the first four are the
// user banks and the last four the factory banks.
const char* const bankNames[] = { "User Bank 1",    "User Bank 2",    "User Bank 3",    "User Bank 4",
                                  "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4" };
} // namespace

// Delegates with a default-constructed Environment.
MidiCntrState::MidiCntrState() : MidiCntrState (Environment {}) {}

MidiCntrState::MidiCntrState (Environment environment)
    : table (ParameterTable::get()),
      folder (environment.applicationData ? SettingsFiles::Folder (*environment.applicationData)
                                          : SettingsFiles::Folder()),
      detached (environment.detached)
{
    // A detached instance starts from fresh settings and never reads the settings file.
    settings = detached ? SettingsFiles::freshSettings() : SettingsFiles::loadSettings (folder.settingsFile());

    // A channel byte outside 1..16 is replaced in the block as well, so the block later written
    // holds a valid channel; a stored 0 becomes channel 1.
    const int channel = settings[SettingsFiles::kMidiChannelByte];
    if (channel >= 1 && channel <= 16)
    {
        midiChannel = channel;
    }
    else
    {
        midiChannel = 1;
        settings[SettingsFiles::kMidiChannelByte] = 1;
    }

    // The banks exist before loadBanksFromFile fills them, since it loads each one in place.
    for (int b = 0; b < kBanks; ++b)
        banks[(size_t) b] = std::make_unique<Bank_Program> (bankNames[b]);
    loadBanksFromFile();

    // The program bank is kept apart from the eight banks and starts as factory bank 0.
    programBank = std::make_unique<Bank_Program> ("Program Bank");
    programBank->loadFactory (0);
    // A fresh instance edits the first host program, as its state chunk says; nothing is sent.
    programBank->setEditBuffer (programBank->getSlot (0));
    // Built from the edit buffer only after it holds slot 0, so the current program starts as that
    // slot.
    current = std::make_unique<CurrentProgram> (programBank->editBufferData());

    // The flags are set before the input opens: its first program change may already need them.
    reservedSwitch = settings[SettingsFiles::kReservedSwitchByte] == 1;
    followProgramChange = settings[SettingsFiles::kFollowProgramChangeByte] == 1;

    // The ports are made only after the flags they may need are read; the environment's devices
    // move into them.
    ports = std::make_unique<MIDI_PORTS_Control> (std::move (environment.devices));
    // Fills the host's atomic copy from the edit buffer before the hand-over exists, so the host's
    // first reads see slot 0.
    publishHostBytes();
    // The hand-over's worker applies host values through applyHostValue and host program loads
    // through sendCurrentSlot.
    handOver = std::make_unique<HostHandOver> ([this] (int position, int value) { applyHostValue (position, value); },
                                               [this] { sendCurrentSlot(); });
    // A detached instance keeps no files and opens no ports.
    if (detached)
        return;

    // Started after the banks and settings are loaded, so each file's base snapshot holds what was
    // read.
    startFileKeeper (environment.fileDelayMilliseconds);

    loadPortsFile();
    // A name shorter than three characters opens nothing (index 0); a name not in the list gives
    // indexOf -1, plus one, also 0; a name at list position 2 gives index 3.
    auto openByName = [] (const juce::String& name, const juce::StringArray& names) {
        return name.length() >= 3 ? names.indexOf (name) + 1 : 0;
    };
    // This instance is the input's callback, so incoming MIDI reaches handleIncomingMidiMessage.
    ports->reopenInput (openByName (portSettings.input, ports->getDevices().getInputNames()), this);
    // The remembered link choice is set before the output opens, so the first message is already
    // paced the right way.
    applyLinkChoice (portSettings.output);
    ports->reopenOutput (openByName (portSettings.output, ports->getDevices().getOutputNames()));
}

MidiCntrState::~MidiCntrState()
{
    // The hand-over is stopped first: its callbacks send through the ports, which go next.
    handOver->stop();
    ports.reset(); // stops the input first, so no callback runs while the rest goes
    // Both files are written as the instance goes (after a write in flight), with every program that
    // came in, merged with what other instances wrote.
    if (fileKeeper != nullptr)
        fileKeeper->close();
}

// ---- Files -----------------------------------------------------------------------------------------

void MidiCntrState::loadBanksFromFile()
{
    // Start from the built-in banks: user bank k and factory bank k both hold factory bank k. A saved
    // image then replaces whatever it holds in full.
    for (int b = 0; b < kBanks; ++b)
        banks[(size_t) b]->loadFactory (b % FactoryData::kBanks);

    // Detached, or with no bank file, the banks keep the built-in contents just loaded.
    juce::MemoryBlock content;
    if (detached || ! folder.bankFile().loadFileAsData (content))
        return;

    // decodeBankImages fills the banks through these pointers, in bank order.
    std::array<Bank_Program*, kBanks> targets;
    for (int b = 0; b < kBanks; ++b)
        targets[(size_t) b] = banks[(size_t) b].get();
    SettingsFiles::decodeBankImages (content.getData(), content.getSize(), targets);
}

void MidiCntrState::startFileKeeper (int delayMilliseconds)
{
    // The settings file is kept as one fixed-size block.
    SettingsKeeper::KeptFile settingsFile;
    settingsFile.file = folder.settingsFile();
    settingsFile.layout = { 0, 1, (size_t) SettingsFiles::kSettingsBytes, (size_t) SettingsFiles::kSettingsBytes };
    // Takes the block through getSettingsBlock, so each snapshot is copied under dataLock.
    settingsFile.snapshot = [this] {
        const auto block = getSettingsBlock();
        return SettingsKeeper::Bytes (block.begin(), block.end());
    };
    // An instance goes on with its own channel and switches; what another one set reaches the file.
    // A channel byte out of range is channel 1 to every instance (as this one took it), and is
    // written so.
    settingsFile.base = settingsFile.snapshot();
    settingsFile.tidy = [] (SettingsKeeper::Bytes& block) {
        if (auto& channel = block[(size_t) SettingsFiles::kMidiChannelByte]; channel < 1 || channel > 16)
            channel = 1;
    };

    // The bank file is kept as a marker followed by one record per slot of every bank, so other
    // instances' changes can be merged slot by slot.
    SettingsKeeper::KeptFile bankFile;
    bankFile.file = folder.bankFile();
    bankFile.layout = { (size_t) SettingsFiles::kBankMarkerBytes, (size_t) ProgramDump::kRecordBytes,
                        (size_t) (kBanks * kSlots), (size_t) SettingsFiles::kMinBankFileBytes };
    // Each write snapshots the banks as they are then; adopt hands merged slots from other
    // instances to takeInSlots.
    bankFile.snapshot = [this] { return bankImage(); };
    bankFile.adopt = [this] (const auto& units, const auto& merged, const auto& ours) {
        takeInSlots (units, merged, ours);
    };
    bankFile.base = bankImage();

    std::vector<SettingsKeeper::KeptFile> kept;
    // The order here must match kSettingsFileIndex and kBankFileIndex, which markChanged and
    // writeNow pass as indices into this list.
    kept.push_back (std::move (settingsFile)); // kSettingsFileIndex
    kept.push_back (std::move (bankFile));     // kBankFileIndex
    // The failure is recorded under dataLock and posted after the lock is released;
    // takeWriteFailure hands it to the editor once.
    auto reportFailure = [this] (const juce::File& file, const juce::String& reason) {
        {
            const ScopedDataLock sl (dataLock);
            writeFailure = { file, reason };
        }
        postNotification (Notification::kFileNotWritten);
    };
    fileKeeper = std::make_unique<SettingsKeeper> (std::move (kept), std::move (reportFailure), delayMilliseconds);
}

SettingsKeeper::Bytes MidiCntrState::bankImage() const
{
    // The banks are encoded under dataLock so no slot changes halfway; converting to bytes needs
    // no lock.
    juce::MemoryBlock image;
    {
        const ScopedDataLock sl (dataLock);
        std::array<const Bank_Program*, kBanks> sources;
        for (int b = 0; b < kBanks; ++b)
            sources[(size_t) b] = banks[(size_t) b].get();
        image = SettingsFiles::encodeBankImages (sources);
    }
    const auto* bytes = static_cast<const uint8_t*> (image.getData());
    return SettingsKeeper::Bytes (bytes, bytes + image.getSize());
}

// Each unit is a slot number across all banks: unit kSlots + 2 is bank 1, slot 2, found at
// kBankMarkerBytes + unit * kRecordBytes in both images. A merged slot is taken only where this
// instance's slot still equals what it wrote, so an edit made since that write survives. Units
// outside the banks or beyond the merged image are skipped.
void MidiCntrState::takeInSlots (const std::vector<size_t>& units, const SettingsKeeper::Bytes& merged,
                                 const SettingsKeeper::Bytes& ours)
{
    bool taken = false;
    {
        const ScopedDataLock sl (dataLock);
        for (const auto unit : units)
        {
            const int bank = (int) unit / kSlots, slot = (int) unit % kSlots;
            const size_t at = (size_t) SettingsFiles::kBankMarkerBytes + unit * (size_t) ProgramDump::kRecordBytes;
            if (! isValidBank (bank) || at + (size_t) ProgramDump::kRecordBytes > merged.size())
                continue;
            auto& target = *banks[(size_t) bank];
            // Changed here since the write read it: this instance's newer program stays and goes to
            // the file with the next write.
            if (std::memcmp (target.slotBytes() + (size_t) slot * ProgramDump::kRecordBytes, ours.data() + at,
                             (size_t) ProgramDump::kRecordBytes) != 0)
                continue;
            Record record;
            std::copy_n (merged.data() + at, record.size(), record.begin());
            target.putSlot (slot, record);
            taken = true;
        }
    }
    // Posted after dataLock is released, and only when at least one slot was replaced.
    if (taken)
        postNotification (Notification::kBankChanged);
}

// 0 for any bank that is not one of the eight, the program bank included.
uint64_t MidiCntrState::bankRevision (int bank) const noexcept
{
    return isValidBank (bank) ? banks[(size_t) bank]->getRevision() : 0;
}

// Marks the bank file for the keeper's delayed write; without a keeper (detached) nothing is
// marked.
void MidiCntrState::banksChanged() const
{
    if (fileKeeper != nullptr)
        fileKeeper->markChanged (kBankFileIndex);
}

// With a keeper the bank file is written at once through it, so the merge with other instances
// still applies; detached, the image is written directly. A failure comes back with the file and
// its reason, success as an empty result.
SettingsFiles::WriteResult MidiCntrState::saveBanks()
{
    const auto file = folder.bankFile();
    auto write = [&] {
        const auto image = bankImage();
        return writeAtomicallyWithReason (file, image.data(), image.size());
    };
    const auto result = fileKeeper != nullptr ? fileKeeper->writeNow (kBankFileIndex) : write();
    if (result.failed())
        return { file, result.getErrorMessage() };
    return {};
}

// Same as saveBanks, for the settings block.
SettingsFiles::WriteResult MidiCntrState::saveSettings()
{
    const auto file = folder.settingsFile();
    const auto result = fileKeeper != nullptr ? fileKeeper->writeNow (kSettingsFileIndex)
                                              : SettingsFiles::saveSettings (file, getSettingsBlock());
    if (result.failed())
        return { file, result.getErrorMessage() };
    return {};
}

// Has the keeper write whatever is marked as changed; no-op when detached.
void MidiCntrState::writePendingFiles()
{
    if (fileKeeper != nullptr)
        fileKeeper->flush();
}

// Returns the last failure and leaves an empty one, so each failure is reported once.
SettingsFiles::WriteResult MidiCntrState::takeWriteFailure()
{
    const ScopedDataLock sl (dataLock);
    return std::exchange (writeFailure, {});
}

SettingsFiles::SettingsBlock MidiCntrState::getSettingsBlock() const
{
    const ScopedDataLock sl (dataLock);
    return settings;
}

// An out-of-range channel is ignored; the channel and its settings byte change together under
// dataLock before the file is marked.
void MidiCntrState::setMidiChannel (int channel)
{
    if (channel < 1 || channel > 16)
        return;
    {
        const ScopedDataLock sl (dataLock);
        midiChannel = channel;
        settings[SettingsFiles::kMidiChannelByte] = (uint8_t) channel;
    }
    if (fileKeeper != nullptr)
        fileKeeper->markChanged (kSettingsFileIndex);
}

// The flag and its settings byte change together, so the next settings write records the choice.
void MidiCntrState::setFollowProgramChange (bool follow)
{
    {
        const ScopedDataLock sl (dataLock);
        followProgramChange = follow;
        settings[SettingsFiles::kFollowProgramChangeByte] = follow ? 1 : 0;
    }
    if (fileKeeper != nullptr)
        fileKeeper->markChanged (kSettingsFileIndex);
}

// ---- Ports -----------------------------------------------------------------------------------------

void MidiCntrState::selectInput (int listIndex)
{
    // List index 0 stores PortsFile::kNone; an index past the list keeps the stored name, yet the
    // port is still reopened with that index.
    const auto names = ports->getDevices().getInputNames();
    {
        const ScopedDataLock sl (dataLock);
        if (listIndex == 0)
            portSettings.input = PortsFile::kNone;
        else if (juce::isPositiveAndNotGreaterThan (listIndex, names.size()))
            portSettings.input = names[listIndex - 1];
    }
    ports->reopenInput (listIndex, this);
}

// Stores the chosen output name as selectInput does for the input.
void MidiCntrState::selectOutput (int listIndex)
{
    const auto names = ports->getDevices().getOutputNames();
    {
        const ScopedDataLock sl (dataLock);
        if (listIndex == 0)
            portSettings.output = PortsFile::kNone;
        else if (juce::isPositiveAndNotGreaterThan (listIndex, names.size()))
            portSettings.output = names[listIndex - 1];
    }
    // The port's link is known before it opens, so its first message already goes the right way.
    applyLinkChoice (juce::isPositiveAndNotGreaterThan (listIndex, names.size()) ? names[listIndex - 1]
                                                                                 : juce::String());
    ports->reopenOutput (listIndex);
}

// Looks up the choice remembered for this output name, or automatic; passed with forTheOpenPort
// false, so the port still open keeps its pacing until the new one opens.
void MidiCntrState::applyLinkChoice (const juce::String& outputName)
{
    auto choice = OutputLink::Choice::automatic;
    {
        const ScopedDataLock sl (dataLock);
        if (const auto found = linkChoices.find (outputName); found != linkChoices.end())
            choice = found->second;
    }
    ports->setLinkChoice (choice, false);
}

// Automatic removes the name's entry, so only other choices are remembered; with no output open
// nothing is remembered, but the port is still told.
void MidiCntrState::setOutputLinkChoice (OutputLink::Choice choice)
{
    const auto name = ports->getOutputName();
    if (name.isNotEmpty())
    {
        const ScopedDataLock sl (dataLock);
        if (choice == OutputLink::Choice::automatic)
            linkChoices.erase (name);
        else
            linkChoices[name] = choice;
    }
    ports->setLinkChoice (choice);
}

OutputLink::Choice MidiCntrState::getOutputLinkChoice() const { return ports->getLinkChoice(); }

// A missing or unreadable ports file, or one under three bytes, is replaced by writing the current
// settings, and nothing is read.
void MidiCntrState::loadPortsFile()
{
    const auto file = folder.portsFile();
    juce::MemoryBlock content;
    if (! file.existsAsFile() || ! file.loadFileAsData (content) || content.getSize() < 3)
    {
        savePortsFile();
        return;
    }

    // The link choices are read from their own file beside the ports file, if it is there.
    juce::MemoryBlock links;
    if (file.getSiblingFile (PortsFile::kLinkFileName).loadFileAsData (links))
    {
        const ScopedDataLock sl (dataLock);
        linkChoices = PortsFile::decodeLinks (links.getData(), links.getSize());
    }

    const ScopedDataLock sl (dataLock);
    PortsFile::decode (content.getData(), content.getSize(), portSettings);
    // A buffer size of 0 in the file leaves the port's own value.
    if (portSettings.sysExBufferSize != 0)
        ports->setSysExBufferSize (portSettings.sysExBufferSize);
}

SettingsFiles::WriteResult MidiCntrState::savePortsFile()
{
    juce::MemoryBlock content, links;
    {
        const ScopedDataLock sl (dataLock);
        // The port's buffer size is copied into the settings first, so the file records what the
        // port uses.
        portSettings.sysExBufferSize = ports->getSysExBufferSize();
        content = PortsFile::encode (portSettings);
        links = PortsFile::encodeLinks (linkChoices);
    }
    const auto portsFile = folder.portsFile();
    // The ports file goes first; if it fails the link file is left as it was.
    if (const auto result = writeAtomicallyWithReason (portsFile, content.getData(), content.getSize());
        result.failed())
        return { portsFile, result.getErrorMessage() };
    // Only while a choice is made: with every port automatic there is no second file.
    const auto linkFile = portsFile.getSiblingFile (PortsFile::kLinkFileName);
    // JUCE's deleteFile also returns true when there was no file, so a missing link file is no
    // failure.
    if (links.getSize() > 0)
    {
        if (const auto result = writeAtomicallyWithReason (linkFile, links.getData(), links.getSize()); result.failed())
            return { linkFile, result.getErrorMessage() };
    }
    else if (! linkFile.deleteFile())
        return { linkFile, "the old file could not be removed" };
    return {};
}

PortsFile::Settings MidiCntrState::getPortSettings() const
{
    const ScopedDataLock sl (dataLock);
    return portSettings;
}

// ---- Programs and banks ----------------------------------------------------------------------------

Bank_Program& MidiCntrState::bankObject (int bank) const
{
    // Any index other than the eight banks yields the program bank; callers let only kProgramBank
    // reach it.
    return isValidBank (bank) ? *banks[(size_t) bank] : *programBank;
}

// A bank that is neither one of the eight nor kProgramBank gives an empty record.
MidiCntrState::Record MidiCntrState::getSlot (int bank, int slot) const
{
    if (! isValidBank (bank) && bank != kProgramBank)
        return {};
    const ScopedDataLock sl (dataLock);
    return bankObject (bank).getSlot (slot);
}

void MidiCntrState::putSlot (int bank, int slot, const Record& record)
{
    if (! isValidBank (bank) && bank != kProgramBank)
        return;
    const ScopedDataLock sl (dataLock);
    const BankWatch watch (*this, bank);
    bankObject (bank).putSlot (slot, record);
}

juce::String MidiCntrState::getSlotName (int bank, int slot) const
{
    if (! isValidBank (bank) && bank != kProgramBank)
        return {};
    const ScopedDataLock sl (dataLock);
    return bankObject (bank).slotName (slot);
}

juce::String MidiCntrState::getBankName (int bank) const
{
    if (! isValidBank (bank) && bank != kProgramBank)
        return {};
    return bankObject (bank).getName();
}

// ---- Parameter values ------------------------------------------------------------------------------

void MidiCntrState::setCurrentNumbers (int bank, int program) noexcept
{
    // Not under dataLock; both numbers are read by the input thread and the message thread alike.
    currentBank = bank;
    currentProgram = program;
}

void MidiCntrState::setProgramIndex (int index)
{
    // Indices outside 0..kProgramIndexLimit - 1 change nothing; index kSlots * 2 + 7 sets bank 2,
    // program 7.
    if (index < 0 || index >= kProgramIndexLimit)
        return;
    setCurrentNumbers (index / kSlots, index % kSlots);
}

// Program bytes are stored under dataLock with the time, and the outcome is delivered after the
// lock is released. The result says whether the edit is shown, false while comparing. A negative
// program number clears the bank and program; performance positions are stored from kSlider1.
// Every position past the program bytes returns true.
bool MidiCntrState::storeValue (int position, int value, ProgramHistory::Source source)
{
    if (position < 0)
        return false;

    if (position < ParameterTable::kProgramPositions)
    {
        Outcome outcome;
        bool shown = false;
        {
            const ScopedDataLock sl (dataLock);
            outcome = current->setByte (position, (uint8_t) value, source, nowMilliseconds());
            shown = ! current->isComparing();
        }
        deliver (outcome);
        return shown;
    }
    else if (position == ParameterTable::kProgramNumber)
    {
        if (value >= 0)
            setProgramIndex (value);
        else
            setCurrentNumbers (-1, -1);
    }
    else if (position < ParameterTable::kNumPositions)
    {
        performanceValues[(size_t) (position - ParameterTable::kSlider1)] = value;
    }
    return true;
}

// Program bytes are read from the program bank's edit buffer; the program number is rebuilt from
// the current bank and program, so -1 and -1 give -kSlots - 1.
int MidiCntrState::getValue (int position) const
{
    if (position < 0 || position >= ParameterTable::kNumPositions)
        return 0;
    if (position < ParameterTable::kProgramPositions)
    {
        const ScopedDataLock sl (dataLock);
        return programBank->getEditBuffer()[(size_t) position];
    }
    if (position == ParameterTable::kProgramNumber)
        return currentBank * kSlots + currentProgram;
    return performanceValues[(size_t) (position - ParameterTable::kSlider1)];
}

// A value equal to the stored one is dropped, so the host returning what it was given sends
// nothing more.
void MidiCntrState::applyHostValue (int position, int value)
{
    if (value != getValue (position))
        setParameterValue (position, value);
}

// The slot is recorded first; the hand-over's worker later loads it through sendCurrentSlot.
void MidiCntrState::handOverHostProgram (int slot) noexcept
{
    currentSlot = slot;
    handOver->putProgramLoad();
}

// A value still waiting in the hand-over wins, so the host reads back what it set before the
// worker applied it; program bytes come from the atomic copy, read without dataLock. Positions
// outside every range give 0.
int MidiCntrState::getHostValue (int position) const noexcept
{
    if (const auto pending = handOver->pendingValue (position))
        return *pending;
    if (position >= 0 && position < ParameterTable::kProgramPositions)
        return hostBytes[(size_t) position].load (std::memory_order_relaxed);
    if (position == ParameterTable::kProgramNumber)
        return currentBank * kSlots + currentProgram;
    if (position > ParameterTable::kProgramNumber && position < ParameterTable::kNumPositions)
        return performanceValues[(size_t) (position - ParameterTable::kSlider1)];
    return 0;
}

// Under dataLock, as it is let go.
void MidiCntrState::publishHostBytes() noexcept
{
    if (programBank == nullptr)
        return;
    const auto& bytes = programBank->getEditBuffer();
    if (bytes == publishedBytes)
        return;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != publishedBytes[i])
        {
            publishedBytes[i] = bytes[i];
            hostBytes[i].store (bytes[i], std::memory_order_relaxed);
        }
}

// Positions outside the table change nothing; the rest are routed by range: program bytes, program
// number, sliders, then the two latches.
void MidiCntrState::setParameterValue (int position, int value)
{
    if (position < 0 || position >= ParameterTable::kNumPositions)
        return;

    if (position < ParameterTable::kProgramPositions)
    {
        // Host automation: no undo step; while comparing it goes into the edit alone.
        if (storeValue (position, value, ProgramHistory::Source::host))
        {
            // A host edit is sent as automation, so it waits behind everything else at the port;
            // nothing is sent or posted while comparing.
            sendParameter (position, value, true);
            postNotification (Notification::parameterChanged (position, value));
        }
    }
    else if (position == ParameterTable::kProgramNumber)
    {
        storeValue (position, value);
        // Only while following program changes does the host's program number reach the
        // instrument, as bank select and program change.
        if (followProgramChange)
            selectProgram (currentBank * kSlots + currentProgram, ProgramSelect::sendToInstrument);
    }
    else if (position <= ParameterTable::kSliderPress)
    {
        // Slider positions are stored and then sent as their controllers.
        storeValue (position, value);
        setSliderValue (position, value);
    }
    else
    {
        storeValue (position, value);
        // The latches are only stored and posted; nothing is sent.
        postNotification (position == ParameterTable::kSliderLatch1 ? Notification::kSliderLatch1Changed
                                                                    : Notification::kSliderLatch2Changed);
    }
}

void MidiCntrState::setSliderValue (int position, int value)
{
    // Indexed from kSlider1: slider 1 sends controller 14, slider 2 sends 15 and the press sends
    // 17.
    static constexpr int controllers[] = { kCcSlider1, kCcSlider2, kCcSliderPress };
    if (position < ParameterTable::kSlider1 || position > ParameterTable::kSliderPress)
        return;

    const auto index = (size_t) (position - ParameterTable::kSlider1);
    // Remembered so the editor can show the value sent.
    sliderEcho[index] = value;
    postNotification (Notification::kSliderChanged);
    ports->sendController (midiChannel, controllers[index], value);
}

void MidiCntrState::selectProgram (int index, bool send, bool notify)
{
    // A negative index clears both numbers, and the bank check below then returns with nothing
    // loaded.
    if (index < 0)
        setCurrentNumbers (-1, -1);
    else
        setProgramIndex (index);

    const int bank = currentBank, program = currentProgram;
    // A bank or program the instrument does not have (bank select 9, program change 120) loads nothing.
    if (! isValidBank (bank) || ! isValidProgram (program))
        return;

    Outcome outcome;
    {
        const ScopedDataLock sl (dataLock);
        // The stored program replaces the current one under dataLock; the action names its bank
        // and slot.
        outcome = loadCurrent (banks[(size_t) bank]->getSlot (program), ProgramHistory::Action::ofLoad (bank, program));
    }
    postNotification (Notification::kProgramReplaced);
    markForHost (outcome.changed);

    // followedProgram keeps only the newest index; handleAsyncUpdate takes it, so several program
    // changes before the update reach the host as the last one.
    if (notify && followProgramChange)
    {
        // Called from the MIDI input thread: the host's gesture and the processor's timer belong on
        // the message thread.
        followedProgram = bank * kSlots + program;
        triggerAsyncUpdate();
    }

    if (send)
    {
        // Bank select goes before the program change, so the instrument picks the program from the
        // right bank.
        ports->sendController (midiChannel, kCcBankSelectLsb, bank);
        ports->sendProgramChange (midiChannel, program);
    }
}

// ---- Transmission ----------------------------------------------------------------------------------

void MidiCntrState::sendParameterNrpn (int position, int value) { sendParameter (position, value, false); }

void MidiCntrState::sendParameter (int position, int value, bool automation)
{
    // Only program bytes have NRPNs; every other position is ignored here.
    if (position < 0 || position >= ParameterTable::kProgramPositions)
        return;

    // A position without an NRPN number (the arpeggiator steps, unused bytes) has nothing to say to
    // the instrument.
    const int nrpn = table.nrpnOf (position);
    if (nrpn < 0)
        return;

    // The port decides what the instrument hears and when: the NRPN is made when it goes, against
    // what the instrument last heard, and on a DIN cable only the newest value of a parameter waits.
    if (ports->isOutputOpen())
        ports->sendNrpn (midiChannel, position, nrpn, value, automation);
}

// A global's NRPN: all four controllers every time. Its 99/98 name another parameter, so the port
// makes the next parameter name its own again: a lone 38 would land on the global.
void MidiCntrState::sendNrpn (int number, int value)
{
    // Position -1 marks a global, so the port sends all four controllers.
    if (ports->isOutputOpen())
        ports->sendNrpn (midiChannel, -1, number, value, false);
}

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    // A channel or note out of range sends nothing; velocity is clamped to 0..127.
    if (channel >= 1 && channel <= 16 && note >= 0 && note < 128)
        ports->sendMessage (juce::MidiMessage::noteOn (channel, note, (juce::uint8) juce::jlimit (0, 127, velocity)));
}

void MidiCntrState::sendPitchWheel (int channel, int position)
{
    // The 14-bit wheel value is clamped to 0..16383; 8192 is the centre.
    if (channel >= 1 && channel <= 16)
        ports->sendMessage (juce::MidiMessage::pitchWheel (channel, juce::jlimit (0, 16383, position)));
}

void MidiCntrState::sendController (int channel, int number, int value)
{
    ports->sendController (channel, number, value);
}

void MidiCntrState::sendNoteOff (int channel, int note) { ports->sendNoteOff (channel, note); }

void MidiCntrState::sendProgramChange (int channel, int program) { ports->sendProgramChange (channel, program); }

void MidiCntrState::sendModWheelToHost (int channel, int value)
{
    if (channel < 1 || channel > 16)
        return;

    // Takes the steady-clock time and queues with it; sendModWheelToHostAt takes the time as an
    // argument.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch())
            .count();
    sendModWheelToHostAt (channel, value, (int64_t) now);
}

void MidiCntrState::sendModWheelToHostAt (int channel, int value, int64_t now)
{
    if (channel < 1 || channel > 16)
        return;

    // Sample positions in the queue are milliseconds since the queue's epoch, which is set when the
    // queue is empty and moved up when it grows old, so they stay small whatever the uptime.
    static constexpr int64_t kRebaseAfter = 1 << 24;
    const juce::SpinLock::ScopedLockType sl (hostQueueLock);
    // An empty queue, or a time before the epoch, starts the queue again at this time.
    if (hostQueue.isEmpty() || now < hostQueueEpoch)
    {
        hostQueue.clear();
        hostQueueEpoch = now;
    }
    else if (now - hostQueueEpoch > kRebaseAfter)
    {
        const int64_t newEpoch = now - kHostQueueMilliseconds;
        juce::MidiBuffer moved;
        for (const auto metadata : hostQueue)
        {
            const int64_t at = hostQueueEpoch + metadata.samplePosition;
            if (at >= newEpoch)
                moved.addEvent (metadata.data, metadata.numBytes, (int) (at - newEpoch));
        }
        hostQueue.swapWith (moved);
        hostQueueEpoch = newEpoch;
    }

    // The event's position is its age in milliseconds from the epoch.
    const int position = (int) (now - hostQueueEpoch);
    // value & 0x7F keeps the low seven bits, so 130 goes out as 2.
    hostQueue.addEvent (juce::MidiMessage::controllerEvent (channel, kCcModWheel, value & 0x7F), position);
    // Nobody may be processing blocks: keep only the last half second.
    if (position > kHostQueueMilliseconds)
        hostQueue.clear (0, position - kHostQueueMilliseconds);
}

void MidiCntrState::setPlaybackSettings (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
}

// Bank and program are cut to seven bits; any type other than the two requests sends nothing.
void MidiCntrState::sendRequest (int type, int bank, int program)
{
    if (type == kRequestProgram)
        ports->sendSysEx (
            sysEx ({ ProgramDump::kSysExStart, ProgramDump::kManufacturerDsi, ProgramDump::kDeviceKeyboard,
                     kRequestProgram, (uint8_t) (bank & 0x7F), (uint8_t) (program & 0x7F), ProgramDump::kSysExEnd }));
    else if (type == kRequestEditBuffer)
        ports->sendSysEx (sysEx ({ ProgramDump::kSysExStart, ProgramDump::kManufacturerDsi,
                                   ProgramDump::kDeviceKeyboard, kRequestEditBuffer, ProgramDump::kSysExEnd }));
}

void MidiCntrState::requestGlobals()
{
    // Cleared before the request, so only a global dump arriving after it sets it again.
    instrumentAnswered = false;
    postNotification (Notification::kGlobalsRequested);
    ports->sendSysEx (sysEx ({ ProgramDump::kSysExStart, ProgramDump::kManufacturerDsi, ProgramDump::kDeviceKeyboard,
                               kRequestGlobals, ProgramDump::kSysExEnd }));
}

void MidiCntrState::sendCurrentSlot (ProgramHistory::Action action)
{
    // A slot not yet chosen becomes slot 0; a slot past the bank sends nothing.
    if (currentSlot < 0)
        currentSlot = 0;
    const int slot = currentSlot;
    if (! isValidProgram (slot))
        return;

    juce::MemoryBlock dump;
    Outcome outcome;
    {
        // The load and the dump are made under one hold of dataLock, so the dump is exactly the
        // program just loaded.
        const ScopedDataLock sl (dataLock);
        action = action.throughSlot (slot);
        outcome = loadCurrent (programBank->getSlot (slot), action);
        dump = programBank->editBufferAsDump();
    }
    // Sent after the lock is released; as an edit-buffer dump it replaces the program, so
    // automation still waiting for the old one is dropped at the port.
    ports->sendSysEx (dump);
    postNotification (Notification::kProgramReplaced);
    markForHost (outcome.changed);
}

// ---- Incoming --------------------------------------------------------------------------------------

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    // An empty message is ignored; data bytes missing from a short message read as 0.
    if (data == nullptr || size < 1)
        return;

    const uint8_t status = data[0];
    // The channel is meaningful only for channel messages; for others it is unused.
    const int channel = (status & 0x0F) + 1;
    const int data1 = size > 1 ? data[1] : 0;
    const int data2 = size > 2 ? data[2] : 0;

    // A timing clock byte returns at once, so it never lands inside a SysEx being gathered.
    if (status == 0xF8)
        return;

    if (status == ProgramDump::kSysExStart)
    {
        // A new F0 starts the buffer again, dropping any unfinished SysEx.
        sysExBuffer.assign (data, data + size);
    }
    else if (status >= 0x80 && status < 0xF0)
    {
        switch (status & 0xF0)
        {
            case 0x90:
                // A note-on with velocity 0 is posted as a note-off.
                if (data2 > 0)
                    postNotification (Notification::noteOn (channel, data1, data2));
                else
                    postNotification (Notification::noteOff (channel, data1));
                return;
            case 0x80: postNotification (Notification::noteOff (channel, data1)); return;
            case 0xB0: handleController (channel, data1, data2); return;
            case 0xE0: postNotification (Notification::pitchBend (channel, data1, data2)); return;
            case 0xC0:
            {
                // The mask turns a cleared bank (-1) into 255, so a program change with no known
                // bank never counts as a repeat; with bank 1 and program 5 current, a second
                // program change 5 changes nothing.
                const int bank = currentBank & 0xFF;
                if (data1 == currentProgram && bank == currentBank)
                    return;
                setCurrentNumbers (bank, data1);
                if (isValidProgram (data1)) // bank x 99 + 120 would name another bank's program
                    selectProgram (bank * kSlots + data1,
                                   followProgramChange ? ProgramSelect::tellHostIfFollowing : ProgramSelect::loadOnly);
                return;
            }
            default: return;
        }
    }
    else if (! sysExBuffer.empty())
    {
        // The rest of a SysEx that arrives in pieces.
        sysExBuffer.insert (sysExBuffer.end(), data, data + size);
    }

    // The SysEx is dispatched only once the buffer starts with F0 and ends with F7; the buffer is
    // cleared first.
    if (! sysExBuffer.empty() && sysExBuffer.front() == ProgramDump::kSysExStart &&
        sysExBuffer.back() == ProgramDump::kSysExEnd)
    {
        const juce::MemoryBlock complete (sysExBuffer.data(), sysExBuffer.size());
        sysExBuffer.clear();
        dispatchSysEx (complete);
    }
}

// The bytes passed in are not used; whatever has been gathered so far is dispatched at once and
// the buffer emptied.
void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    if (sysExBuffer.empty())
        return;
    const juce::MemoryBlock pending (sysExBuffer.data(), sysExBuffer.size());
    sysExBuffer.clear();
    dispatchSysEx (pending);
}

void MidiCntrState::handleController (int channel, int number, int value)
{
    switch (number)
    {
        case kCcModWheel: postNotification (Notification::modWheel (channel, value)); break;
        case kCcDataMsb: dataMsb = (uint8_t) value; break;
        // Bank select sets the current bank directly, so the next program change loads from it.
        case kCcBankSelectLsb: currentBank = value; break;
        // The NRPN completes on the data LSB, with the parameter and data MSB last received; 99,
        // 98 and 6 must come before 38.
        case kCcDataLsb:
            dataLsb = (uint8_t) value;
            completeIncomingNrpn();
            break;
        case kCcNrpnLsb: parameterLsb = (uint8_t) value; break;
        case kCcNrpnMsb: parameterMsb = (uint8_t) value; break;
        default: break;
    }
}

void MidiCntrState::completeIncomingNrpn()
{
    // Controller 99 = 1 and 98 = 5 give number 133; 6 = 0 and 38 = 100 give value 100.
    const int number = (uint16_t) (parameterMsb * 128 + parameterLsb);
    const int value = (uint16_t) (dataMsb * 128 + dataLsb);
    const int position = table.positionOfNrpn (number);

    // Only NRPN 0 may land on position 0; numbers without a parameter are not ours.
    if (position < 0 || (position == 0 && number != 0))
        return;

    {
        const juce::ScopedLock sl (receivedNrpnLock);
        // Position and value share one int: position 3, value 100 gives (3 << 16) + 100 = 196708.
        receivedNrpns.push_back ((position << 16) + value);
    }
    // Listeners then take the queued NRPNs through takeReceivedNrpns.
    sendChangeMessage();
}

void MidiCntrState::dispatchSysEx (const juce::MemoryBlock& message)
{
    // Byte 1 of 7E with byte 3 of 06 is a universal non-realtime identity reply, ignored.
    if (byteAt (message, 1) == kUniversalNonRealtime && byteAt (message, 3) == kIdentityReply)
        return; // an identity reply changes nothing

    // Only dumps from the keyboard or the desktop device are read.
    const auto device = byteAt (message, 2);
    if (device != ProgramDump::kDeviceKeyboard && device != ProgramDump::kDeviceDesktop)
        return;

    const auto command = byteAt (message, 3);
    if (command == ProgramDump::kProgramData || command == ProgramDump::kEditBufferData)
        receiveProgramDump (message);
    else if (command == kGlobalDump)
        receiveGlobalDump (message);
}

void MidiCntrState::receiveProgramDump (const juce::MemoryBlock& message)
{
    const auto* bytes = static_cast<const uint8_t*> (message.getData());
    const auto command = byteAt (message, 3);

    if (command == ProgramDump::kEditBufferData)
    {
        // An edit-buffer dump shorter than its full size is ignored; a whole one replaces the
        // program being edited.
        if (message.getSize() < (size_t) ProgramDump::kEditBufferDumpBytes)
            return;
        setCurrentProgram (ProgramDump::unpack (bytes + ProgramDump::kEditBufferDumpHeader, ProgramDump::kPackedBytes),
                           ProgramHistory::Action::of (ProgramHistory::Action::receive));
        postNotification (Notification::kProgramReplaced);
        return;
    }

    if (command != ProgramDump::kProgramData || message.getSize() < (size_t) ProgramDump::kProgramDumpBytes)
        return;

    // A program dump carries its bank at byte 4 and its program at byte 5.
    const int bank = bytes[4], program = bytes[5];
    const auto record = ProgramDump::unpack (bytes + ProgramDump::kProgramDumpHeader, ProgramDump::kPackedBytes);

    // While receiving into the banks, a dump with numbers outside the banks is dropped.
    if (! isValidBank (bank) || ! isValidProgram (program))
    {
        // No slot of ours has these numbers: the program can only be the one being edited.
        if (! receivingIntoBanks)
        {
            setCurrentProgram (record, ProgramHistory::Action::of (ProgramHistory::Action::receive));
            postNotification (Notification::kProgramReplaced);
        }
        return;
    }

    // In a bank receive the program only fills its slot, and the chain asks for the next one.
    if (receivingIntoBanks)
    {
        putSlot (bank, program, record);
        continueBankReceive (bank, program);
        return;
    }

    // Otherwise the program fills its slot and becomes the current program, with both numbers set
    // to it.
    setCurrentNumbers (bank, program);
    putSlot (bank, program, record);
    postNotification (Notification::kBankChanged);
    setCurrentProgram (record, ProgramHistory::Action::ofReceivedProgram (bank, program));
    postNotification (Notification::kProgramReplaced);
}

void MidiCntrState::receiveGlobalDump (const juce::MemoryBlock& message)
{
    // Copies from byte 4 up to, not including, the last byte, at most kGlobalBytes: a 10-byte dump
    // fills entries 0..4. Entries beyond a short dump keep their old values.
    const auto* bytes = static_cast<const uint8_t*> (message.getData());
    const size_t size = message.getSize();
    {
        const ScopedDataLock sl (dataLock);
        // Data bytes lie between the four header bytes and the closing F7.
        for (size_t i = 4, j = 0; i + 1 < size && j < (size_t) kGlobalBytes; ++i, ++j)
            globalBlock[j] = bytes[i];
    }
    instrumentAnswered = true;
    postNotification (Notification::kGlobalsReceived);
}

std::array<uint8_t, MidiCntrState::kGlobalBytes> MidiCntrState::getGlobalBlock() const
{
    const ScopedDataLock sl (dataLock);
    return globalBlock;
}

int MidiCntrState::getGlobalValue (int index) const
{
    if (! juce::isPositiveAndBelow (index, kGlobalBytes))
        return 0;
    const ScopedDataLock sl (dataLock);
    // Read as signed: a stored 0xFF gives -1.
    return (int8_t) globalBlock[(size_t) index];
}

void MidiCntrState::setGlobalValue (int index, int value)
{
    // Only indices below GlobalSettings::kCount can be set; the value is clamped to 0..maximum
    // (index).
    if (! juce::isPositiveAndBelow (index, GlobalSettings::kCount))
        return;

    value = juce::jlimit (0, GlobalSettings::maximum (index), value);
    {
        const ScopedDataLock sl (dataLock);
        // An unchanged value is not sent again.
        if (globalBlock[(size_t) index] == value)
            return;
        globalBlock[(size_t) index] = (uint8_t) value;
    }
    sendGlobalValue (index, value);
}

// A global goes as NRPN kNrpnBase + index, sent with position -1 so all four controllers go each
// time.
void MidiCntrState::sendGlobalValue (int index, int value) { sendNrpn (GlobalSettings::kNrpnBase + index, value); }

// ---- Chained bank receive --------------------------------------------------------------------------

void MidiCntrState::startChainedTransfer (int mode, int firstBank)
{
    // Any other mode, or a first bank outside the eight, starts nothing.
    const bool receive = mode == kReceiveBank || mode == kReceiveUserBanks || mode == kReceiveFactoryBanks;
    const bool transmit = mode == kTransmitBank || mode == kTransmitUserBanks || mode == kTransmitFactoryBanks;
    if ((! receive && ! transmit) || ! isValidBank (firstBank))
        return;

    transferMode = mode;
    chained = true;
    // A transmit only sets the flags; a receive asks for program 0 of the first bank, and each
    // dump that arrives asks for the next.
    if (receive)
    {
        receivingIntoBanks = true;
        sendRequest (kRequestProgram, firstBank, 0);
    }
}

void MidiCntrState::finishChainedTransfer()
{
    chained = false;
    receivingIntoBanks = false;
    transferMode = -1;
}

void MidiCntrState::continueBankReceive (int bank, int program)
{
    if (! chained)
        return;

    // The progress code carries the bank in bits 8 and up and the program below: bank 2, program 5
    // adds 517.
    postNotification (Notification::kBankReceiveProgress + (bank << 8) + program);

    // The next program of the same bank is asked for until slot kSlots - 1 has arrived.
    if (program < kSlots - 1)
    {
        sendRequest (kRequestProgram, bank, program + 1);
        return;
    }

    // The last bank of a chain ends it; a dump for a later bank than asked for ends it as well,
    // rather than asking the instrument for a bank it does not have.
    const int mode = transferMode;
    // One bank ends after itself; user banks end with bank 3, factory banks with the last bank.
    const bool finished = mode == kReceiveBank || (mode == kReceiveUserBanks && bank >= 3) ||
                          (mode == kReceiveFactoryBanks && bank >= ProgramDump::kBanks - 1);
    if (! finished)
    {
        sendRequest (kRequestProgram, bank + 1, 0);
        return;
    }

    // The chain ends here even when no editor is open to end it; the editor then only tidies up.
    finishChainedTransfer();
    postNotification (Notification::kBankChanged);
    postNotification (Notification::kBankReceiveFinished);
}

// ---- Queues and listeners --------------------------------------------------------------------------

std::vector<int32_t> MidiCntrState::takeReceivedNrpns()
{
    // Swaps the queue out under its lock, so each NRPN is taken once and the queue is left empty.
    std::vector<int32_t> taken;
    const juce::ScopedLock sl (receivedNrpnLock);
    taken.swap (receivedNrpns);
    return taken;
}

std::vector<int32_t> MidiCntrState::takeNotifications()
{
    std::vector<int32_t> taken;
    const juce::ScopedLock sl (notificationLock);
    taken.swap (notifications);
    return taken;
}

// The listeners are copied under the lock and called outside it, last added first, so a listener
// may add or remove itself while being called.
template <typename Listener, typename Call>
void MidiCntrState::callListeners (const juce::Array<Listener*>& listeners, Call&& call)
{
    juce::Array<Listener*> copy;
    {
        const juce::ScopedLock sl (lock);
        copy = listeners;
    }
    // Counts down from the end of the copy.
    for (int i = copy.size(); --i >= 0;)
        call (copy.getUnchecked (i));
}

size_t MidiCntrState::getPendingNotificationCount() const
{
    const juce::ScopedLock sl (notificationLock);
    return notifications.size();
}

namespace
{
// Codes whose meaning a full refresh of the editor carries: parameter values, a whole new program,
// notes, wheels and sliders as they are now. Notes and wheels are read by their status, not their
// kind byte: channel 16 carries into the next kind.
bool coveredByRefresh (int32_t code)
{
    // Channel events (notes, wheels) are recognised by their status before the kind is decoded.
    if (Notification::channelEvent (code).has_value())
        return true;
    using Kind = Notification::Kind;
    const auto kind = Notification::decode (code).kind;
    return kind == Kind::parameterChanged || kind == Kind::programReplaced || kind == Kind::sliderChanged ||
           kind == Kind::sliderLatchChanged;
}

// Past kNotificationBacklog the queue collapses: codes a refresh cannot carry are kept once each
// in first-seen order, then one kProgramReplaced. Many parameter changes with two kBankChanged
// become kBankChanged, kProgramReplaced.
void appendBounded (std::vector<int32_t>& queue, int32_t code)
{
    queue.push_back (code);
    if (queue.size() <= MidiCntrState::kNotificationBacklog)
        return;

    // Keep one of each code that a refresh cannot tell (bank receive progress and end, globals,
    // bank changes, commands), in order, then one refresh of everything.
    std::vector<int32_t> kept;
    for (auto c : queue)
        if (! coveredByRefresh (c) && std::find (kept.begin(), kept.end(), c) == kept.end())
            kept.push_back (c);
    kept.push_back (Notification::kProgramReplaced);
    queue.swap (kept);
}
} // namespace

void MidiCntrState::postNotification (int32_t code)
{
    {
        // The queue lock is released before the listener lock is taken, so the two are never held
        // together here.
        const juce::ScopedLock sl (notificationLock);
        appendBounded (notifications, code);
    }
    // The editor's listener only triggers an asynchronous update, so it is told under the lock: a
    // listener that has just been removed is never called.
    const juce::ScopedLock sl (lock);
    for (int i = stateChangeListeners.size(); --i >= 0;)
        stateChangeListeners.getUnchecked (i)->midiCntrStateChanged (this);
}

// Queued like postNotification, but told to the state listeners.
void MidiCntrState::postStateNotification (int32_t code)
{
    {
        const juce::ScopedLock sl (notificationLock);
        appendBounded (notifications, code);
    }
    const juce::ScopedLock sl (lock);
    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->stateChanged();
}

template <typename Listener>
void MidiCntrState::addOnce (juce::Array<Listener*>& listeners, Listener* listener)
{
    // A listener already in the list is not added twice.
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Listener>
void MidiCntrState::removeAll (juce::Array<Listener*>& listeners, Listener* listener)
{
    // Removes every entry of the listener.
    const juce::ScopedLock sl (lock);
    listeners.removeAllInstancesOf (listener);
}

void MidiCntrState::addCableListener (CableListener* l) { addOnce (cableListeners, l); }
void MidiCntrState::removeCableListener (CableListener* l) { removeAll (cableListeners, l); }
void MidiCntrState::addStateChangeListener (MidiCntrStateListener* l) { addOnce (stateChangeListeners, l); }
void MidiCntrState::removeStateChangeListener (MidiCntrStateListener* l) { removeAll (stateChangeListeners, l); }
void MidiCntrState::addStateListener (stateListener* l) { addOnce (stateListeners, l); }
void MidiCntrState::removeStateListener (stateListener* l) { removeAll (stateListeners, l); }

void MidiCntrState::handleAsyncUpdate()
{
    // exchange (-1) takes the newest followed program and clears it, so a later update with
    // nothing new does nothing.
    const int programIndex = followedProgram.exchange (-1);
    if (programIndex < 0)
        return;
    // The program number goes to the instrument and the editor, and the host gesture ends at once.
    callListeners (cableListeners, [programIndex] (CableListener* l) {
        l->cableValueChanged (ParameterTable::kProgramNumber, programIndex,
                              CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
    });
}

void MidiCntrState::notifyCableListeners (int position, int value, CableRoute route)
{
    // Each cable listener gets the same position, value and route.
    callListeners (cableListeners, [=] (CableListener* l) { l->cableValueChanged (position, value, route); });
}
