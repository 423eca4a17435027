/*
 * Stands in for the machine's MIDI ports inside the process. Opened outputs record each call,
 * queue and hand bytes to a simulated instrument, and opened inputs connect the instrument's
 * replies to the caller's callback. Every byte an output sends first passes carry(), which does
 * nothing until modelLink() has run. After that it meters bytes through a buffer drained at the
 * link's byte rate on a simulated clock, and may cut or drop them. Three mutexes split the shared
 * state: one for port names and call records, one for the hold on immediate sends, and one for the
 * cable.
 */
#include "standin/InProcessMidiDevices.h"

#include <algorithm>
#include <cmath>

namespace
{
std::vector<uint8_t> bytesOf (const juce::MidiMessage& message)
{
    return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
}
} // namespace

// Outside the anonymous namespace so that the header's friend declaration names this class and it
// can reach record, waitWhileHeld and carry.
class InProcessOutput final : public MidiOutputPort
{
public:
    InProcessOutput (InProcessMidiDevices& d, Prophet12Simulator* target) : devices (d), standIn (target) {}

    // The call is recorded with all its messages even when none go out yet; while the background
    // thread is stopped they wait in pending, in order, behind earlier blocks.
    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override
    {
        InProcessMidiDevices::OutputCall call { InProcessMidiDevices::OutputCall::Kind::sendBlock, {} };
        for (const auto metadata : buffer)
            call.messages.push_back (bytesOf (metadata.getMessage()));

        const std::lock_guard<std::mutex> guard (mutex);
        devices.record (call);
        for (auto& m : call.messages)
            pending.push_back (std::move (m));
        if (running)
            flushLocked();
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Waits before taking the port's mutex, so a held send does not keep the port's other
        // calls waiting as well.
        devices.waitWhileHeld();
        const std::lock_guard<std::mutex> guard (mutex);
        devices.record ({ InProcessMidiDevices::OutputCall::Kind::sendNow, { bytesOf (message) } });
        deliver (bytesOf (message));
    }

    void clearAllPendingMessages() override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        devices.record ({ InProcessMidiDevices::OutputCall::Kind::clearPending, {} });
        pending.clear();
    }

    void startBackgroundThread() override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        devices.record ({ InProcessMidiDevices::OutputCall::Kind::startThread, {} });
        running = true;
        flushLocked();
    }

    void stopBackgroundThread() override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        devices.record ({ InProcessMidiDevices::OutputCall::Kind::stopThread, {} });
        running = false;
    }

private:
    void flushLocked()
    {
        for (auto& m : pending)
            deliver (m);
        pending.clear();
    }

    // Only what carry lets through reaches the instrument; a port with no target still meters the
    // cable and adds to the wire record.
    void deliver (const std::vector<uint8_t>& bytes)
    {
        const auto carried = devices.carry (bytes);
        if (standIn != nullptr && ! carried.empty())
            standIn->receiveFromComputer (carried.data(), carried.size());
    }

    InProcessMidiDevices& devices;
    Prophet12Simulator* standIn;
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> pending;
    bool running = false;
};

namespace
{
class InProcessInput final : public MidiInputPort
{
public:
    InProcessInput (Prophet12Simulator* target, juce::MidiInputCallback* cb) : standIn (target), callback (cb) {}
    // Disconnects on destruction, so the instrument is not left connected to this callback.
    ~InProcessInput() override { stop(); }

    void start() override
    {
        // The started flag makes repeated start or stop calls connect or disconnect only once.
        if (standIn != nullptr && ! started)
            standIn->connectComputerInput (callback);
        started = true;
    }

    void stop() override
    {
        if (standIn != nullptr && started)
            standIn->disconnectComputerInput (callback);
        started = false;
    }

private:
    Prophet12Simulator* standIn;
    juce::MidiInputCallback* callback;
    bool started = false;
};
} // namespace

InProcessMidiDevices::InProcessMidiDevices (Prophet12Simulator& s, juce::StringArray inputs, juce::StringArray outputs,
                                            juce::StringArray unopenable)
    : standIn (s), inputNames (std::move (inputs)), outputNames (std::move (outputs)), refused (std::move (unopenable))
{}

juce::StringArray InProcessMidiDevices::getInputNames()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return inputNames;
}

juce::StringArray InProcessMidiDevices::getOutputNames()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return outputNames;
}

void InProcessMidiDevices::setPortNames (juce::StringArray inputs, juce::StringArray outputs)
{
    const std::lock_guard<std::mutex> guard (mutex);
    inputNames = std::move (inputs);
    outputNames = std::move (outputs);
}

std::unique_ptr<MidiInputPort> InProcessMidiDevices::openInput (int index, juce::MidiInputCallback* callback)
{
    const auto names = getInputNames();
    if (! juce::isPositiveAndBelow (index, names.size()) || refused.contains (names[index]))
        return nullptr;
    ++openedInputs;
    const bool cabled = names[index] == kStandInPort || names[index] == kInterfacePort;
    return std::make_unique<InProcessInput> (cabled ? &standIn : nullptr, callback);
}

std::unique_ptr<MidiOutputPort> InProcessMidiDevices::openOutput (int index)
{
    const auto names = getOutputNames();
    if (! juce::isPositiveAndBelow (index, names.size()) || refused.contains (names[index]))
        return nullptr;
    ++openedOutputs;
    const bool cabled = names[index] == kStandInPort || names[index] == kInterfacePort;
    return std::make_unique<InProcessOutput> (*this, cabled ? &standIn : nullptr);
}

void InProcessMidiDevices::holdImmediateSends (bool hold)
{
    {
        const std::lock_guard<std::mutex> guard (holdMutex);
        holding = hold;
    }
    holdChanged.notify_all();
}

int InProcessMidiDevices::getHeldSends() const
{
    const std::lock_guard<std::mutex> guard (holdMutex);
    return heldSends;
}

void InProcessMidiDevices::waitWhileHeld()
{
    std::unique_lock<std::mutex> lock (holdMutex);
    // heldSends counts this call for the whole wait, so getHeldSends shows how many sends are
    // blocked; the predicate keeps a spurious wake from letting one through.
    ++heldSends;
    holdChanged.wait (lock, [this] { return ! holding; });
    --heldSends;
}

void InProcessMidiDevices::record (OutputCall call)
{
    const std::lock_guard<std::mutex> guard (mutex);
    calls.push_back (std::move (call));
}

std::vector<InProcessMidiDevices::OutputCall> InProcessMidiDevices::getOutputCalls() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return calls;
}

void InProcessMidiDevices::clearOutputCalls()
{
    const std::lock_guard<std::mutex> guard (mutex);
    calls.clear();
}

// ---- The cable -------------------------------------------------------------------------------------

void InProcessMidiDevices::modelLink (std::shared_ptr<SimulatedClock> clock, LinkModel model)
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    cableClock = std::move (clock);
    link = model;
    bufferedBytes = 0.0;
    // The buffer starts empty, measured from the clock's present time.
    bufferedAt = cableClock->nowMicroseconds();
}

std::shared_ptr<LinkClock> InProcessMidiDevices::getClock()
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    if (cableClock != nullptr)
        return cableClock;
    return MidiDevices::getClock();
}

std::vector<uint8_t> InProcessMidiDevices::carry (const std::vector<uint8_t>& event)
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    // Without a modelled link every event goes through whole and nothing is added to the wire
    // record.
    if (! link)
        return event;

    // Example at 1000 bytes per second: 300 bytes buffered and 100000 microseconds since the last
    // event leave max(0, 300 - 100) = 200 buffered.
    const int64_t now = cableClock->nowMicroseconds();
    const double rate = link->bytesPerSecond;
    // What the cable carried since the last event has left the buffer.
    bufferedBytes = std::max (0.0, bufferedBytes - (double) std::max<int64_t> (0, now - bufferedAt) * rate / 1.0e6);
    // bufferedAt never moves back, so a clock reading earlier than the last one drains nothing.
    bufferedAt = std::max (bufferedAt, now);

    // The sequencer keeps a long SysEx in a chain of cells and its MIDI driver writes it cell by
    // cell: the first cell that finds no room is dropped with the rest ("MIDI output buffer
    // overrun"), and what went before it is on the cable, a message cut short. Anything else goes
    // whole or not at all.
    const size_t piece = ! event.empty() && event.front() == 0xF0 ? (size_t) kSequencerCellBytes : event.size();
    size_t carried = 0;
    while (carried < event.size())
    {
        // Example with 60 bytes free: a 100-byte SysEx goes as 28, then 28; the third 28 does not
        // fit, so 56 bytes are carried and 44 dropped. A 3-byte note with 2 bytes free is dropped
        // whole.
        const size_t next = std::min (piece, event.size() - carried);
        // The small tolerance keeps rounding in the drain arithmetic from refusing a piece that
        // fits exactly.
        if ((double) next > (double) link->bufferBytes - bufferedBytes + 1.0e-6)
            break;
        bufferedBytes += (double) next;
        carried += next;
    }
    if (carried < event.size())
    {
        // Counted once per event, however many pieces of it were lost.
        ++droppedEvents; // and nothing told to the sender
        droppedBytes += (int64_t) (event.size() - carried);
    }
    if (carried == 0)
        return {};
    std::vector<uint8_t> bytes (event.begin(), event.begin() + (std::ptrdiff_t) carried);
    // leftAt is when the buffer, this event included, has drained: 56 bytes buffered at 1000 bytes
    // per second gives now + 56000 microseconds, rounded up to a whole microsecond.
    wire.push_back ({ now + (int64_t) std::ceil (bufferedBytes * 1.0e6 / rate), bytes });
    return bytes;
}

int InProcessMidiDevices::getDroppedEvents() const
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    return droppedEvents;
}

int64_t InProcessMidiDevices::getDroppedBytes() const
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    return droppedBytes;
}

std::vector<InProcessMidiDevices::WireEvent> InProcessMidiDevices::getWireEvents() const
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    return wire;
}

int64_t InProcessMidiDevices::getCableFreeAt() const
{
    const std::lock_guard<std::mutex> guard (cableMutex);
    // 0 when the cable has carried nothing yet.
    return wire.empty() ? 0 : wire.back().leftAt;
}
