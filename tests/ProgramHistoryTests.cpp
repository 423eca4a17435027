/*
 * Tests ProgramHistory, the undo and redo record of the program being edited, first on its own and
 * then through OstrelAudioProcessor with its controller wired to a standIn instrument over
 * in-process MIDI. The standalone tests check how byte changes join into steps, that steps and
 * memory stay within kMaxSteps and kMaxBytes, bank steps, and step names. The rig tests drive each
 * way a program can change and check that undo and redo reach the exact bytes in both the editor
 * and the instrument's edit buffer. They also cover compare, saves, the program's origin, host
 * notifications and automation. settle() follows each action so MIDI and the message loop are done
 * before any check.
 */
#include "MessageLoop.h"
#include "TestRig.h"
#include "midi/Transfers.h"
#include "model/FactoryData.h"
#include "plugin/OstrelAudioProcessor.h"
#include "plugin/StateChunks.h"

#include <set>

namespace
{
using Action = ProgramHistory::Action;
using Record = ProgramHistory::Record;
using Source = ProgramHistory::Source;

// ---- The history alone -------------------------------------------------------------------------

TEST (ProgramHistory, StepsJoinOnlyWhileOneParameterKeepsChanging)
{
    Record program {};
    // The history starts from this record. Later calls only report changes, so the test updates
    // program by hand before each recordByte to keep the two in step.
    ProgramHistory history (program);

    // A drag of position 8 within the coalescing time is one step; position 9 starts another.
    for (int v = 1; v <= 20; ++v)
    {
        // Twenty changes of position 8, 10 ms apart from 1010 to 1200, join into one step from 0
        // to 20.
        program[8] = (uint8_t) v;
        history.recordByte (8, (uint8_t) v, Source::user, 1000 + v * 10);
    }
    program[9] = 5;
    history.recordByte (9, 5, Source::user, 1300);
    // The same parameter after a pause is a step of its own, and so after its gesture closed.
    program[9] = 6;
    // A gap of one more than kCoalesceMilliseconds after the 1300 change starts a new step even
    // for the same position.
    history.recordByte (9, 6, Source::user, 1300 + ProgramHistory::kCoalesceMilliseconds + 1);
    // closeStep ends the gesture, so the next change to 9 is its own step whatever the time. That
    // gives four steps in all.
    history.closeStep (9);
    program[9] = 7;
    history.recordByte (9, 7, Source::user, 1600);
    EXPECT_EQ (history.undoCount(), 4u);

    // Undo runs newest first, and each one restores the value from before its step: 9 goes 7 to 6,
    // 6 to 5, 5 to 0, then 8 goes 20 to 0.
    const std::pair<int, int> undone[] = { { 9, 6 }, { 9, 5 }, { 9, 0 }, { 8, 0 } };
    for (const auto& [position, value] : undone)
    {
        ASSERT_TRUE (history.undo (program) != nullptr);
        EXPECT_EQ (program[(size_t) position], value) << position;
    }
    // A fifth undo finds nothing and returns nullptr, with the program back to all zeros.
    EXPECT_FALSE (history.undo (program) != nullptr);
    EXPECT_EQ (program, Record {});

    // Redo walks forward again; a new change drops what was left to redo.
    ASSERT_TRUE (history.redo (program) != nullptr);
    EXPECT_EQ (program[8], 20);
    // A new record after a redo drops what was left to redo, and the paste becomes the next undo.
    program[100] = 1;
    history.record (program, Action::of (Action::paste), 5000);
    EXPECT_FALSE (history.canRedo());
    EXPECT_EQ (history.nextUndo()->kind, Action::paste);
}

TEST (ProgramHistory, ADragBackToWhereItStartedLeavesNoStep)
{
    Record program {};
    ProgramHistory history (program);
    // 3 and then back to 0 within one drag leaves the joined step's start and end equal, so it is
    // dropped and holds no memory.
    history.recordByte (8, 3, Source::user, 0);
    history.recordByte (8, 0, Source::user, 10);
    EXPECT_FALSE (history.canUndo());
    EXPECT_EQ (history.memoryBytes(), 0u);
    // The same record again is no step either.
    history.record (program, Action::of (Action::file), 20);
    EXPECT_FALSE (history.canUndo());
}

TEST (ProgramHistory, MemoryStaysBoundedOverAHundredThousandSteps)
{
    Record program {};
    ProgramHistory history (program);
    size_t most = 0;
    for (int i = 0; i < 100000; ++i)
    {
        if (i % 10 == 0)
        {
            // A whole new program (every byte differs) every tenth step.
            for (auto& b : program)
                b = (uint8_t) (b + 1);
            // A whole-program step replaces every byte, the heaviest kind of step for the memory
            // bound.
            history.record (program, Action::ofLoad (0, i % 99), i * 1000);
        }
        else
        {
            // The position moves on each iteration, so no two knob steps ever join.
            const int position = i % 1024;
            program[(size_t) position] = (uint8_t) (program[(size_t) position] + 1);
            history.recordByte (position, program[(size_t) position], Source::user, i * 1000);
        }
        most = std::max (most, history.memoryBytes());
        ASSERT_LE (history.undoCount(), ProgramHistory::kMaxSteps);
    }
    EXPECT_LE (most, ProgramHistory::kMaxBytes);
    // With mostly small knob steps the step cap binds before the byte cap, so exactly kMaxSteps
    // are kept.
    EXPECT_EQ (history.undoCount(), ProgramHistory::kMaxSteps);

    // What is kept still undoes to exact earlier programs: the newest step is a knob step.
    const auto now = program;
    // The newest step undoes and redoes back to the exact bytes of now, even after trimming.
    ASSERT_TRUE (history.undo (program) != nullptr);
    ASSERT_TRUE (history.redo (program) != nullptr);
    EXPECT_EQ (program, now);

    // Only whole programs: the byte bound holds first.
    ProgramHistory loads (program);
    // Each step here changes every byte, so the byte bound trims first. More than 400 steps are
    // kept but fewer than kMaxSteps.
    for (int i = 0; i < 2000; ++i)
    {
        for (auto& b : program)
            b = (uint8_t) (b + 1);
        loads.record (program, Action::of (Action::file), i * 1000);
        ASSERT_LE (loads.memoryBytes(), ProgramHistory::kMaxBytes);
    }
    EXPECT_LT (loads.undoCount(), ProgramHistory::kMaxSteps);
    EXPECT_GT (loads.undoCount(), 400u);
}

// A bank action that replaced whole banks weighs about 100 KB a bank: the same byte bound holds, the
// oldest steps go first, and what is kept puts back exactly what the action replaced.
TEST (ProgramHistory, BankStepsKeepTheBound)
{
    Record program {};
    ProgramHistory history (program);
    // An empty slot list means no bank changed, so no step is recorded.
    history.recordBanks (Action::ofBank (Action::bankInitialise, 0), {}, 0); // nothing changed: no step
    EXPECT_EQ (history.undoCount(), 0u);

    for (int i = 0; i < 40; ++i)
    {
        // Each bank step carries 99 whole slots of bank i % 4, every byte set to i, so the steps
        // can be told apart.
        ProgramHistory::BankSlots slots (99);
        for (int s = 0; s < 99; ++s)
        {
            slots[(size_t) s].bank = (uint8_t) (i % 4);
            slots[(size_t) s].slot = (uint8_t) s;
            slots[(size_t) s].record.fill ((uint8_t) i);
        }
        history.recordBanks (Action::ofBank (Action::bankFile, i % 4), std::move (slots), i * 1000);
        ASSERT_LE (history.memoryBytes(), ProgramHistory::kMaxBytes);
    }
    // About 100 KB a step against kMaxBytes: the oldest are dropped, leaving between 16 and 39 of
    // the 40.
    EXPECT_LT (history.undoCount(), 40u);
    EXPECT_GT (history.undoCount(), 15u);

    // Undo returns the newest step, i = 39, whose slots are what that action replaced. The edited
    // program is untouched.
    const auto* step = history.undo (program);
    ASSERT_NE (step, nullptr);
    ASSERT_NE (step->slots, nullptr);
    EXPECT_EQ (step->slots->size(), 99u);
    EXPECT_EQ (step->slots->back().record[0], 39);
    EXPECT_EQ (program, Record {}); // the program being edited is no part of it
}

TEST (ProgramHistory, StepNames)
{
    const auto& table = ParameterTable::get();
    // Positions from 512 name the B layer, so 8 is A Level 1 and 520 is B Level 1. Banks 0 to 3
    // print as U1 to U4 and 4 to 7 as F1 to F4, with slots and presets counted from 1, so (1, 4)
    // reads U2 P 5.
    const std::pair<Action, const char*> cases[] = {
        { Action::ofParameter (8), "A Level 1" },
        { Action::ofParameter (512 + 8), "B Level 1" },
        { Action::ofLoad (1, 4), "Load U2 P 5" },
        { Action::ofLoad (4, 98), "Load F1 P 99" },
        { Action::ofPreset (6), "Load Preset 7" },
        { Action::of (Action::paste), "Paste" },
        { Action::of (Action::receive), "Receive Program" },
        { Action::ofReceivedProgram (7, 0), "Receive F4 P 1" },
        { Action::ofBank (Action::bankInitialise, 0), "Initialize User Bank 1" },
        { Action::ofBank (Action::bankFactory, 3, 0), "Load Factory Presets to User Bank 4" },
        { Action::ofBank (Action::bankFile, 1), "Load Bank File to User Bank 2" },
        { Action::ofBank (Action::bankReceive, 5), "Receive Factory Bank 2" },
        { Action::ofBank (Action::bankReceive, Action::kAllUserBanks), "Receive All User Banks" },
        { Action::ofBank (Action::bankReceive, Action::kAllFactoryBanks), "Receive All Factory Banks" },
        { Action::of (Action::presetBankLoad), "Load Preset Bank" },
    };
    for (const auto& [action, text] : cases)
        EXPECT_EQ (ProgramHistory::describe (action, table), text);
}

// ---- Every road, through the processor and the stand-in ----------------------------------------

struct HistoryRig
{
    // Members are built in declaration order, so scratch and standIn exist before devices and
    // processor are made from them, and they are destroyed after them.
    HistoryRig() : devices (std::make_shared<InProcessMidiDevices> (standIn))
    {
        // The ports file names kStandInPort for both ports and is written before the processor is
        // constructed on the same folder.
        writePortsFile (SettingsFiles::Folder (scratch.folder), InProcessMidiDevices::kStandInPort,
                        InProcessMidiDevices::kStandInPort);
        processor = std::make_unique<OstrelAudioProcessor> (MidiCntrState::Environment { devices, scratch.folder });
        processor->addListener (&host);
        // The instrument starts with what the editor shows.
        controller().sendCurrentSlot();
        settle();
    }
    // host is declared last and so destroyed first. Removing it here keeps the processor from
    // calling a destroyed listener.
    ~HistoryRig() { processor->removeListener (&host); }

    MidiCntrState& controller() { return processor->getController(); }
    void settle()
    {
        // Waiting before and after the message loop catches messages the processor sends back out
        // while handling the instrument's input.
        ASSERT_TRUE (standIn.waitUntilIdle());
        runMessageLoop (20); // the processor takes the instrument's NRPNs on the message thread
        ASSERT_TRUE (standIn.waitUntilIdle());
    }

    ScratchFolder scratch;
    Prophet12StandIn standIn;
    std::shared_ptr<InProcessMidiDevices> devices;
    std::unique_ptr<OstrelAudioProcessor> processor;
    HostListener host;
};

// Builds a program chunk as the marker, the chunk version and then the record's bytes, the input
// setCurrentProgramStateInformation takes.
juce::MemoryBlock programChunk (const Record& record)
{
    juce::MemoryBlock chunk;
    chunk.append (FileMarkers::kProgramChunk.data(), FileMarkers::kProgramChunk.size());
    chunk.append (FileMarkers::kChunkVersion.data(), FileMarkers::kChunkVersion.size());
    chunk.append (record.data(), record.size());
    return chunk;
}

TEST (ProgramHistory, TheStartUpProgramIsNoStep)
{
    ScratchFolder scratch;
    Record program;
    program.fill (0x21);
    const auto chunk = programChunk (program);
    // The start-up program file is written before the processor is constructed, so the processor
    // starts with it.
    ASSERT_TRUE (SettingsFiles::writeAtomically (SettingsFiles::Folder (scratch.folder).startupProgramFile(), chunk));
    Prophet12StandIn standIn;
    OstrelAudioProcessor processor (
        MidiCntrState::Environment { std::make_shared<InProcessMidiDevices> (standIn), scratch.folder });
    EXPECT_EQ (processor.getController().getCurrentProgram(), program);
    // Loading the start-up program leaves nothing to undo.
    EXPECT_FALSE (processor.getController().nextUndo().has_value());
}

TEST (ProgramHistory, EveryRoadUndoesAndRedoesToTheExactBytes)
{
    struct Case
    {
        // Each case has a name, the action under test, the start of the expected undo text, and an
        // optional prepare step run before the before state is taken.
        const char* name;
        std::function<void (HistoryRig&)> act;
        const char* undoText;
        std::function<void (HistoryRig&)> prepare = nullptr;
    };
    // The instrument's slot holds what our bank image holds, as after a bank receive.
    auto mirrorSlot = [] (int bank, int program) {
        // Copies our bank image's slot into the instrument, so a load from it gives the same bytes
        // on both sides.
        return [=] (HistoryRig& r) { r.standIn.setProgram (bank, program, r.controller().getSlot (bank, program)); };
    };
    const int level1 = 8, hostLevel1 = ParameterTable::get().automationIndexOf (level1);
    const Case cases[] = {
        { "knob drag",
          [] (HistoryRig& r) {
              for (int v = 30; v <= 90; v += 3)
                  r.processor->cableValueChanged (level1, v, CableRoute::toInstrumentAndEditor);
          },
          "A Level 1" },
        { "menu choice",
          [] (HistoryRig& r) {
              // 520 is 512 + 8, B Level 1. Only the "B " prefix of the undo text is checked.
              r.processor->cableValueChanged (520, 3, CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
          },
          "B " },
        { "paste",
          [] (HistoryRig& r) {
              r.controller().setCurrentProgram (Prophet12StandIn::standInProgram (2, 7), Action::of (Action::paste));
              // setCurrentProgram changes only the editor. The dump brings the instrument's edit
              // buffer level before the check that follows.
              r.controller().sendSysEx (ProgramDump::editBufferDump (r.controller().getCurrentProgram()));
          },
          "Paste" },
        { "program load",
          [] (HistoryRig& r) {
              // 1 * 99 + 4 is bank 1, slot 4: U2 P 5.
              r.controller().selectProgram (1 * 99 + 4,
                                            ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
          },
          "Load U2 P 5", mirrorSlot (1, 4) },
        { "preset bank click", [] (HistoryRig& r) { r.processor->setCurrentProgram (6); }, "Load Preset 7" },
        { "library click and host state restore",
          [] (HistoryRig& r) {
              const auto chunk = programChunk (Prophet12StandIn::standInProgram (3, 30));
              r.processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
          },
          "Load Preset" },
        { "RECV", [] (HistoryRig& r) { r.controller().sendRequest (6, 0, 0); }, "Receive Program",
          [] (HistoryRig& r) {
              // A program change loads our image of the slot; the instrument's own differs.
              r.standIn.selectProgram (5, 11);
              r.settle();
          } },
        { "instrument NRPN stream",
          [] (HistoryRig& r) {
              // Turns on the instrument itself arrive as its NRPN stream and must form one step as
              // a knob drag does.
              for (int v = 10; v <= 40; v += 5)
                  r.standIn.turnParameter (level1, v);
          },
          "A Level 1" },
        { "followed program change",
          [] (HistoryRig& r) {
              r.controller().setFollowProgramChange (true);
              // With follow on, the instrument's own program change loads our image of U3 P 4,
              // which mirrorSlot has made equal to the instrument's.
              r.standIn.selectProgram (2, 3);
          },
          "Load U3 P 4", mirrorSlot (2, 3) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HistoryRig rig;
        auto& controller = rig.controller();
        if (c.prepare)
            c.prepare (rig);
        const auto before = controller.getCurrentProgram();
        // withHistory runs the lambda on the controller's history and returns its result.
        const auto undoneBefore = controller.withHistory ([] (const ProgramHistory& h) { return h.undoCount(); });

        c.act (rig);
        rig.settle();
        const auto after = controller.getCurrentProgram();
        ASSERT_NE (before, after);
        // Whatever the road, the action must add exactly one step.
        EXPECT_EQ (controller.withHistory ([] (const ProgramHistory& h) { return h.undoCount(); }), undoneBefore + 1);
        ASSERT_TRUE (controller.nextUndo().has_value());
        EXPECT_TRUE (controller.describe (*controller.nextUndo()).startsWith (c.undoText))
            << controller.describe (*controller.nextUndo());
        // The instrument must already hold the new program before any undo is tried.
        EXPECT_EQ (rig.standIn.getEditBuffer(), after);

        rig.processor->undoProgramEdit();
        rig.settle();
        EXPECT_EQ (controller.getCurrentProgram(), before);
        EXPECT_EQ (rig.standIn.getEditBuffer(), before);

        rig.processor->redoProgramEdit();
        rig.settle();
        EXPECT_EQ (controller.getCurrentProgram(), after);
        EXPECT_EQ (rig.standIn.getEditBuffer(), after);
    }
}

TEST (ProgramHistory, UndoSendsFewParametersAsNrpnAndManyAsOneDump)
{
    HistoryRig rig;
    auto& controller = rig.controller();
    const int level1 = 8, hostLevel1 = ParameterTable::get().automationIndexOf (level1);
    // Level 1's value before the drag, read from the current program.
    const int start = controller.getCurrentProgram()[level1];

    // Ten changes of one parameter, a single drag and so a single step.
    for (int v = start + 1; v <= start + 10; ++v)
        rig.processor->cableValueChanged (level1, v, CableRoute::toInstrumentAndEditor);
    rig.settle();
    // The wait lets the drag's gesture close, so the undo's host notes are not folded into it.
    runMessageLoop (OstrelAudioProcessor::kGestureCloseMilliseconds + 100); // the drag's gesture ends
    rig.host.clear();
    rig.standIn.clearReceivedMessages();

    rig.processor->undoProgramEdit();
    rig.settle();
    // One parameter: its NRPN (the repeat memory still names position 8: data bytes only), no dump.
    EXPECT_EQ (rig.standIn.countReceived ({ 0xF0 }), 0);
    EXPECT_EQ (rig.standIn.getEditBuffer()[level1], start);
    // The host hears the value as one gesture of its own.
    EXPECT_EQ (rig.host.begins, std::vector<int> { hostLevel1 });
    EXPECT_EQ (rig.host.ends, std::vector<int> { hostLevel1 });
    ASSERT_EQ (rig.host.changes.size(), 1u);
    // The host hears the restored value normalised over 127.
    EXPECT_FLOAT_EQ (rig.host.changes[0].second, (float) start / 127.0f);

    // A whole program: one edit-buffer dump and nothing else.
    controller.selectProgram (4 * 99 + 20, ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
    rig.settle();
    rig.standIn.clearReceivedMessages();
    rig.host.clear();
    rig.processor->undoProgramEdit();
    rig.settle();
    const auto received = rig.standIn.getReceivedMessages();
    ASSERT_EQ (received.size(), 1u);
    const auto dump = ProgramDump::editBufferDump (controller.getCurrentProgram());
    // The one message must be byte for byte the edit-buffer dump of the restored program.
    EXPECT_EQ (received[0], std::vector<uint8_t> (dump.begin(), dump.end()));
    EXPECT_FALSE (rig.host.begins.empty());
    // Every gesture begun for the host is also ended.
    EXPECT_EQ (rig.host.begins, rig.host.ends);
}

TEST (ProgramHistory, CompareShowsTheReferenceAndComesBackToTheEdit)
{
    HistoryRig rig;
    auto& controller = rig.controller();
    controller.selectProgram (2 * 99 + 8, ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
    rig.settle();
    const auto stored = controller.getSlot (2, 8);
    EXPECT_FALSE (controller.isCurrentProgramEdited());

    // Picks a value that differs from the stored one, 2 if it is 1 and 1 otherwise, so the edit
    // really changes the program.
    rig.processor->cableValueChanged (8, stored[8] == 1 ? 2 : 1,
                                      CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
    rig.processor->cableValueChanged (20, stored[20] == 1 ? 2 : 1,
                                      CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
    rig.settle();
    const auto edit = controller.getCurrentProgram();
    EXPECT_TRUE (controller.isCurrentProgramEdited());
    const auto undoSteps = controller.withHistory ([] (const ProgramHistory& h) { return h.undoCount(); });

    controller.toggleCompare();
    rig.settle();
    EXPECT_TRUE (controller.isComparing());
    // Compare shows the stored reference in both the editor and the instrument, while the current
    // program stays the edit.
    EXPECT_EQ (controller.getShownProgram(), stored);
    EXPECT_EQ (rig.standIn.getEditBuffer(), stored);
    EXPECT_EQ (controller.getCurrentProgram(), edit); // what saves take
    // The preset list reads the "Program Bank" as it paints: reading ends nothing.
    controller.withBank (MidiCntrState::kProgramBank, [] (Bank_Program& bank) { return bank.slotName (3); });
    EXPECT_TRUE (controller.isComparing());
    EXPECT_FALSE (controller.nextUndo().has_value()); // no undo while comparing

    controller.toggleCompare();
    rig.settle();
    EXPECT_FALSE (controller.isComparing());
    EXPECT_EQ (controller.getShownProgram(), edit);
    EXPECT_EQ (rig.standIn.getEditBuffer(), edit);
    // Turning compare on and off adds no undo step.
    EXPECT_EQ (controller.withHistory ([] (const ProgramHistory& h) { return h.undoCount(); }), undoSteps);

    // Turning a knob while comparing ends it: the change applies to the edit, which comes back to
    // the instrument whole, and undo takes back only the knob.
    controller.toggleCompare();
    // The knob value is chosen to differ from the edit so the step is real.
    const uint8_t turned = edit[30] == 1 ? 2 : 1;
    rig.processor->cableValueChanged (30, turned, CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
    rig.settle();
    EXPECT_FALSE (controller.isComparing());
    auto editTurned = edit;
    editTurned[30] = turned;
    EXPECT_EQ (controller.getCurrentProgram(), editTurned);
    EXPECT_EQ (rig.standIn.getEditBuffer(), editTurned);
    rig.processor->undoProgramEdit();
    rig.settle();
    EXPECT_EQ (controller.getCurrentProgram(), edit);
    EXPECT_EQ (rig.standIn.getEditBuffer(), edit);
}

// ---- Together: the current program, its origin, undo, compare and saves ----------------------------

// A restored processor in the same scratch folder and stand-in: a reopened project.
std::unique_ptr<OstrelAudioProcessor> reopen (HistoryRig& rig, const juce::MemoryBlock& state)
{
    auto again =
        std::make_unique<OstrelAudioProcessor> (MidiCntrState::Environment { rig.devices, rig.scratch.folder });
    again->setStateInformation (state.getData(), (int) state.getSize());
    return again;
}

// Returns a value that always differs from the given one: 2 for 1, 1 for anything else.
uint8_t otherThan (uint8_t value) { return (uint8_t) (value == 1 ? 2 : 1); }

TEST (CurrentProgram, WhateverSavesWhileComparingTakesTheEdit)
{
    struct Case
    {
        // Each case saves the current program in its own way and returns the bytes saved.
        const char* name;
        // Saves the current program somewhere and returns what was saved.
        std::function<Record (HistoryRig&)> save;
    };
    const Case cases[] = {
        { "host project",
          [] (HistoryRig& r) {
              juce::MemoryBlock state;
              r.processor->getStateInformation (state);
              // Compare is turned off before the reopen, so the restored program must be the edit
              // and not the reference shown while comparing.
              r.controller().toggleCompare(); // the project is reopened after the user stopped comparing
              auto again = reopen (r, state);
              return again->getController().getCurrentProgram();
          } },
        { "Save Preset as (program chunk)",
          [] (HistoryRig& r) {
              juce::MemoryBlock chunk;
              r.processor->getCurrentProgramStateInformation (chunk);
              Record saved;
              // The record follows kProgramHeaderBytes of header in the chunk.
              std::copy_n (static_cast<const uint8_t*> (chunk.getData()) + StateChunks::kProgramHeaderBytes,
                           saved.size(), saved.begin());
              return saved;
          } },
        { "ADD CURRENT, SET CURRENT and the file saves",
          [] (HistoryRig& r) { return r.controller().getCurrentProgram(); } },
        { "WRITE",
          [] (HistoryRig& r) {
              const auto edit = r.controller().getCurrentProgram();
              // WRITE stores to bank 3, slot 40 (U4 P 41) under the edit's own name and category.
              // It must also end compare.
              Transfers::writeCurrentProgram (r.controller(), 3, 40,
                                              ProgramDump::readName (edit.data(), ProgramDump::NameVariant::slot),
                                              edit[ProgramDump::kCategoryOffset]);
              r.settle();
              EXPECT_FALSE (r.controller().isComparing());
              EXPECT_EQ (r.standIn.getProgram (3, 40), r.controller().getSlot (3, 40));
              return r.controller().getSlot (3, 40);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HistoryRig rig;
        auto& controller = rig.controller();
        // 2 * 99 + 8 is U3 P 9, which becomes the reference that compare shows.
        controller.selectProgram (2 * 99 + 8, ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
        rig.settle();
        rig.processor->cableValueChanged (8, otherThan (controller.getCurrentProgram()[8]),
                                          CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
        rig.settle();
        const auto edit = controller.getCurrentProgram();
        controller.toggleCompare();
        rig.settle();
        // Compare now shows something other than the edit, so a save that took the shown program
        // would fail the check.
        ASSERT_NE (controller.getShownProgram(), edit);

        EXPECT_EQ (c.save (rig), edit);
    }
}

TEST (CurrentProgram, UndoOfALoadBringsBackWhereTheProgramCameFrom)
{
    HistoryRig rig;
    auto& controller = rig.controller();
    // The instrument's U2 P 5 is made equal to ours, so loading it changes nothing on either side
    // but the edit buffer.
    rig.standIn.setProgram (1, 4, controller.getSlot (1, 4));
    const auto before = controller.getCurrentProgram();
    const auto place = controller.getCurrentPlace();

    // From the LCD's program picker: U2 P 5.
    controller.selectProgram (1 * 99 + 4, ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
    rig.settle();
    EXPECT_EQ (controller.getCurrentPlace().origin.kind, ProgramHistory::Origin::instrumentSlot);
    rig.processor->undoProgramEdit();
    rig.settle();
    EXPECT_EQ (controller.getCurrentProgram(), before);
    // Undo restores the whole place, origin included, and not just the bytes.
    EXPECT_EQ (controller.getCurrentPlace(), place);
    EXPECT_EQ (controller.getCurrentBank(), place.bank); // the LCD and WRITE name the program that is back
    EXPECT_EQ (controller.getCurrentProgramNumber(), place.program);
    EXPECT_FALSE (controller.isCurrentProgramEdited());
    // Redo: U2 P 5 again; undo once more.
    const auto u2p5 = controller.getSlot (1, 4);
    rig.processor->redoProgramEdit();
    rig.settle();
    EXPECT_EQ (controller.getCurrentProgram(), u2p5);
    EXPECT_EQ (controller.getCurrentBank(), 1);
    EXPECT_EQ (controller.getCurrentProgramNumber(), 4);
    rig.processor->undoProgramEdit();
    rig.settle();

    // WRITE now goes where the LCD says, and U2 P 5 keeps its program.
    Transfers::writeCurrentProgram (controller, controller.getCurrentBank(), controller.getCurrentProgramNumber(),
                                    "Back", 3);
    rig.settle();
    EXPECT_EQ (controller.getSlot (1, 4), u2p5);
    EXPECT_EQ (controller.getCurrentPlace().origin.kind, ProgramHistory::Origin::instrumentSlot);
    EXPECT_FALSE (controller.isCurrentProgramEdited());
}

TEST (CurrentProgram, UndoOfAPresetOrHostProgramChangeGivesTheHostItsProgramBack)
{
    HistoryRig rig;
    auto& controller = rig.controller();
    // Preset index 2 is preset 3, counted from 1 as in the step names.
    rig.processor->setCurrentProgram (2);
    rig.settle();
    const auto preset3 = controller.getCurrentProgram();
    const auto preset7 = controller.getSlot (MidiCntrState::kProgramBank, 6);
    ASSERT_NE (preset3, preset7);

    // A preset click on the PRESET BANK page and a host program change take the same road.
    rig.processor->setCurrentProgram (6);
    rig.settle();
    EXPECT_EQ (rig.processor->getCurrentProgram(), 6);
    EXPECT_FALSE (controller.isCurrentProgramEdited());
    rig.host.clear();
    rig.processor->undoProgramEdit();
    rig.settle();
    EXPECT_EQ (rig.processor->getCurrentProgram(), 2);
    // Undo tells the host its earlier program is back.
    EXPECT_GT (rig.host.programChanges, 0);
    EXPECT_EQ (controller.getCurrentProgram(), preset3);
    EXPECT_FALSE (controller.isCurrentProgramEdited());

    // "Save Preset as" stores into preset 3, not 7.
    juce::MemoryBlock chunk;
    rig.processor->getCurrentProgramStateInformation (chunk);
    EXPECT_EQ (controller.getSlot (MidiCntrState::kProgramBank, 6), preset7);
    EXPECT_EQ (controller.getSlot (MidiCntrState::kProgramBank, 2), preset3);
}

TEST (CurrentProgram, EveryLoadIsItsOwnReferenceAndTellsTheHost)
{
    struct Case
    {
        const char* name;
        std::function<void (HistoryRig&)> load;
        ProgramHistory::Origin::Kind origin;
    };
    // Each load names the origin it must leave on the current place.
    const Case cases[] = {
        { "preset click", [] (HistoryRig& r) { r.processor->setCurrentProgram (9); }, ProgramHistory::Origin::preset },
        { "library click",
          [] (HistoryRig& r) { r.processor->loadFromLibrary (Prophet12StandIn::standInProgram (3, 30)); },
          ProgramHistory::Origin::library },
        { "file load",
          [] (HistoryRig& r) {
              r.controller().setCurrentProgram (Prophet12StandIn::standInProgram (2, 2), Action::of (Action::file));
          },
          ProgramHistory::Origin::file },
        { "RECV", [] (HistoryRig& r) { r.controller().sendRequest (6, 0, 0); }, ProgramHistory::Origin::editBuffer },
        { "reopened project",
          [] (HistoryRig& r) {
              // A project saved with another program.
              juce::MemoryBlock state;
              r.processor->getStateInformation (state);
              const auto other = Prophet12StandIn::standInProgram (1, 1);
              // The current program's bytes sit at kBankSlotsEnd in the state, so overwriting them
              // there gives a project saved with another program.
              state.copyFrom (other.data(), StateChunks::kBankSlotsEnd, other.size());
              r.processor->setStateInformation (state.getData(), (int) state.getSize());
          },
          ProgramHistory::Origin::project },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HistoryRig rig;
        auto& controller = rig.controller();
        // An edit the instrument has not heard of: its edit buffer differs from the editor's.
        controller.storeValue (8, otherThan (controller.getCurrentProgram()[8]));
        rig.settle();
        const auto before = controller.getCurrentProgram();
        rig.host.clear();

        c.load (rig);
        rig.settle();
        EXPECT_EQ (controller.getCurrentPlace().origin.kind, c.origin);
        EXPECT_FALSE (controller.isCurrentProgramEdited());
        // After any load the program is its own reference, so it counts as unedited.
        EXPECT_EQ (controller.getReferenceProgram(), controller.getCurrentProgram());
        // Compare plays the program as it came, not the instrument's slot U1 P 1.
        controller.toggleCompare();
        rig.settle();
        EXPECT_EQ (rig.standIn.getEditBuffer(), controller.getCurrentProgram());
        controller.toggleCompare();

        // The host hears every parameter that changed, each once, without gestures.
        const auto after = controller.getCurrentProgram();
        // Only positions that changed and have a host index within kNumHostParameters are
        // expected. Positions with no index in range are left out.
        std::set<int> expected, heard;
        for (int p = 0; p < ParameterTable::kProgramPositions; ++p)
            if (const int h = ParameterTable::get().automationIndexOf (p);
                before[(size_t) p] != after[(size_t) p] &&
                juce::isPositiveAndBelow (h, OstrelAudioProcessor::kNumHostParameters))
                expected.insert (h);
        for (const auto& [index, value] : rig.host.changes)
            heard.insert (index);
        EXPECT_FALSE (expected.empty());
        // std::includes needs sorted ranges, which the two std::sets give.
        EXPECT_TRUE (std::includes (heard.begin(), heard.end(), expected.begin(), expected.end()))
            << heard.size() << " of " << expected.size();
        EXPECT_LE (rig.host.begins.size(), 1u); // the knob's own gesture at most
    }
}

TEST (CurrentProgram, ARestoreStartsANewHistoryAndEndsCompare)
{
    HistoryRig rig;
    auto& controller = rig.controller();
    juce::MemoryBlock state;
    // The state is taken before the edit, so the restore brings back saved.
    rig.processor->getStateInformation (state);
    const auto saved = controller.getCurrentProgram();

    // An edit, compare on, then the host restores the project.
    rig.processor->cableValueChanged (8, otherThan (saved[8]),
                                      CableRoute::toInstrumentAndEditor | CableRoute::endGestureNow);
    rig.settle();
    controller.toggleCompare();
    rig.settle();
    rig.processor->setStateInformation (state.getData(), (int) state.getSize());
    rig.settle();

    EXPECT_FALSE (controller.isComparing());
    // A restore starts a new history, so nothing is left to undo.
    EXPECT_FALSE (controller.nextUndo().has_value());
    EXPECT_EQ (controller.getCurrentProgram(), saved);
    EXPECT_EQ (rig.standIn.getEditBuffer(), saved);
    // The next compare plays the restored program: no edit from before the restore comes back.
    controller.toggleCompare();
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), saved);
    controller.toggleCompare();
    rig.settle();
    EXPECT_EQ (controller.getCurrentProgram(), saved);
}

TEST (CurrentProgram, AGestureIsOneStepWhateverTheHostAutomatesMeanwhile)
{
    HistoryRig rig;
    auto& controller = rig.controller();
    const auto& table = ParameterTable::get();
    // Positions 180 and 181 are moved together, as a diagonal drag of one envelope handle would
    // move them.
    const int knob = 8, attack = 180, decay = 181; // Level 1; envelope handles
    const int automatedA = 20, automatedB = 21;
    const auto start = controller.getCurrentProgram();
    // Counts the undo steps at the time of the call.
    auto steps = [&] { return controller.withHistory ([] (const ProgramHistory& h) { return h.undoCount(); }); };
    const auto stepsBefore = steps();

    // A knob drag and a diagonal envelope drag, each with a pause longer than the step time, while
    // the host automates two other parameters at block rate.
    auto automate = [&] (int i) {
        // Host automation sets the normalised value directly, as a host would at block rate.
        rig.processor->getParameters()[table.automationIndexOf (automatedA)]->setValue ((float) (i % 50) / 127.0f);
        rig.processor->getParameters()[table.automationIndexOf (automatedB)]->setValue ((float) (i % 40) / 127.0f);
    };
    // The open gesture holds the whole drag as one step, even across the pause at v == 20, which
    // is longer than both the coalescing time and the gesture-close time.
    rig.processor->beginEditGesture();
    for (int v = 0; v < 40; ++v)
    {
        rig.processor->cableValueChanged (knob, 30 + v, CableRoute::toInstrumentAndEditor);
        automate (v);
        if (v == 20)
            runMessageLoop (ProgramHistory::kCoalesceMilliseconds + OstrelAudioProcessor::kGestureCloseMilliseconds +
                            100);
    }
    rig.processor->endEditGesture();
    EXPECT_EQ (steps(), stepsBefore + 1);
    // One host gesture for the knob, pause included.
    const int hostKnob = table.automationIndexOf (knob);
    EXPECT_EQ (std::count (rig.host.begins.begin(), rig.host.begins.end(), hostKnob), 1);

    rig.processor->beginEditGesture();
    for (int v = 0; v < 30; ++v)
    {
        rig.processor->cableValueChanged (attack, 10 + v, CableRoute::toInstrumentAndEditor);
        // Attack and decay change alternately within one gesture. The step is still one, named
        // after attack.
        rig.processor->cableValueChanged (decay, 20 + v, CableRoute::toInstrumentAndEditor);
        automate (100 + v);
    }
    rig.processor->endEditGesture();
    EXPECT_EQ (steps(), stepsBefore + 2);
    EXPECT_EQ (controller.describe (*controller.nextUndo()), "A " + table.name (attack));
    rig.settle();

    // Undo takes back the envelope and then the knob; the host's values stay as it left them.
    const auto automated = controller.getCurrentProgram();
    rig.processor->undoProgramEdit();
    rig.processor->undoProgramEdit();
    rig.settle();
    auto expected = automated;
    // Only the gestures' positions go back. The automated positions keep their last values.
    for (int p : { knob, attack, decay })
        expected[(size_t) p] = start[(size_t) p];
    EXPECT_EQ (controller.getCurrentProgram(), expected);
    EXPECT_EQ (rig.standIn.getEditBuffer(), expected);
}

TEST (CurrentProgram, AnHourOfAutomationLeavesTheUsersStepsAndTheBound)
{
    // Not cabled: only the history is looked at. Two parameters at 48 kHz / 512-sample blocks.
    Rig rig (false);
    auto& c = *rig.controller;
    // 48000 / 512 is 93 in integer division, so 93 * 3600 = 334800 blocks.
    const int blocksPerHour = 48000 / 512 * 3600;
    size_t userSteps = 0;
    for (int block = 0; block < blocksPerHour; ++block)
    {
        c.setParameterValue (20, block % 128);
        c.setParameterValue (21, (block / 3) % 128);
        // Every 30000 blocks from block 0 up to 330000 is twelve user edits, with values 1 to 12.
        if (block % 30000 == 0)
        {
            // The user's own edit now and then, each a gesture of its own.
            const int value = 1 + (block / 30000) % 100;
            // An edit counts as a step only if it changes the value. storeValue of the value
            // already held adds none.
            userSteps += c.getValue (8) != value ? 1 : 0;
            c.storeValue (8, value);
            c.closeEditStep (8);
        }
    }
    const auto [steps, memory] =
        c.withHistory ([] (const ProgramHistory& h) { return std::make_pair (h.undoCount(), h.memoryBytes()); });
    // Automation through setParameterValue adds no steps, so the count is exactly the user's real
    // changes.
    EXPECT_EQ (steps, userSteps);
    EXPECT_LE (memory, ProgramHistory::kMaxBytes);
    ASSERT_TRUE (c.nextUndo().has_value());
    EXPECT_EQ (c.nextUndo()->kind, Action::parameter);
    EXPECT_EQ (c.nextUndo()->position(), 8);
}
// A bank step waits while a receive fills the banks from the input thread.
TEST (ProgramHistory, BankStepsWaitWhileAReceiveRuns)
{
    HistoryRig rig;
    auto& c = rig.controller();
    const auto before = c.getSlot (1, 0);
    // The lambda resets bank 1 inside changeBanks, which records the step against bank 1 under
    // Action::bankInitialise.
    c.changeBanks (Action::ofBank (Action::bankInitialise, 1), { 1 },
                   [&] { c.withBank (1, [] (Bank_Program& b) { b.reset (false); }); });
    // A chained receive is running, as the input thread would have it while filling banks.
    c.startChainedTransfer (MidiCntrState::kReceiveBank, 5);
    // While the receive runs, undo changes no banks and bank 1 keeps its reset contents.
    EXPECT_FALSE (c.undoProgramEdit().banksChanged);
    EXPECT_NE (c.getSlot (1, 0), before);
    c.finishChainedTransfer();
    // Once the transfer finishes, the same undo puts the bank back as it was.
    EXPECT_TRUE (c.undoProgramEdit().banksChanged);
    EXPECT_EQ (c.getSlot (1, 0), before);
    rig.settle();
}

} // namespace
