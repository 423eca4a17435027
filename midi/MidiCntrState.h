#pragma once

#include "midi/CurrentProgram.h"
#include "midi/HostHandOver.h"
#include "midi/Listeners.h"
#include "midi/MIDI_PORTS_Control.h"
#include "midi/NotificationCodes.h"
#include "midi/PortsFile.h"
#include "midi/ProgramHistory.h"
#include "model/Bank_Program.h"
#include "model/ParameterTable.h"
#include "settings/SettingsFiles.h"
#include "settings/SettingsKeeper.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What selecting a program does besides making it the current one; combine with |.
enum class ProgramSelect : uint8_t
{
    loadOnly = 0,
    // Bank select and program change go to the instrument.
    sendToInstrument = 1 << 0,
    // While program changes are followed, the cable listeners (the processor, and through it the
    // host) hear of the new "Program No." on the message thread.
    tellHostIfFollowing = 1 << 1
};

constexpr ProgramSelect operator| (ProgramSelect a, ProgramSelect b) noexcept
{
    return static_cast<ProgramSelect> (static_cast<uint8_t> (a) | static_cast<uint8_t> (b));
}

constexpr bool contains (ProgramSelect select, ProgramSelect part) noexcept
{
    return (static_cast<uint8_t> (select) & static_cast<uint8_t> (part)) == static_cast<uint8_t> (part);
}

// The hub between the plug-in and the instrument. It owns the instrument-side model (the current
// program, the eight bank images, the "Program Bank", the six performance values, the global block
// and the settings block), the MIDI ports and all traffic on them, the host queue, and the
// notification queue through which the editor learns what happened.
//
// Five kinds of thread come in: the message thread (editor, timers), the MIDI input thread
// (handleIncomingMidiMessage and everything it calls), the audio thread (the host queue, host values
// handed over, the host's reading of values) and the host hand-over's worker (setParameterValue).
// Programs and banks are read and written under `dataLock`; the notification and received-NRPN
// queues have locks of their own; `lock` guards the listener lists. What the audio thread touches
// takes no lock and asks for no memory: the host queue is tried under a spin lock it never waits
// for, host values go through the HostHandOver, and the host reads the program's bytes from a copy
// of atomics that every release of the data lock brings up to date. The fifth, the file keeper, reads
// the banks and the settings block to write them and takes in other instances' programs.
//
// Cable listeners (the processor, which stores, transmits and tells the host, and may call back in)
// are told from a copy of their list with no lock held. State-change listeners and state listeners
// (the editor) are told under the listener-list lock, so one that has just been removed is never
// called; that is safe because all they do is trigger an asynchronous update, which takes no lock of
// ours. What the instrument hears is decided in MIDI_PORTS_Control.
class MidiCntrState : public juce::MidiInputCallback, public juce::ChangeBroadcaster, private juce::AsyncUpdater
{
public:
    using Record = ProgramDump::Record;

    static constexpr int kBanks = 8;
    static constexpr int kProgramBank = 8; // bank index of the "Program Bank" in the bank accessors
    static constexpr int kGlobalBytes = 100;
    static constexpr int kHostQueueMilliseconds = 500;

    // Chained bank transfer modes.
    static constexpr int kReceiveBank = 0, kReceiveUserBanks = 777, kReceiveFactoryBanks = 778;
    static constexpr int kTransmitBank = 100, kTransmitUserBanks = 888, kTransmitFactoryBanks = 887;

    // Where the controller finds its MIDI devices and files. Left empty: the computer's devices and
    // the user's application data folder.
    struct Environment
    {
        std::shared_ptr<MidiDevices> devices;
        std::optional<juce::File> applicationData;
        // Neither files nor ports: for a processor made only to be looked at, as when the build
        // writes the LV2 manifest.
        bool detached = false;
        // How long after the last change the settings and bank image files are written.
        int fileDelayMilliseconds = SettingsKeeper::kDelayMilliseconds;
    };

    MidiCntrState();
    explicit MidiCntrState (Environment environment);
    ~MidiCntrState() override;

    const ParameterTable& getTable() const noexcept { return table; }
    const SettingsFiles::Folder& getFolder() const noexcept { return folder; }

    // ---- Parameter values ------------------------------------------------------------------------
    // Stores a value. For a program byte, `source` says who changed it (a host change is no undo
    // step); false when the change is not what the instrument plays now (host automation while
    // comparing goes into the edit only), so nothing is to be sent or shown.
    bool storeValue (int position, int value, ProgramHistory::Source source = ProgramHistory::Source::user);
    void setParameterValue (int position, int value);
    // The host's road to setParameterValue, from any thread, the audio thread too: neither locks nor
    // allocates. The value is applied on the hand-over's worker soon after, or at the next
    // applyHandedOver; only a value that differs from the stored one is applied.
    void handOverHostValue (int position, int value) noexcept { handOver->put (position, value); }
    // A host program change from any thread: the slot becomes current at once and its program is
    // loaded and sent as sendCurrentSlot does, on the worker.
    void handOverHostProgram (int slot) noexcept;
    // Applies everything handed over, on this thread: what the host set is in the program when it
    // returns (before a state is saved, and on the message thread at once).
    void applyHandedOver() { handOver->flush(); }
    // No worker applies host values any more (the processor is going).
    void stopHandOver() { handOver->stop(); }
    void setSliderValue (int position, int value);
    void setProgramIndex (int index);
    void selectProgram (int index, bool send, bool notify);
    // What callers write, so that a call says what the selection does besides loading.
    void selectProgram (int index, ProgramSelect select)
    {
        selectProgram (index, contains (select, ProgramSelect::sendToInstrument),
                       contains (select, ProgramSelect::tellHostIfFollowing));
    }

    // The raw value of a position as the host sees it: a program byte, bank x 99 + program for
    // "Program No.", or a performance value. 0 outside the table.
    int getValue (int position) const;
    // The same as the host sees it, from any thread without a lock: a value the host handed over that
    // is still waiting, else the stored one.
    int getHostValue (int position) const noexcept;

    int getCurrentBank() const noexcept { return currentBank; }
    int getCurrentProgramNumber() const noexcept { return currentProgram; }
    int getCurrentSlot() const noexcept { return currentSlot; }
    void setCurrentSlot (int slot) noexcept { currentSlot = slot; }

    // ---- Programs and banks (thread-safe copies) -------------------------------------------------
    // The program being edited, with every edit: what saves, stores and chunks take, also while
    // comparing.
    Record getCurrentProgram() const;
    // What the editor shows and the instrument plays: the reference while comparing.
    Record getShownProgram() const;
    // The bytes the current program had when it came, and where it came from.
    Record getReferenceProgram() const;
    ProgramHistory::Place getCurrentPlace() const;
    // A program comes in from elsewhere: `action` names the step and says where it came from (a
    // file, the clipboard, the instrument's edit buffer ...). An `edit` rewrites the program where
    // it is.
    void setCurrentProgram (const Record& record,
                            ProgramHistory::Action action = ProgramHistory::Action::of (ProgramHistory::Action::edit));
    // A restored project or preset bank: the program, the host program it came with, a new history
    // and compare off. Sent to the instrument as one edit-buffer dump.
    void restoreCurrentProgram (const Record& record, int slot);
    // The current program has just been stored in the instrument's slot (WRITE): it is that slot's
    // program now, unedited.
    void currentProgramStored (int bank, int program);
    Record getSlot (int bank, int slot) const;
    void putSlot (int bank, int slot, const Record& record);
    juce::String getSlotName (int bank, int slot) const;
    juce::String getBankName (int bank) const;

    // Runs `f (Bank_Program&)` on bank 0..7 or the "Program Bank" (8) while holding the data lock.
    // A change it makes to the current program is one step of the undo history.
    template <typename Function>
    auto withBank (int bank, Function&& f) const -> decltype (f (std::declval<Bank_Program&>()))
    {
        const Delivery delivery (*this); // acts once the lock has gone
        const ScopedDataLock sl (dataLock);
        const HistoryCatchUp catchUp (*this, bank, const_cast<Outcome&> (delivery.outcome)); // before the lock goes
        const BankWatch watch (*this, bank);
        return f (bankObject (bank));
    }

    // ---- Transmission (all skipped while the output port is closed) -------------------------------
    // An edit by hand (the editor's knobs). On a DIN link it goes before any host automation waiting.
    void sendParameterNrpn (int position, int value);
    void sendNrpn (int number, int value);
    void sendNoteOn (int channel, int note, int velocity);
    void sendPitchWheel (int channel, int position);
    void sendController (int channel, int number, int value);
    void sendNoteOff (int channel, int note);
    void sendProgramChange (int channel, int program);
    void sendSysEx (const juce::MemoryBlock& block) { ports->sendSysEx (block); }

    // The only MIDI the host receives from the plug-in: queued here, spread over the next block.
    void sendModWheelToHost (int channel, int value);
    // The same at a given time on a steady millisecond clock that does not wrap (tests give it).
    void sendModWheelToHostAt (int channel, int value, int64_t nowMilliseconds);

    void sendRequest (int type, int bank, int program);
    void requestGlobals();
    // The current slot of the "Program Bank" becomes the current program (a preset click, a host
    // program change, or the library's record filed through it) and goes to the instrument.
    void sendCurrentSlot (ProgramHistory::Action action = ProgramHistory::Action::ofPreset (-1));

    // ---- Incoming (MIDI input thread) ------------------------------------------------------------
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytes,
                                    double timestamp) override;
    void dispatchSysEx (const juce::MemoryBlock& message);
    void receiveProgramDump (const juce::MemoryBlock& message);
    void receiveGlobalDump (const juce::MemoryBlock& message);

    // ---- Queues ----------------------------------------------------------------------------------
    // Completed incoming NRPNs, (position << 16) + value, in arrival order; taking empties the queue.
    std::vector<int32_t> takeReceivedNrpns();
    std::vector<int32_t> takeNotifications();
    size_t getPendingNotificationCount() const;
    // With no editor open nothing takes the notifications. Past this many waiting codes, the
    // parameter, note and wheel codes are replaced by one "refresh all" (the editor reads the whole
    // program when it opens anyway); the codes that tell of transfers, banks and globals are kept.
    static constexpr size_t kNotificationBacklog = 4096;
    void postNotification (int32_t code);
    // Queues the code as postNotification does, but wakes only the state listeners.
    void postStateNotification (int32_t code);

    // ---- Listeners (each added once; told last registered first) ---------------------------------
    void addCableListener (CableListener* listener);
    void removeCableListener (CableListener* listener);
    // Tells every cable listener of a change, last registered first (the touch sliders and the pad).
    void notifyCableListeners (int position, int value, CableRoute route);
    void addStateChangeListener (MidiCntrStateListener* listener);
    void removeStateChangeListener (MidiCntrStateListener* listener);
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);

    // ---- Host queue (audio thread) ---------------------------------------------------------------
    // Guards the host queue. The audio thread only ever tries it (a block that finds it taken leaves
    // the queue to the next); the others hold it for one add or one clear.
    juce::SpinLock& getHostQueueLock() noexcept { return hostQueueLock; }
    // Only while holding getHostQueueLock().
    juce::MidiBuffer& getHostQueue() noexcept { return hostQueue; }
    // What the host plays at, recorded by prepareToPlay.
    void setPlaybackSettings (double sampleRate, int blockSize);

    // ---- Global block ----------------------------------------------------------------------------
    std::array<uint8_t, kGlobalBytes> getGlobalBlock() const;
    bool hasInstrumentAnswered() const noexcept { return instrumentAnswered; }
    int getGlobalValue (int index) const; // the block's byte, read as a signed byte; 0 outside it
    // The global panel's edit: clamped to the setting's range, stored and sent as NRPN 1024 + index,
    // unless it is already the stored value.
    void setGlobalValue (int index, int value);
    // The NRPN alone; the block is left as it is.
    void sendGlobalValue (int index, int value);

    // ---- Settings --------------------------------------------------------------------------------
    int getMidiChannel() const noexcept { return midiChannel; }
    void setMidiChannel (int channel); // memory only; reaches the file at the next save
    bool followsProgramChange() const noexcept { return followProgramChange; }
    void setFollowProgramChange (bool follow);
    // Settings byte 7 as read at start (see SettingsFiles::kReservedSwitchByte).
    bool getReservedSwitch() const noexcept { return reservedSwitch; }
    SettingsFiles::SettingsBlock getSettingsBlock() const;
    // Both saves say which file could not be written and why; what is in memory stays as it is.
    // Either file is also written by itself soon after a change to the banks or the settings block
    // (SettingsKeeper), merged with what other instances wrote there since; the banks this instance
    // then takes in from the file are announced as a bank change.
    SettingsFiles::WriteResult saveSettings();
    SettingsFiles::WriteResult saveBanks();
    // Writes now what waits for its delay after a change (tests; a host about to end the process).
    void writePendingFiles();
    // The last write after a change that failed, taken once (nothing written when none): the editor
    // reads it when told Notification::kFileNotWritten.
    SettingsFiles::WriteResult takeWriteFailure();

    // ---- Ports -----------------------------------------------------------------------------------
    MIDI_PORTS_Control& getPorts() noexcept { return *ports; }
    // No incoming message reaches this object or its listeners after this returns.
    void stopInput() { ports->stopInput(); }
    void selectInput (int listIndex);
    void selectOutput (int listIndex);
    void loadPortsFile();
    // The ports file and, beside it, the links file.
    SettingsFiles::WriteResult savePortsFile();
    PortsFile::Settings getPortSettings() const;
    // The link the open output port is taken for ("MIDI DIN" or "USB", or automatic by its name),
    // remembered per port name and saved with the ports file.
    void setOutputLinkChoice (OutputLink::Choice choice);
    OutputLink::Choice getOutputLinkChoice() const;

    // ---- Chained bank transfers ------------------------------------------------------------------
    // Receive modes 0 (one bank), 777 (all user banks), 778 (all factory banks): the first request
    // goes out at once and every dump that arrives asks for the next. Transmit modes 100, 888 and
    // 887 only mark the chain; ChainedTransfer sends the programs.
    void startChainedTransfer (int mode, int firstBank);
    void finishChainedTransfer();
    bool isChained() const noexcept { return chained; }
    bool isReceivingIntoBanks() const noexcept { return receivingIntoBanks; }
    int getTransferMode() const noexcept { return transferMode; }

    // ---- Undo history and compare (message thread, except where said) ----------------------------
    // Undo and redo restore the program's bytes, and for a load where it came from, send them to the
    // instrument (as NRPN when few parameters changed, else as one edit-buffer dump) and tell the
    // editor. Nothing while comparing.
    struct HistoryResult
    {
        std::vector<int> positions; // changed, for the host to hear of
        bool placeChanged = false;  // the host's current program may have changed
        bool banksChanged = false;  // a bank action was undone or redone: stored programs changed
    };
    HistoryResult undoProgramEdit();
    HistoryResult redoProgramEdit();
    std::optional<ProgramHistory::Action> nextUndo() const;
    std::optional<ProgramHistory::Action> nextRedo() const;
    juce::String describe (const ProgramHistory::Action& action) const
    {
        return ProgramHistory::describe (action, table);
    }
    // Bank actions that replace many stored programs (initialising a bank, loading a bank file,
    // receiving banks, loading the "Program Bank" from the library window) are steps of the same
    // history: snapshot the banks they touch before, record once they are done (a receive runs
    // between the two). The step keeps only the slots that changed; undo and redo put them back
    // through withBank and tell the editor with the bank-changed code. While a chained transfer
    // runs, bank steps wait.
    struct BankSnapshot
    {
        std::vector<std::pair<int, std::vector<uint8_t>>> banks; // bank, its 99 slots
    };
    BankSnapshot snapshotBanks (const std::vector<int>& wanted) const;
    void recordBankChange (ProgramHistory::Action action, const BankSnapshot& before);
    // The two around `change`, which changes the banks through withBank or putSlot.
    void changeBanks (ProgramHistory::Action action, const std::vector<int>& touched,
                      const std::function<void()>& change);

    // The history starts again from the current program (a new instance after its start-up program).
    void clearProgramHistory();
    // No later change of this position joins the step it is in (the processor's gesture ended).
    void closeEditStep (int position);
    // The user pressed a control and has not let go: whatever they change meanwhile is one step.
    void beginEditGesture();
    void endEditGesture();
    // Runs `f (const ProgramHistory&)` under the data lock (for tests and the benchmark).
    template <typename Function>
    auto withHistory (Function&& f) const
    {
        const ScopedDataLock sl (dataLock);
        return f (current->getHistory());
    }

    // Compare: the instrument and the editor switch to the reference (the program as it came) and
    // back; the edit stays what is saved. A load, a restore or a change by the user or the
    // instrument ends it (the change then applies to the edit); host automation goes on in the edit.
    void toggleCompare();
    bool isComparing() const;
    // The current program differs from what it was when it came.
    bool isCurrentProgramEdited() const;

    // Program bytes that loads changed since the processor last asked, for the host to hear of
    // (restores and undo tell the host themselves). Any thread marks, the message thread takes.
    std::vector<int> takeHostChanges();
    // Parameters sent one by one cost up to 12 bytes (99, 98, 6, 38); past this many, one
    // edit-buffer dump of 1176 bytes is the shorter road.
    static constexpr int kMaxNrpnUndo = ProgramDump::kEditBufferDumpBytes / 12; // 98

    // Play panel state.
    std::atomic<int> playOctave { 2 }, noteVelocity { 100 };

private:
    // The data lock. Its last release copies the program's bytes that changed into `hostBytes`, the
    // atomics the host reads them from without a lock.
    class DataLock
    {
    public:
        explicit DataLock (MidiCntrState& s) : state (s) {}
        void enter() const noexcept
        {
            section.enter();
            ++depth;
        }
        void exit() const noexcept
        {
            if (--depth == 0)
                state.publishHostBytes();
            section.exit();
        }

    private:
        MidiCntrState& state;
        juce::CriticalSection section;
        mutable int depth = 0; // under the lock
    };
    using ScopedDataLock = juce::GenericScopedLock<DataLock>;
    void publishHostBytes() noexcept;
    void applyHostValue (int position, int value);

    using Outcome = CurrentProgram::Outcome;
    HistoryResult applyHistory (bool undo);
    // Puts a bank step's slots into the banks and keeps what they held, for the way back.
    void swapBankSlots (ProgramHistory::BankSlots& slots);
    // Under dataLock: a load from `action`'s origin; the place is read from the current numbers.
    Outcome loadCurrent (const Record& record, ProgramHistory::Action action);
    ProgramHistory::Place placeHere (ProgramHistory::Origin origin) const noexcept;
    // Under dataLock: the current numbers follow the program's place.
    void followPlace (const Outcome& outcome) noexcept;
    // Without the lock: compare ended (the edit goes back to the instrument), the host hears of
    // the changed bytes.
    void deliver (const Outcome& outcome);
    void markForHost (const CurrentProgram::Positions& positions);

    // withBank on the "Program Bank": what its function changed in the current program is one step
    // (taken before the lock goes), acted on once the lock has gone.
    struct Delivery
    {
        explicit Delivery (const MidiCntrState& s) : state (const_cast<MidiCntrState&> (s)) {}
        ~Delivery() { state.deliver (outcome); }
        MidiCntrState& state;
        Outcome outcome;
    };
    // withBank on bank 0..7: a change to its programs is to reach the bank image file.
    struct BankWatch
    {
        BankWatch (const MidiCntrState& s, int b) : state (s), bank (b), before (s.bankRevision (b)) {}
        ~BankWatch()
        {
            if (state.bankRevision (bank) != before)
                state.banksChanged();
        }
        const MidiCntrState& state;
        const int bank;
        const uint64_t before;
    };
    struct HistoryCatchUp
    {
        HistoryCatchUp (const MidiCntrState& s, int b, Outcome& o) : state (s), bank (b), outcome (o) {}
        ~HistoryCatchUp();
        const MidiCntrState& state;
        const int bank;
        Outcome& outcome;
    };

    // A program change followed from the instrument reaches the cable listeners (the processor and
    // through it the host) on the message thread, as every other edit does.
    void handleAsyncUpdate() override;
    std::atomic<int> followedProgram { -1 };

    Bank_Program& bankObject (int bank) const;
    void continueBankReceive (int bank, int program);
    void handleController (int channel, int number, int value);
    void completeIncomingNrpn();
    void loadBanksFromFile();
    // Under dataLock: how often bank 0..7's programs were written (0 for any other bank).
    uint64_t bankRevision (int bank) const noexcept;
    void banksChanged() const;
    void startFileKeeper (int delayMilliseconds);
    SettingsKeeper::Bytes bankImage() const;
    // The programs another instance wrote to the bank image file and this one had not changed.
    void takeInSlots (const std::vector<size_t>& units, const SettingsKeeper::Bytes& merged,
                      const SettingsKeeper::Bytes& ours);
    void setCurrentNumbers (int bank, int program) noexcept;
    void sendParameter (int position, int value, bool automation);
    void applyLinkChoice (const juce::String& outputName);

    template <typename Listener, typename Call>
    void callListeners (const juce::Array<Listener*>& listeners, Call&& call);
    template <typename Listener>
    void addOnce (juce::Array<Listener*>& listeners, Listener* listener);
    template <typename Listener>
    void removeAll (juce::Array<Listener*>& listeners, Listener* listener);

    const ParameterTable& table;
    SettingsFiles::Folder folder;
    const bool detached;

    mutable juce::CriticalSection lock;             // listener lists
    mutable DataLock dataLock { *this };            // programs, banks, global block, settings block
    mutable juce::CriticalSection notificationLock; // notification queue
    juce::CriticalSection receivedNrpnLock;         // received-NRPN queue

    juce::Array<CableListener*> cableListeners;
    juce::Array<stateListener*> stateListeners;
    juce::Array<MidiCntrStateListener*> stateChangeListeners;

    std::vector<int32_t> receivedNrpns;
    std::vector<int32_t> notifications;

    std::array<uint8_t, kGlobalBytes> globalBlock {};
    PortsFile::Settings portSettings;
    PortsFile::LinkChoices linkChoices; // under dataLock
    std::vector<uint8_t> sysExBuffer;   // MIDI input thread only

    // The performance values that are no part of a program: "Slider 1", "Slider 2", "Slider Press",
    // "SlidLatch 1", "SlidLatch 2" (positions 1025..1029).
    std::array<std::atomic<int>, ParameterTable::kNumPositions - ParameterTable::kSlider1> performanceValues {};
    // What was last transmitted for each touch slider: "Slider 1", "Slider Press", "Slider 2".
    std::array<std::atomic<int>, 3> sliderEcho {};

    // What the host last said it plays at (prepareToPlay).
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 0 };

    std::atomic<int> midiChannel { 1 };
    std::atomic<bool> reservedSwitch { false }, followProgramChange { false };

    std::atomic<bool> chained { false }, receivingIntoBanks { false };
    std::atomic<int> transferMode { -1 };

    std::atomic<int> currentSlot { -1 };
    SettingsFiles::SettingsBlock settings {};

    std::atomic<int> currentBank { 0 }, currentProgram { 0 };

    // Incoming NRPN registers (MIDI input thread only); they keep their values between messages.
    uint8_t parameterLsb = 255, parameterMsb = 255, dataLsb = 0, dataMsb = 0;

    std::array<std::unique_ptr<Bank_Program>, kBanks> banks;
    std::unique_ptr<Bank_Program> programBank;
    // Under dataLock; mutable because withBank is const and records what its function changed.
    std::unique_ptr<CurrentProgram> current;
    std::array<std::atomic<uint64_t>, ProgramDump::kRecordBytes / 64> hostChanges {};

    std::array<std::atomic<uint8_t>, ParameterTable::kProgramPositions> hostBytes {};
    Record publishedBytes {}; // under dataLock: what hostBytes hold

    std::atomic<bool> instrumentAnswered { false };
    juce::SpinLock hostQueueLock;
    juce::MidiBuffer hostQueue;
    int64_t hostQueueEpoch = 0; // the steady clock's time of sample position 0 in the host queue

    std::unique_ptr<MIDI_PORTS_Control> ports;
    std::unique_ptr<HostHandOver> handOver; // made last and stopped first

    // The settings and bank image files, written soon after a change; none when detached. Its thread
    // reads the banks and the settings block under dataLock, and takes in other instances' programs.
    static constexpr size_t kSettingsFileIndex = 0, kBankFileIndex = 1;
    std::unique_ptr<SettingsKeeper> fileKeeper;
    SettingsFiles::WriteResult writeFailure; // under dataLock

    JUCE_DECLARE_NON_COPYABLE (MidiCntrState)
};
