// Explore's actions. One Randomise, Breed or Blend step from the press to the bytes handed to the
// port, through the processor (goal: under 1 ms); and a blend drag down a DIN cable, modelled on a
// simulated clock: how long after letting go the instrument has the final values (goal: 50 ms).
#include "bench/NullDevices.h"
#include "midi/ExploreSteps.h"
#include "model/FactoryData.h"
#include "plugin/OstrelAudioProcessor.h"
#include "standin/InProcessMidiDevices.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
using Record = ProgramDump::Record;

Record factoryProgram (int bank, int program)
{
    Record record;
    std::memcpy (record.data(), FactoryData::bank (bank) + program * ProgramDump::kRecordBytes, record.size());
    return record;
}

juce::File scratchFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getNonexistentChildFile ("ostrel-bench", "", false);
}

// Arg 0: Randomise at 50 %; 1: Breed from 200 library programs; 2: a Blend step (a slider release
// between two programs). Each iteration is one whole step: the new program, the undo step, the
// edit-buffer dump (or, for the blend, its parameters) on the port.
void exploreStepToPort (benchmark::State& state)
{
    const auto folder = scratchFolder();
    PortsFile::Settings ports;
    ports.output = "Bench";
    SettingsFiles::writeAtomically (SettingsFiles::Folder (folder).portsFile(), PortsFile::encode (ports));
    auto processor =
        std::make_unique<OstrelAudioProcessor> (MidiCntrState::Environment { std::make_shared<NullDevices>(), folder });
    auto& c = processor->getController();

    std::vector<Record> library;
    for (int p = 0; p < 200; ++p)
        library.push_back (factoryProgram (p / 99, p % 99));
    const auto from = factoryProgram (0, 3), other = factoryProgram (1, 77);
    c.setCurrentProgram (from, ProgramHistory::Action::of (ProgramHistory::Action::file));

    Explore::Settings settings;
    settings.amount = 0.5;
    int64_t seed = 1;
    for (auto _ : state)
    {
        settings.seed = seed++;
        switch (state.range (0))
        {
            case 0:
                ExploreSteps::apply (c, Explore::randomise (c.getCurrentProgram(), settings),
                                     ProgramHistory::Action::randomise);
                break;
            case 1:
                ExploreSteps::apply (c, *Explore::breed (c.getCurrentProgram(), library, settings),
                                     ProgramHistory::Action::breed);
                break;
            default:
            {
                // Between the two ends in turn, so that every release is a step.
                ExploreSteps::BlendDrag drag (c, from, other);
                drag.release ((seed & 1) != 0 ? 1.0 : 0.0);
                break;
            }
        }
        c.takeNotifications();
    }
    state.SetItemsProcessed (state.iterations());
    processor.reset();
    folder.deleteRecursively();
}
BENCHMARK (exploreStepToPort)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// A blend slider dragged from one end to the other in 1.5 s (a mouse move every 1/60 s) over a DIN
// cable, then let go at once or after resting 100 ms on the end. Figures on the cable's clock: from letting go until
// the instrument has every parameter's final value ("final_ms", goal 50), and until the cable is idle ("idle_ms": a
// dump follows when bytes without an NRPN differ); whether every final value arrived.
void blendDragOverDin (benchmark::State& state)
{
    double finalMs = 0.0, idleMs = 0.0, arrived = 0.0, moved = 0.0;
    for (auto _ : state)
    {
        const auto folder = scratchFolder();
        Prophet12StandIn standIn;
        auto clock = std::make_shared<SimulatedClock>();
        auto devices =
            std::make_shared<InProcessMidiDevices> (standIn, juce::StringArray { InProcessMidiDevices::kInterfacePort },
                                                    juce::StringArray { InProcessMidiDevices::kInterfacePort });
        devices->modelLink (clock);
        PortsFile::Settings ports;
        ports.input = ports.output = InProcessMidiDevices::kInterfacePort;
        SettingsFiles::writeAtomically (SettingsFiles::Folder (folder).portsFile(), PortsFile::encode (ports));
        auto controller = std::make_unique<MidiCntrState> (MidiCntrState::Environment { devices, folder });
        auto& c = *controller;
        auto drain = [&] {
            while (c.getPorts().getBacklogMicroseconds() > 0 || clock->hasAlarms())
                clock->advance (1000);
            clock->advanceTo (std::max (clock->nowMicroseconds(), devices->getCableFreeAt()));
        };

        const auto from = factoryProgram (state.range (0), 3), other = factoryProgram (1, 77);
        c.setCurrentProgram (from, ProgramHistory::Action::of (ProgramHistory::Action::file));
        c.sendSysEx (ProgramDump::editBufferDump (from));
        drain();

        constexpr int kMoves = 90;
        constexpr int64_t kMoveMicroseconds = 1000000 / 60;
        ExploreSteps::BlendDrag drag (c, from, other);
        for (int i = 1; i <= kMoves; ++i)
        {
            drag.moveTo ((double) i / kMoves);
            c.takeNotifications();
            clock->advance (kMoveMicroseconds);
        }
        // Arg 1: the hand rests on the end for 100 ms before letting go.
        if (state.range (1) != 0)
            clock->advance (100000);
        const auto releasedAt = clock->nowMicroseconds();
        drag.release (1.0);
        drain();
        standIn.waitUntilIdle();

        int64_t lastParameter = releasedAt;
        for (const auto& e : devices->getWireEvents())
            if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xB0)
                lastParameter = std::max (lastParameter, e.leftAt);
        finalMs = (double) (lastParameter - releasedAt) / 1000.0;
        idleMs = (double) (devices->getCableFreeAt() - releasedAt) / 1000.0;
        const auto final = Explore::blend (from, other, 1.0);
        const auto theirs = standIn.getEditBuffer();
        arrived = 1.0;
        moved = 0.0;
        for (int p = 0; p < ParameterTable::kProgramPositions; ++p)
            if (c.getTable().nrpnOf (p) >= 0)
            {
                arrived = theirs[(size_t) p] == final[(size_t) p] ? arrived : 0.0;
                moved += from[(size_t) p] != final[(size_t) p] ? 1.0 : 0.0;
            }
        controller.reset();
        standIn.waitUntilIdle();
        folder.deleteRecursively();
    }
    state.counters["final_ms"] = finalMs;
    state.counters["idle_ms"] = idleMs;
    state.counters["final_values_arrived"] = arrived;
    state.counters["parameters_moved"] = moved;
}
// Args: the factory bank the drag starts from; whether the hand rests on the end before letting go.
BENCHMARK (blendDragOverDin)
    ->Args ({ 0, 0 })
    ->Args ({ 1, 0 })
    ->Args ({ 0, 1 })
    ->Args ({ 1, 1 })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
} // namespace
