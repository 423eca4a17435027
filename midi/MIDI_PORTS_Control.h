#pragma once

#include "midi/LinkClock.h"
#include "midi/MidiDevices.h"
#include "midi/OutputLink.h"

#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// The two MIDI ports the plug-in opens itself to reach the instrument, and everything that goes out
// on the output. List indices are as the setup panel shows them: 0 = "NONE", k = device k - 1.
//
// This is the one place that decides what the instrument hears and in what order. Sends may come
// from the message thread, the host hand-over's worker, the MIDI input thread and the play panel at
// once; each only leaves its message waiting and moves on. Messages wait in two lanes: everything
// but host automation in the in-order lane, in order; host automation in the automation lane, one
// entry per parameter holding its newest value, served when the in-order lane is empty. A parameter
// that waits takes the newest value given to it, whichever lane it waits in, so a drag or an
// automation ramp always ends on its last value, and its NRPN is made when it goes, against what
// the instrument last heard (one repeat memory), so the sequence is always whole. A message that
// replaces the program the instrument plays (a program change, an edit-buffer dump) is a barrier:
// automation still waiting for the program it replaces is dropped (the new program, or the dump,
// already holds what the editor has), so no old value ever lands on the new program. Nothing else
// is ever dropped here.
//
// Whoever holds the output hands over what waits; a sender that finds it held leaves its message to
// the holder, who looks again before letting go, so nobody waits for a long dump being written. On a
// fast link (the instrument's USB port) the window is unlimited: everything waiting goes at once, on
// the sender's own thread. On a paced link (a MIDI DIN cable, see OutputLink) nothing is handed over
// before the cable has room: the clock's thread empties the lanes, at once and then each time the
// cable has room for the next message.
class MIDI_PORTS_Control
{
public:
    // SysEx up to this size goes through the background thread like any message; longer dumps go
    // out at once, as one complete message, with the background thread stopped.
    static constexpr int kSysExChunkBytes = 256;

    explicit MIDI_PORTS_Control (std::shared_ptr<MidiDevices> devices);
    ~MIDI_PORTS_Control();

    MidiDevices& getDevices() noexcept { return *devices; }

    void reopenInput (int listIndex, juce::MidiInputCallback* callback);
    void reopenOutput (int listIndex);
    void closeInput();
    // Stops the input's callbacks without forgetting which port is chosen; after it returns no
    // callback runs and none will start.
    void stopInput();
    void closeOutput();

    bool isInputOpen() const noexcept { return inputOpen; }
    bool isOutputOpen() const noexcept { return outputOpen; }
    int getInputIndex() const noexcept { return inputIndex; }
    int getOutputIndex() const noexcept { return outputIndex; }

    // Stored in the ports file and shown in the setup panel. A dump is never cut into pieces of
    // this size: ALSA's encoder (and JUCE's Linux output, which resets it after every message) only
    // turns a complete F0 .. F7 message into a SysEx event, and the driver paces it on the wire.
    void setSysExBufferSize (int size) noexcept { sysExBufferSize = size; }
    int getSysExBufferSize() const noexcept { return sysExBufferSize; }

    // The buffer's messages go out together, in order after everything sent before (on a fast link at
    // once, through the output's background thread). Never waits for a SysEx being written.
    void sendBuffer (const juce::MidiBuffer& buffer);
    void sendMessage (const juce::MidiMessage& message); // one message, through sendBuffer
    void sendController (int channel, int number, int value);
    void sendProgramChange (int channel, int program);
    void sendNoteOff (int channel, int note);

    // Up to 256 bytes go as one message like sendBuffer's; on a fast link a longer block, when its
    // turn comes, drops what still waits in the output's background queue and goes out at once as
    // one message with the background thread stopped.
    void sendSysEx (const void* data, size_t size);
    void sendSysEx (const juce::MemoryBlock& block) { sendSysEx (block.getData(), block.getSize()); }

    // A parameter of the program (`position`, its NRPN number) or of the instrument (a global,
    // `position` < 0: all four controllers, never merged, and the next parameter names itself
    // again). Host automation waits behind everything else. A repeat of what the instrument last
    // heard sends nothing.
    void sendNrpn (int channel, int position, int nrpn, int value, bool automation);

    // ---- The link ---------------------------------------------------------------------------------
    // The choice for the output port: for the open one at once, or only for the next one opened
    // (the open one is about to be closed, and what waits for it goes with it).
    void setLinkChoice (OutputLink::Choice choice, bool forTheOpenPort = true);
    OutputLink::Choice getLinkChoice() const noexcept { return linkChoice; }
    // The name of the open output (empty when none).
    juce::String getOutputName() const;
    // True while the open output is paced as a DIN link.
    bool isPaced() const noexcept { return paced; }

    // How long until everything handed over and everything waiting has left the cable; 0 on a fast link.
    int64_t getBacklogMicroseconds() { return backlogMicroseconds (true); }
    // The same without the automation lane: how long until a message queued now would go.
    int64_t getBacklogBeforeNextMicroseconds() { return backlogMicroseconds (false); }
    // While held (a bank transmit), host automation waits, newest value per parameter, and goes
    // once released: the dumps keep the cable to themselves.
    void setAutomationHeld (bool held);

private:
    // One DIN cable per output port in the process: every instance that opens the port (two tracks
    // on one MIDI interface) paces on the same meter, so together they never hand the cable more
    // than it carries. Its mutex is taken last, inside every other lock here.
    struct SharedCable
    {
        std::mutex lock;
        OutputLink::Meter meter;
    };
    static std::shared_ptr<SharedCable> cableFor (const LinkClock* clock, const juce::String& portName);
    int64_t cableBusyFor (int64_t now) const;
    int64_t backlogMicroseconds (bool withAutomation);

    // A message waiting to be handed to the output: whole MIDI messages, or a parameter whose NRPN
    // is made only when it goes.
    struct PendingMessage
    {
        std::vector<juce::MidiMessage> messages; // empty for a parameter
        int position = -1, nrpn = 0, value = 0, channel = 1;
        bool isParameter() const noexcept { return messages.empty(); }
    };
    static constexpr int kNrpnBytes = 12;
    static constexpr int kPositions = 1024;

    void enqueue (PendingMessage waiting);
    // Gets what waits moving: on a fast link this thread hands it over, on a paced one the clock's.
    void kick();
    void setAlarmLocked (int64_t at);
    // Whoever gets the output hands over what it may; false when someone else held it.
    bool pump();
    void pumpLocked();
    bool takeNext (PendingMessage& next, int64_t now);
    void handOver (std::vector<juce::MidiMessage> messages, int64_t now);
    std::vector<juce::MidiMessage> encodeNrpn (const PendingMessage& w);
    static int bytesOf (const PendingMessage& w);
    static bool replacesProgram (const PendingMessage& w);
    void withdrawAutomationLocked (int position);
    void clearLanesLocked();
    void updatePaced();

    std::shared_ptr<MidiDevices> devices;

    // Held while the output is written or swapped; only ever tried by senders, never waited for.
    juce::CriticalSection outputLock;
    juce::CriticalSection queueLock; // never held across I/O
    std::unique_ptr<MidiOutputPort> output;
    std::unique_ptr<MidiInputPort> input;
    std::atomic<bool> inputOpen { false }, outputOpen { false };
    std::atomic<int> inputIndex { -1 }, outputIndex { -1 };
    std::atomic<int> sysExBufferSize { 0 };

    // The lanes, `queuedBytes` and `outputName` under queueLock; the repeat memory (what the
    // instrument last heard of NRPN) under outputLock; the meter under its cable's own lock.
    std::shared_ptr<LinkClock> clock;
    std::atomic<OutputLink::Choice> linkChoice { OutputLink::Choice::automatic };
    std::atomic<bool> paced { false };
    juce::String outputName;
    std::deque<PendingMessage> inOrderLane;
    std::deque<int> automationOrder;
    std::array<PendingMessage, kPositions> automationWaiting {};
    std::array<bool, kPositions> automationQueued {};
    int64_t queuedBytes = 0, inOrderLaneBytes = 0;
    std::atomic<bool> automationHeld { false };
    bool alarmSet = false;
    std::shared_ptr<SharedCable> cable;
    int wirePosition = -1, wireDataMsb = 0, wireDataLsb = 0;
};
