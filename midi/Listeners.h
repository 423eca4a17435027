#pragma once

#include <cstdint>

class MidiCntrState;

// Where a changed value goes on to, besides the controller's store, and when the host's gesture of
// its parameter ends; combine with |.
enum class CableRoute : uint8_t
{
    none = 0,
    // The gesture ends with this change (a click, a menu choice). Without it, it ends a moment after
    // the last change of a run (a drag, a turned knob).
    endGestureNow = 1 << 0,
    // Edited here: the value goes to the instrument. Without it, it came from the instrument.
    sendToInstrument = 1 << 1,
    // The editor is told, and shows the value.
    notifyEditor = 1 << 2,
    // An edit in the editor: to the instrument, and back to the editor to be shown.
    toInstrumentAndEditor = sendToInstrument | notifyEditor
};

constexpr CableRoute operator| (CableRoute a, CableRoute b) noexcept
{
    return static_cast<CableRoute> (static_cast<uint8_t> (a) | static_cast<uint8_t> (b));
}

constexpr bool contains (CableRoute route, CableRoute part) noexcept
{
    return (static_cast<uint8_t> (route) & static_cast<uint8_t> (part)) == static_cast<uint8_t> (part);
}

// Told of parameter changes that the host must hear about: the processor implements it. Called by
// the editor's controls and, when the instrument changes program, on the message thread after the
// MIDI input thread has loaded it.
class CableListener
{
public:
    virtual ~CableListener() = default;
    // The operation a listener implements: the three switches of a CableRoute, one by one.
    virtual void cableValueChanged (int position, int value, bool endGestureNow, bool sendToInstrument,
                                    bool notifyEditor) = 0;
    // What callers write, so that a call says where the value goes.
    void cableValueChanged (int position, int value, CableRoute route)
    {
        cableValueChanged (position, value, contains (route, CableRoute::endGestureNow),
                           contains (route, CableRoute::sendToInstrument), contains (route, CableRoute::notifyEditor));
    }
};

// Woken when a notification was queued; the main component answers with an asynchronous update.
// May be called on any thread.
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void midiCntrStateChanged (MidiCntrState* state) = 0;
};

// Woken by MidiCntrState::postStateNotification, which queues its code like any notification but
// wakes only these listeners; stateEvent takes a page command straight away.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void stateChanged() = 0;
    virtual void stateEvent (int code) = 0;
};
