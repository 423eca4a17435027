#pragma once

// The commands the main component performs. The app bar's function buttons carry them as their ids;
// the two without a button are reached from menus and from tests.
namespace CommandId
{
enum : int
{
    sendCurrentProgram = 70, // the current program to the instrument's edit buffer
    receive = 71,            // "RECV": ask the instrument for its edit buffer
    editMenu = 73,           // "EDIT"
    fileMenu = 75,           // "FILE"
    midiSetup = 77,          // "MIDI": the MIDI setup panel
    banks = 99,              // "BANKS": the bank view
    sendMenu = 701,          // "SEND"
    toggleAbout = 968,       // the about panel
    write = 969,             // "WRITE": the write dialog
};

// The play panel's digit keys 1..9 post the editor command kPageCommandBase + digit: digits 1..7 show
// pages 1..7, 8 the modulation page (10) and 9 the arpeggiator page (11); other commands show none.
static constexpr int kPageCommandBase = 0x2D6;
constexpr int pageForCommand (int command)
{
    const int digit = command - kPageCommandBase;
    if (digit >= 1 && digit <= 7)
        return digit;
    if (digit == 8)
        return 10;
    if (digit == 9)
        return 11;
    return -1;
}
} // namespace CommandId
