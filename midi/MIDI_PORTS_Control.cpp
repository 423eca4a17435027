#include "midi/MIDI_PORTS_Control.h"
#include "model/ProgramDump.h"

#include <algorithm>
#include <map>

std::shared_ptr<MIDI_PORTS_Control::SharedCable> MIDI_PORTS_Control::cableFor (const LinkClock* clock,
                                                                               const juce::String& portName)
{
    static std::mutex registryLock;
    static std::map<std::pair<const LinkClock*, juce::String>, std::weak_ptr<SharedCable>> registry;
    const std::lock_guard<std::mutex> guard (registryLock);
    auto& entry = registry[{ clock, portName }];
    auto shared = entry.lock();
    if (shared == nullptr)
    {
        shared = std::make_shared<SharedCable>();
        entry = shared;
    }
    // Ports closed long ago leave nothing behind.
    for (auto i = registry.begin(); i != registry.end();)
        i = i->second.expired() ? registry.erase (i) : std::next (i);
    return shared;
}

int64_t MIDI_PORTS_Control::cableBusyFor (int64_t now) const
{
    const auto shared = std::atomic_load (&cable);
    if (shared == nullptr)
        return 0;
    const std::lock_guard<std::mutex> guard (shared->lock);
    return shared->meter.busyFor (now);
}

MIDI_PORTS_Control::MIDI_PORTS_Control (std::shared_ptr<MidiDevices> d)
    : devices (d != nullptr ? std::move (d) : MidiDevices::createSystemDevices()), clock (devices->getClock())
{}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeInput();
    closeOutput();
}

void MIDI_PORTS_Control::closeInput()
{
    // Stopping first means no input callback is running while the port goes away.
    if (input != nullptr)
        input->stop();
    input.reset();
    inputIndex = -1;
    inputOpen = false;
}

void MIDI_PORTS_Control::stopInput()
{
    if (input != nullptr)
        input->stop();
}

void MIDI_PORTS_Control::closeOutput()
{
    const juce::ScopedLock sl (outputLock);
    outputOpen = false;
    bool wasPaced;
    {
        const juce::ScopedLock ql (queueLock);
        wasPaced = paced;
        paced = false;
        clearLanesLocked();
        outputName = {};
    }
    // A ringing alarm only tries the output, which is ours: it returns at once.
    clock->cancelAlarm (this);
    if (output != nullptr)
        output->stopBackgroundThread();
    output.reset();
    outputIndex = -1;
    std::atomic_store (&cable, std::shared_ptr<SharedCable>());
    // The instrument behind a fast port keeps what it last heard while the port is closed and opened
    // again; a cable is another matter (another interface, another instrument perhaps).
    if (wasPaced)
        wirePosition = -1;
}

void MIDI_PORTS_Control::reopenInput (int listIndex, juce::MidiInputCallback* callback)
{
    closeInput();
    if (listIndex < 1)
        return;

    inputIndex = listIndex - 1;
    input = devices->openInput (listIndex - 1, callback);
    if (input != nullptr)
    {
        input->start();
        inputOpen = true;
    }
}

void MIDI_PORTS_Control::reopenOutput (int listIndex)
{
    closeOutput();
    if (listIndex < 1)
        return;

    {
        const juce::ScopedLock sl (outputLock);
        outputIndex = listIndex - 1;
        output = devices->openOutput (listIndex - 1);
        if (output != nullptr)
        {
            const auto name = devices->getOutputNames()[listIndex - 1];
            {
                const juce::ScopedLock ql (queueLock);
                outputName = name;
            }
            std::atomic_store (&cable, cableFor (clock.get(), name));
            output->startBackgroundThread();
            outputOpen = true;
            updatePaced();
        }
    }
    kick();
}

juce::String MIDI_PORTS_Control::getOutputName() const
{
    const juce::ScopedLock ql (queueLock);
    return outputName;
}

void MIDI_PORTS_Control::setLinkChoice (OutputLink::Choice choice, bool forTheOpenPort)
{
    linkChoice = choice;
    if (! forTheOpenPort)
        return;
    {
        const juce::ScopedLock sl (outputLock);
        updatePaced();
    }
    // What waited for a DIN cable goes at once when the link turns out to be fast.
    kick();
}

// Under outputLock. Between the two ways of sending, what the instrument last heard of NRPN is not
// known to the new one: the next parameter names itself again.
void MIDI_PORTS_Control::updatePaced()
{
    bool changed;
    {
        const juce::ScopedLock ql (queueLock);
        const bool nowPaced = output != nullptr && outputOpen && OutputLink::isPaced (linkChoice, outputName);
        changed = paced != nowPaced;
        paced = nowPaced;
    }
    if (changed)
        wirePosition = -1;
}

// ---- Sending -----------------------------------------------------------------------------------------

void MIDI_PORTS_Control::sendBuffer (const juce::MidiBuffer& buffer)
{
    if (buffer.isEmpty())
        return;
    PendingMessage waiting;
    for (const auto metadata : buffer)
        waiting.messages.push_back (metadata.getMessage());
    enqueue (std::move (waiting));
    kick();
}

void MIDI_PORTS_Control::sendMessage (const juce::MidiMessage& message)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (message, 0);
    sendBuffer (buffer);
}

void MIDI_PORTS_Control::sendController (int channel, int number, int value)
{
    if (channel >= 1 && channel <= 16)
        sendMessage (juce::MidiMessage::controllerEvent (channel, number & 0x7F, value & 0x7F));
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    if (channel >= 1 && channel <= 16 && program >= 0 && program < 128)
        sendMessage (juce::MidiMessage::programChange (channel, program));
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note)
{
    if (channel >= 1 && channel <= 16 && note >= 0 && note < 128)
        sendMessage (juce::MidiMessage::noteOff (channel, note));
}

void MIDI_PORTS_Control::sendSysEx (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || ! outputOpen)
        return;
    // Whole, as one message: ALSA's encoder only makes a SysEx event of a complete F0 .. F7, and on a
    // cable the driver would drop any piece of it that did not fit.
    PendingMessage waiting;
    waiting.messages.push_back (juce::MidiMessage (data, (int) size));
    enqueue (std::move (waiting));
    kick();
}

void MIDI_PORTS_Control::sendNrpn (int channel, int position, int nrpn, int value, bool automation)
{
    PendingMessage waiting;
    waiting.position = position;
    waiting.nrpn = nrpn;
    waiting.value = value;
    waiting.channel = channel;

    if (position < 0 || position >= kPositions)
    {
        waiting.position = -1;
        enqueue (std::move (waiting));
        kick();
        return;
    }

    {
        const juce::ScopedLock ql (queueLock);
        if (! outputOpen)
            return;

        // A knob moved by hand overtakes the automation of the same parameter: the older automated
        // value must not follow it.
        if (! automation)
            withdrawAutomationLocked (position);

        // A parameter still waiting takes the newest value, unless a message the instrument must hear
        // first (a program change, a note, a dump) stands behind it.
        for (auto i = inOrderLane.rbegin(); i != inOrderLane.rend() && i->isParameter(); ++i)
            if (i->position == position)
            {
                *i = waiting;
                if (automation)
                    withdrawAutomationLocked (position);
                return;
            }

        auto& slot = automationWaiting[(size_t) position];
        if (automation && automationQueued[(size_t) position])
        {
            slot = waiting;
            return;
        }

        if (automation)
        {
            slot = waiting;
            automationQueued[(size_t) position] = true;
            automationOrder.push_back (position);
        }
        else
        {
            inOrderLane.push_back (waiting);
            inOrderLaneBytes += kNrpnBytes;
        }
        queuedBytes += kNrpnBytes;
    }
    kick();
}

// Under queueLock.
void MIDI_PORTS_Control::withdrawAutomationLocked (int position)
{
    if (! automationQueued[(size_t) position])
        return;
    automationQueued[(size_t) position] = false;
    automationOrder.erase (std::find (automationOrder.begin(), automationOrder.end(), position));
    queuedBytes -= kNrpnBytes;
}

bool MIDI_PORTS_Control::replacesProgram (const PendingMessage& w)
{
    for (const auto& m : w.messages)
    {
        const auto* d = m.getRawData();
        const int n = m.getRawDataSize();
        if (n >= 1 && (d[0] & 0xF0) == 0xC0)
            return true;
        if (n >= 4 && d[0] == 0xF0 && d[1] == ProgramDump::kManufacturerDsi && d[3] == ProgramDump::kEditBufferData)
            return true;
    }
    return false;
}

void MIDI_PORTS_Control::setAutomationHeld (bool held)
{
    automationHeld = held;
    if (! held)
        kick();
}

int MIDI_PORTS_Control::bytesOf (const PendingMessage& w)
{
    if (w.isParameter())
        return kNrpnBytes;
    int bytes = 0;
    for (const auto& m : w.messages)
        bytes += m.getRawDataSize();
    return bytes;
}

void MIDI_PORTS_Control::enqueue (PendingMessage waiting)
{
    const juce::ScopedLock ql (queueLock);
    if (! outputOpen)
        return;
    if (replacesProgram (waiting))
    {
        // The automation still waiting belongs to the program about to be replaced; the editor
        // already holds the new one (a loaded program, or the dump's own bytes).
        queuedBytes -= (int64_t) automationOrder.size() * kNrpnBytes;
        for (auto position : automationOrder)
            automationQueued[(size_t) position] = false;
        automationOrder.clear();
    }
    const int bytes = bytesOf (waiting);
    queuedBytes += bytes;
    inOrderLaneBytes += bytes;
    inOrderLane.push_back (std::move (waiting));
}

void MIDI_PORTS_Control::clearLanesLocked()
{
    inOrderLane.clear();
    automationOrder.clear();
    automationQueued.fill (false);
    queuedBytes = 0;
    inOrderLaneBytes = 0;
    alarmSet = false;
}

// ---- Handing over ------------------------------------------------------------------------------------

// On a fast link the sender hands over what waits itself (unless someone holds the output, who then
// does). On a paced link a sender only rings the clock: the device is written by the clock's thread
// alone (and the message thread when the port changes). An alarm already set rings no later than
// the cable frees, and the waiting messages go in order anyway.
void MIDI_PORTS_Control::kick()
{
    if (! paced)
    {
        pump();
        return;
    }
    const juce::ScopedLock ql (queueLock);
    if (! alarmSet && outputOpen)
        setAlarmLocked (clock->nowMicroseconds());
}

// Under queueLock, so closing the output (which clears the lanes under it) cancels it.
void MIDI_PORTS_Control::setAlarmLocked (int64_t at)
{
    alarmSet = true;
    clock->setAlarm (this, at, [this] {
        {
            const juce::ScopedLock l (queueLock);
            alarmSet = false;
        }
        if (! pump())
        {
            // Someone holds the output without handing over (a port change): look again in a moment.
            const juce::ScopedLock l (queueLock);
            if (! alarmSet && outputOpen)
                setAlarmLocked (clock->nowMicroseconds() + 1000);
        }
    });
}

// A sender that finds the output held leaves its message waiting: the holder looks again after
// letting the output go, so nothing is left behind and nobody waits.
bool MIDI_PORTS_Control::pump()
{
    for (;;)
    {
        {
            const juce::ScopedTryLock tl (outputLock);
            if (! tl.isLocked())
                return false;
            if (output != nullptr)
                pumpLocked();
        }

        const juce::ScopedLock ql (queueLock);
        if (alarmSet || ! outputOpen || (inOrderLane.empty() && (automationOrder.empty() || (automationHeld && paced))))
            return true;
    }
}

void MIDI_PORTS_Control::pumpLocked()
{
    for (;;)
    {
        const int64_t now = clock->nowMicroseconds();
        PendingMessage next;
        if (! takeNext (next, now))
            return;

        auto messages = next.isParameter() ? encodeNrpn (next) : std::move (next.messages);
        if (! messages.empty())
            handOver (std::move (messages), now);
    }
}

// Under outputLock: the in-order lane before the automation lane, each only when the link has room.
bool MIDI_PORTS_Control::takeNext (PendingMessage& next, int64_t now)
{
    const juce::ScopedLock ql (queueLock);
    // A bank transmit keeps a cable to itself; a fast link has room for both.
    const bool automationWaits = automationOrder.empty() || (automationHeld && paced);
    const bool fromInOrderLane = ! inOrderLane.empty();
    if (! fromInOrderLane && automationWaits)
        return false;

    const auto& head = fromInOrderLane ? inOrderLane.front() : automationWaiting[(size_t) automationOrder.front()];
    const int bytes = bytesOf (head);
    if (paced && cable != nullptr)
    {
        const std::lock_guard<std::mutex> guard (cable->lock);
        if (! cable->meter.fits (bytes, now))
        {
            setAlarmLocked (cable->meter.readyAt (bytes));
            return false;
        }
    }

    if (fromInOrderLane)
    {
        next = std::move (inOrderLane.front());
        inOrderLane.pop_front();
        inOrderLaneBytes -= bytes;
    }
    else
    {
        const int position = automationOrder.front();
        automationOrder.pop_front();
        automationQueued[(size_t) position] = false;
        next = automationWaiting[(size_t) position];
    }
    queuedBytes -= bytes;
    return true;
}

// Under outputLock.
void MIDI_PORTS_Control::handOver (std::vector<juce::MidiMessage> messages, int64_t now)
{
    if (paced)
    {
        int bytes = 0;
        for (const auto& m : messages)
            bytes += m.getRawDataSize();
        if (cable != nullptr)
        {
            const std::lock_guard<std::mutex> guard (cable->lock);
            cable->meter.handOver (bytes, now);
        }
        for (const auto& m : messages)
            output->sendMessageNow (m);
        return;
    }

    if (! outputOpen)
        return;

    if (messages.size() == 1 && messages.front().getRawDataSize() > kSysExChunkBytes)
    {
        // A long dump is written at once with the background thread stopped. Stopping it drops what
        // it still held (as JUCE's own stop does), perhaps the 99/98 of the last parameter: the next
        // parameter names itself again.
        output->clearAllPendingMessages();
        wirePosition = -1;
        output->stopBackgroundThread();
        output->sendMessageNow (messages.front());
        output->startBackgroundThread();
        return;
    }

    juce::MidiBuffer buffer;
    for (const auto& m : messages)
        buffer.addEvent (m, 0);
    output->sendBlockOfMessages (buffer, juce::Time::getMillisecondCounter(), 1000.0);
}

// The NRPN of a parameter as it goes, with repeat suppression: only the controllers whose values
// differ from what the instrument last heard.
std::vector<juce::MidiMessage> MIDI_PORTS_Control::encodeNrpn (const PendingMessage& w)
{
    const int parameterMsb = w.nrpn >> 7, parameterLsb = w.nrpn - parameterMsb * 128;
    const int dataMsb = w.value / 128, dataLsb = w.value - dataMsb * 128;
    std::vector<juce::MidiMessage> messages;
    auto add = [&] (int controller, int v) {
        messages.push_back (juce::MidiMessage::controllerEvent (w.channel, controller, v & 0x7F));
    };

    if (w.position < 0 || w.position != wirePosition)
    {
        add (99, parameterMsb);
        add (98, parameterLsb);
        add (6, dataMsb);
        add (38, dataLsb);
        wirePosition = w.position; // a global (-1) leaves no parameter named
    }
    else if (dataMsb != wireDataMsb)
    {
        add (6, dataMsb);
        add (38, dataLsb);
    }
    else if (dataLsb != wireDataLsb)
    {
        add (38, dataLsb);
    }
    wireDataMsb = dataMsb;
    wireDataLsb = dataLsb;
    return messages;
}

int64_t MIDI_PORTS_Control::backlogMicroseconds (bool withAutomation)
{
    if (! paced)
        return 0;
    const int64_t now = clock->nowMicroseconds();
    int64_t waiting;
    {
        const juce::ScopedLock ql (queueLock);
        waiting = withAutomation ? queuedBytes : inOrderLaneBytes;
    }
    return cableBusyFor (now) + OutputLink::Meter().microsecondsFor (waiting);
}
