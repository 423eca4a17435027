// Two instances keeping one settings folder, their file keepers writing every few milliseconds while
// the banks change on other threads (as a bank receive does on the MIDI input thread) and the message
// thread reads them and changes the settings. Under ThreadSanitizer any data race fails the run;
// without it the check still catches a program lost between two instances' writes.
#include "TestRig.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr int kChanges = 300;

Bank_Program::Record numbered (int instance, int n)
{
    Bank_Program::Record r;
    r.fill ((uint8_t) instance);
    ProgramDump::writeName (r.data(), "I" + juce::String (instance) + " " + juce::String (n));
    return r;
}

std::vector<Bank_Program::Record> bankOf (const MidiCntrState& c, int bank)
{
    std::vector<Bank_Program::Record> records;
    for (int slot = 0; slot < 99; ++slot)
        records.push_back (c.getSlot (bank, slot));
    return records;
}
} // namespace

TEST (SettingsKeeperStress, InstancesWritingWhileBanksChangeLoseNothing)
{
    ScratchFolder scratch;
    auto open = [&] {
        MidiCntrState::Environment environment { nullptr, scratch.folder };
        environment.fileDelayMilliseconds = 1;
        return std::make_unique<MidiCntrState> (environment);
    };
    auto a = open(), b = open();

    std::thread intoA ([&] {
        for (int n = 0; n < kChanges; ++n)
        {
            a->putSlot (0, n % 99, numbered (1, n));
            if (n % 10 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    std::thread intoB ([&] {
        for (int n = 0; n < kChanges; ++n)
        {
            b->withBank (1, [n] (Bank_Program& bank) { bank.putSlot (n % 99, numbered (2, n)); });
            if (n % 50 == 0)
                b->writePendingFiles();
            if (n % 10 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    for (int n = 0; n < 100; ++n)
    {
        a->getSlotName (1, n % 99);
        b->getSlot (0, n % 99);
        a->setMidiChannel (1 + n % 16);
        b->takeNotifications();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    intoA.join();
    intoB.join();

    const auto fromA = bankOf (*a, 0), fromB = bankOf (*b, 1);
    const int channel = a->getMidiChannel();
    a.reset();
    b.reset();

    const auto c = open();
    EXPECT_EQ (bankOf (*c, 0), fromA);
    EXPECT_EQ (bankOf (*c, 1), fromB);
    EXPECT_EQ (c->getMidiChannel(), channel);
}
