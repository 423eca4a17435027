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
} // namespace CommandId
