#pragma once

#include <cstdint>
#include <optional>

// What the controller state tells the editor: one 32-bit code per event, queued from any thread and
// read on the message thread. The top byte of a code is its kind; bits 20..23 its sub-kind; the
// rest carries the kind's numbers. Channel messages (notes, wheels) travel as their own status byte
// plus channel, shifted up, and are told apart by channelEvent() below.
namespace Notification
{
enum class Kind : int
{
    none = 0,
    parameterChanged = 0x10,    // + (position << 8) + value
    programReplaced = 0x11,     // the whole program is new
    globalsReceived = 0x12,     // the instrument answered: on line
    globalsRequested = 0x13,    // probe sent: off line until the answer
    bankReceiveFinished = 0x16, // a chained bank receive ended
    bankReceiveProgress = 0x17, // + (bank << 8) + program
    bankChanged = 0x19,         // programs of a bank changed
    sliderChanged = 0x1A,       // a position slider moved
    sliderLatchChanged = 0x1B,  // sub 0: latch 1, sub 1: latch 2
    editorCommand = 0x21,       // + command (a page to show)
    fileNotWritten = 0x22,      // a settings or bank image file could not be written after a change
                                // (MidiCntrState::takeWriteFailure)
};

constexpr int32_t codeOf (Kind kind, int sub = 0) { return ((int32_t) kind << 24) + (sub << 20); }

constexpr int32_t kParameterChanged = codeOf (Kind::parameterChanged);
constexpr int32_t kProgramReplaced = codeOf (Kind::programReplaced);
constexpr int32_t kGlobalsReceived = codeOf (Kind::globalsReceived);
constexpr int32_t kGlobalsRequested = codeOf (Kind::globalsRequested);
constexpr int32_t kBankReceiveFinished = codeOf (Kind::bankReceiveFinished);
constexpr int32_t kBankReceiveProgress = codeOf (Kind::bankReceiveProgress);
constexpr int32_t kBankChanged = codeOf (Kind::bankChanged);
constexpr int32_t kSliderChanged = codeOf (Kind::sliderChanged);
constexpr int32_t kSliderLatch1Changed = codeOf (Kind::sliderLatchChanged, 0);
constexpr int32_t kSliderLatch2Changed = codeOf (Kind::sliderLatchChanged, 1);
constexpr int32_t kEditorCommand = codeOf (Kind::editorCommand);
constexpr int32_t kFileNotWritten = codeOf (Kind::fileNotWritten);

constexpr int32_t parameterChanged (int position, int value) { return kParameterChanged + (position << 8) + value; }
constexpr int32_t noteOn (int channel, int note, int velocity)
{
    return ((0x90 + channel) << 20) + (note << 7) + velocity;
}
constexpr int32_t noteOff (int channel, int note) { return ((0x80 + channel) << 20) + note; }
constexpr int32_t modWheel (int channel, int value) { return ((0xB0 + channel) << 20) + (1 << 7) + value; }
constexpr int32_t pitchBend (int channel, int data1, int data2)
{
    return ((0xE0 + channel) << 20) + (data2 << 7) + data1;
}

constexpr int kind (int32_t code) { return (code >> 24) & 0xFF; }
constexpr int sub (int32_t code) { return (code >> 20) & 0xF; }

// A channel message as the codes above carry it: the status (0x80 note off, 0x90 note on, 0xB0
// controller, 0xE0 pitch bend), the channel 1..16 and the data bits below the status.
struct ChannelEvent
{
    int status, channel, data;
};

// The kind byte alone cannot tell a channel message: the channel is added to the status, so channel
// 16 carries into the next kind (a note on of channel 16 has kind 0x0A, a note off of channel 16
// kind 0x09 like the notes on). Taking one off the status byte brings every channel back under its
// own status.
constexpr std::optional<ChannelEvent> channelEvent (int32_t code)
{
    if (code <= 0 || code >= kParameterChanged)
        return std::nullopt;
    const int statusAndChannel = (code >> 20) - 1; // 0x80..0xEF: status + channel - 1
    const int status = statusAndChannel & 0xF0;
    if (statusAndChannel < 0x80 || (status != 0x80 && status != 0x90 && status != 0xB0 && status != 0xE0))
        return std::nullopt;
    return ChannelEvent { status, (statusAndChannel & 0x0F) + 1, code & 0xFFFFF };
}

// A code other than a channel message, taken apart once: the fields its kind carries are set, the
// others stay 0.
struct Decoded
{
    Kind kind = Kind::none;
    int sub = 0;
    int position = 0, value = 0; // parameterChanged
    int bank = 0, program = 0;   // bankReceiveProgress
    int command = 0;             // editorCommand
};

constexpr Decoded decode (int32_t code)
{
    Decoded d;
    d.kind = (Kind) kind (code);
    d.sub = sub (code);
    if (d.kind == Kind::parameterChanged)
    {
        d.position = (code >> 8) & 0x7FF;
        d.value = code & 0xFF;
    }
    else if (d.kind == Kind::bankReceiveProgress)
    {
        d.bank = (code >> 8) & 0xFF;
        d.program = code & 0xFF;
    }
    else if (d.kind == Kind::editorCommand)
    {
        d.command = code & 0xFFFFFF;
    }
    return d;
}
} // namespace Notification
