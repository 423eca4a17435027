#include "MessageLoop.h"
#include "TestRig.h"
#include "midi/ExploreSteps.h"
#include "model/Explore.h"
#include "model/FactoryData.h"
#include "model/ParDes.h"
#include "plugin/OstrelAudioProcessor.h"

#include <set>

namespace
{
using Record = ProgramDump::Record;
using Table = ParameterTable;
using Action = ProgramHistory::Action;

// Copies record.size() bytes starting at the program'th record of the bank, so program 3 starts 3
// × kRecordBytes into the bank data.
Record factoryProgram (int bank, int program)
{
    Record record;
    std::memcpy (record.data(), FactoryData::bank (bank) + program * ProgramDump::kRecordBytes, record.size());
    return record;
}

// Takes the first count programs of the bank in order, so a record's pool index equals its program
// number; the breed test relies on this to tell donors apart.
std::vector<Record> factoryPool (int bank, int count)
{
    std::vector<Record> pool;
    for (int p = 0; p < count; ++p)
        pool.push_back (factoryProgram (bank, p));
    return pool;
}

// The program positions the host can automate, as it numbers them.
std::vector<int> hostPositions()
{
    // Walks the automation indices in order and drops any position at or past kProgramPositions,
    // which are the performance values; the result is in automation order, not position order.
    std::vector<int> positions;
    for (int i = 0; i < Table::kNumAutomation; ++i)
        if (const auto p = Table::get().positionOfAutomationIndex (i); p < Table::kProgramPositions)
            positions.push_back (p);
    return positions;
}

bool isValidValue (int position, int value)
{
    const auto& table = Table::get();
    // A value outside the table's range is invalid for any kind of parameter.
    if (value < table.minimum (position) || value > table.maximum (position))
        return false;
    // Any in-range value of a continuous parameter is valid.
    if (Explore::isContinuous (position))
        return true;
    const auto text = ParDes::valueText (table.displayType (position), value);
    return text.isNotEmpty() && text != "*/*";
}

// The panel group decides which positions the breed test compares as one whole group.
int groupOf (int position) { return Table::get().panelGroup (position); }

// ---- Randomise ---------------------------------------------------------------------------------------

TEST (Explore, RandomiseKeepsEveryHostParameterValidAndEveryLockedByteAsItWas)
{
    // Two factory programs and the basic program, each crossed with five amounts and three layer
    // choices, gives 45 combinations.
    const Record programs[] = { factoryProgram (0, 0), factoryProgram (1, 40), FactoryData::basicProgram() };
    const double amounts[] = { 0.0, 0.05, 0.3, 0.7, 1.0 };
    const Explore::Layer layers[] = { Explore::Layer::a, Explore::Layer::b, Explore::Layer::both };
    const auto positions = hostPositions();
    ASSERT_EQ (positions.size(), 618u); // 624 less the six performance values

    // Counts the combinations whose result differs from their program; it also offsets the seed,
    // so the seeds stay reproducible from run to run.
    int moved = 0;
    for (const auto& program : programs)
        for (auto amount : amounts)
            for (auto layer : layers)
            {
                Explore::Settings settings;
                settings.amount = amount;
                settings.layer = layer;
                settings.seed = 1000 + moved;
                settings.lockedGroups[5] = true;  // "VOLTAGE CONTROLLED AMPLIFIER"
                settings.lockedGroups[11] = true; // "MODULATION"
                const auto result = Explore::randomise (program, settings);
                SCOPED_TRACE (juce::String (amount) + " layer " + juce::String ((int) layer));

                // What moved is valid; everything else is the program's own, byte for byte.
                for (auto p : positions)
                {
                    // Only free positions must hold valid values; locked ones are compared byte
                    // for byte in the next loop instead.
                    if (Explore::isFree (p, settings))
                    {
                        EXPECT_TRUE (isValidValue (p, result[(size_t) p]))
                            << Table::get().name (p) << " " << (int) result[(size_t) p];
                    }
                }
                // This loop covers every program position, including those the host cannot
                // automate, so hidden bytes must survive too.
                for (int p = 0; p < Table::kProgramPositions; ++p)
                {
                    if (! Explore::isFree (p, settings))
                    {
                        ASSERT_EQ (result[(size_t) p], program[(size_t) p]) << "position " << p;
                    }
                }

                // Amount 0 must return the program unchanged, whatever the layer or locks.
                if (amount == 0.0)
                {
                    EXPECT_EQ (result, program);
                }
                moved += result != program ? 1 : 0;
                // Randomising is a pure function of program and settings: the same seed gives the
                // same result.
                EXPECT_EQ (Explore::randomise (program, settings), result); // the same seed, the same program
            }
    // The nine amount-0 combinations cannot count, so the other 3 programs × 4 amounts × 3 layers
    // = 36 must each have moved.
    EXPECT_GE (moved, 3 * 4 * 3); // every amount above 0 moved something

    // What is never free: the name, the category, the split point, the arpeggiator's memory, the
    // oscillators' pitch and fine tuning by default, and the locked groups.
    Explore::Settings defaults;
    // With group 3 locked and the pitch lock at its default, none of the listed positions may be
    // free.
    defaults.lockedGroups[3] = true;
    const int never[] = { 0, 3, 4, 7, 512, 519, 306, 337, 369, 402, 421, 914, 424, 426, 85, 86 };
    for (auto p : never)
        EXPECT_FALSE (Explore::isFree (p, defaults)) << p;
    EXPECT_TRUE (Explore::isFree (8, defaults));   // "Level 1"
    EXPECT_TRUE (Explore::isFree (520, defaults)); // layer B "Level 1"
    // Clearing only lockPitch frees position 0, so position 0 is held by the pitch lock and not by
    // a group.
    defaults.lockPitch = false;
    EXPECT_TRUE (Explore::isFree (0, defaults));
}

TEST (Explore, RandomiseNeverSilencesTheAmplifierAndDiffersBySeed)
{
    // Starting from 127 at these four positions, layer A and layer B alike, gives the randomiser
    // room to push them below the floor.
    auto program = factoryProgram (0, 5);
    for (int p : { 93, 169, 512 + 93, 512 + 169 })
        program[(size_t) p] = 127;
    Explore::Settings settings;
    settings.amount = 1.0;
    // A set of records: if its size equals the seed count, every seed gave a different program.
    std::set<Record> results;
    for (int seed = 1; seed <= 200; ++seed)
    {
        settings.seed = seed;
        const auto result = Explore::randomise (program, settings);
        for (int p : { 93, 169, 512 + 93, 512 + 169 })
            ASSERT_GE (result[(size_t) p], Explore::kAudibleFloor) << p << " seed " << seed;
        results.insert (result);
    }
    EXPECT_EQ (results.size(), 200u);

    // A program already quieter than the floor keeps its own level as the floor.
    program[93] = 10;
    settings.seed = 7;
    EXPECT_GE (Explore::randomise (program, settings)[93], 10);
}

TEST (Explore, ASmallAmountMovesContinuousValuesALittleAndNamedValuesRarely)
{
    const auto program = factoryProgram (2, 12);
    Explore::Settings settings;
    // At amount 0.1 a continuous value may move by at most round(0.1 × range); for a range of 127
    // that is 13.
    settings.amount = 0.1;
    int namedChanges = 0, named = 0;
    for (int seed = 1; seed <= 20; ++seed)
    {
        settings.seed = seed;
        const auto result = Explore::randomise (program, settings);
        for (int p = 0; p < Table::kProgramPositions; ++p)
        {
            if (! Explore::isFree (p, settings))
                continue;
            const auto range = Table::get().maximum (p) - Table::get().minimum (p);
            // Continuous and named positions are checked differently: distance for the one, a
            // count of changes for the other.
            if (Explore::isContinuous (p))
                ASSERT_LE (std::abs (result[(size_t) p] - program[(size_t) p]), std::lround (0.1 * range) + 0) << p;
            else
            {
                ++named;
                namedChanges += result[(size_t) p] != program[(size_t) p] ? 1 : 0;
            }
        }
    }
    EXPECT_GT (namedChanges, 0);
    EXPECT_LT (namedChanges, named / 5); // about a tenth change, fewer when they draw their own value
}

// ---- Breed -------------------------------------------------------------------------------------------

TEST (Explore, BreedTakesEveryUnlockedGroupWholeFromOneLibraryProgram)
{
    // Thirty programs from bank 3, indexed 0 to 29, act as the library.
    const auto pool = factoryPool (3, 30);
    const auto program = FactoryData::basicProgram();
    Explore::Settings settings;
    // With the pitch lock off, the oscillators' pitch is bred too rather than kept.
    settings.lockPitch = false;
    settings.lockedGroups[8] = true; // "LOW FREQUENCY OSCILLATORS"
    for (int seed = 1; seed <= 5; ++seed)
    {
        settings.seed = seed;
        const auto result = Explore::breed (program, pool, settings);
        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (Explore::breed (program, pool, settings), result);
        std::set<int> donors;
        // Each group must match some pool program on all its free positions; a fully locked group
        // has none, so it matches pool[0].
        for (int group = Explore::kFirstGroup; group <= Explore::kLastGroup; ++group)
        {
            // Locked positions are skipped because they come from the program being bred, not from
            // a donor.
            auto sameGroup = [&] (const Record& donor) {
                for (int p = 0; p < Table::kProgramPositions; ++p)
                    if (groupOf (p) == group && Explore::isFree (p, settings) &&
                        donor[(size_t) p] != (*result)[(size_t) p])
                        return false;
                return true;
            };
            const auto donor = std::find_if (pool.begin(), pool.end(), sameGroup);
            EXPECT_NE (donor, pool.end()) << ParameterTable::panelGroupTitle (group);
            donors.insert ((int) (donor - pool.begin()));
        }
        // The first matching index is recorded per group, and more than two distinct donors means
        // the result mixes programs.
        EXPECT_GT (donors.size(), 2u); // a mix, not one program
        for (int p = 0; p < Table::kProgramPositions; ++p)
        {
            if (! Explore::isFree (p, settings))
            {
                ASSERT_EQ ((*result)[(size_t) p], program[(size_t) p]) << p;
            }
        }
    }
}

TEST (Explore, BreedRefusesAnEmptyLibraryOrCategory)
{
    Explore::Settings settings;
    // An empty library gives no result rather than the program itself.
    EXPECT_FALSE (Explore::breed (FactoryData::basicProgram(), {}, settings).has_value());

    auto pool = factoryPool (0, 10);
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i][ProgramDump::kCategoryOffset] = (uint8_t) (i < 4 ? 3 : 7);
    EXPECT_EQ (Explore::ofCategory (pool, 3).size(), 4u);
    // Category -1 applies no filter and returns the whole pool.
    EXPECT_EQ (Explore::ofCategory (pool, -1).size(), 10u);
    EXPECT_TRUE (Explore::ofCategory (pool, 12).empty());
    const auto bred = Explore::breed (FactoryData::basicProgram(), Explore::ofCategory (pool, 7), settings);
    ASSERT_TRUE (bred.has_value());
}

// ---- Blend -------------------------------------------------------------------------------------------

TEST (Explore, BlendEndsOnEitherProgramAndSwitchesNamedValuesAtTheMiddle)
{
    const auto from = factoryProgram (0, 3), to = factoryProgram (1, 77);
    // At position 0 the blend is exactly the first program, kept bytes included.
    EXPECT_EQ (Explore::blend (from, to, 0.0), from);

    const auto end = Explore::blend (from, to, 1.0);
    const auto early = Explore::blend (from, to, 0.49), late = Explore::blend (from, to, 0.5);
    const auto middle = Explore::blend (from, to, 0.25);
    int continuousBetween = 0;
    for (int p = 0; p < Table::kProgramPositions; ++p)
    {
        const auto a = from[(size_t) p], b = to[(size_t) p];
        // Kept positions stay the first program's even at the end of the blend.
        if (Explore::isKept (p))
        {
            // The program's name, category, split point and arpeggiator memory stay its own.
            ASSERT_EQ (end[(size_t) p], a) << p;
            ASSERT_EQ (late[(size_t) p], a) << p;
            continue;
        }
        ASSERT_EQ (end[(size_t) p], b) << p;
        // Explorable continuous values are interpolated and rounded: for a = 20 and b = 100 at
        // 0.25 the value is 20 + 20 = 40.
        if (Explore::isExplorable (p) && Explore::isContinuous (p))
        {
            ASSERT_EQ (middle[(size_t) p], std::lround (a + 0.25 * (b - a))) << p;
            continuousBetween += a != b ? 1 : 0;
        }
        else
        {
            // Named and non-explorable values switch all at once, between 0.49 and 0.5.
            ASSERT_EQ (early[(size_t) p], a) << p;
            ASSERT_EQ (late[(size_t) p], b) << p;
        }
    }
    // More than 20 differing continuous positions makes sure the interpolation was really
    // exercised.
    EXPECT_GT (continuousBetween, 20);
}

TEST (Explore, TheDifferenceListNamesExactlyTheParametersThatDiffer)
{
    auto from = FactoryData::basicProgram();
    auto to = from;
    to[85] = 40;                        // "LPF Freq"
    to[512 + 12] = 5;                   // layer B "Shape 1"
    to[306] = 60;                       // an arpeggiator note: the blend keeps it, so it is no difference
    to[ProgramDump::kNameOffset] = 'Z'; // the name: kept too
    from[256] = 120;                    // "BPM"
    to[256] = 90;
    // The arpeggiator note and the name are excluded, so three differences remain, in position
    // order: 85, 256 and 524.
    const auto list = Explore::differences (from, to);
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].position, 85);
    EXPECT_EQ (list[0].name, "A LPF Freq");
    EXPECT_EQ (list[0].toText, ParDes::valueText (ParDes::kDecimal, 40));
    EXPECT_EQ (list[1].position, 256);
    EXPECT_EQ (list[1].fromText, ParDes::valueText (ParDes::kBpm, 120));
    EXPECT_EQ (list[2].name, "B Shape 1");
    EXPECT_EQ (list[2].toText, ParDes::valueText (ParDes::kOscShape, 5));
    EXPECT_TRUE (Explore::differences (from, from).empty());

    // Two real programs: the list is every differing host parameter the blend moves.
    const auto a = factoryProgram (2, 1), b = factoryProgram (2, 2);
    std::vector<int> expected;
    for (auto p : hostPositions())
        if (! Explore::isKept (p) && a[(size_t) p] != b[(size_t) p])
            expected.push_back (p);
    // hostPositions is in automation order, and the list is expected in position order, so the
    // expected vector is sorted.
    std::sort (expected.begin(), expected.end());
    std::vector<int> listed;
    for (const auto& d : Explore::differences (a, b))
        listed.push_back (d.position);
    EXPECT_EQ (listed, expected);
}

// ---- Vary --------------------------------------------------------------------------------------------

TEST (Explore, VaryMakesEightDistinctVariantsWithinTheLocks)
{
    const auto program = factoryProgram (1, 9);
    Explore::Settings settings;
    // A tiny amount still has to give eight distinct variants.
    settings.amount = 0.02;
    settings.lockedGroups[1] = settings.lockedGroups[11] = true;
    const auto variants = Explore::vary (program, settings);
    ASSERT_EQ ((int) variants.size(), Explore::kVariants);
    std::set<Record> distinct (variants.begin(), variants.end());
    distinct.insert (program);
    // Eight variants plus the original making nine distinct records means no variant repeats and
    // none equals the original.
    EXPECT_EQ (distinct.size(), 9u);
    for (const auto& v : variants)
        for (int p = 0; p < Table::kProgramPositions; ++p)
        {
            if (! Explore::isFree (p, settings))
            {
                ASSERT_EQ (v[(size_t) p], program[(size_t) p]) << p;
            }
        }
    // Varying is deterministic for the same program and settings.
    EXPECT_EQ (Explore::vary (program, settings), variants);

    // Everything locked: nothing to vary.
    for (int g = Explore::kFirstGroup; g <= Explore::kLastGroup; ++g)
        settings.lockedGroups[(size_t) g] = true;
    // With every group from kFirstGroup to kLastGroup locked, vary returns no variants at all.
    EXPECT_TRUE (Explore::vary (program, settings).empty());
}

// ---- Through the controller to the instrument ----------------------------------------------------------

struct ExploreRig
{
    // The devices are built from standIn, which works because standIn is declared before devices
    // and so is constructed first.
    ExploreRig() : devices (std::make_shared<InProcessMidiDevices> (standIn))
    {
        writePortsFile (SettingsFiles::Folder (scratch.folder), InProcessMidiDevices::kStandInPort,
                        InProcessMidiDevices::kStandInPort);
        // The processor is built last, after the ports file exists and the devices are ready.
        processor = std::make_unique<OstrelAudioProcessor> (MidiCntrState::Environment { devices, scratch.folder });
        processor->addListener (&host);
        // The instrument's slot holds what our bank image holds, as after a bank receive.
        standIn.setProgram (2, 8, controller().getSlot (2, 8));
        // 2 × 99 + 8 = 206 names bank 2, program 8, which has just been given the same contents on
        // the instrument.
        controller().selectProgram (2 * 99 + 8, ProgramSelect::sendToInstrument | ProgramSelect::tellHostIfFollowing);
        settle();
        // Clearing after settling drops the setup traffic, so each test's counts start from zero.
        standIn.clearReceivedMessages();
        host.clear();
    }
    // Runs before any member is destroyed, so the listener is removed while host is still alive.
    ~ExploreRig() { processor->removeListener (&host); }

    MidiCntrState& controller() { return processor->getController(); }
    // Settles twice around the message loop, because work run on the message thread may send
    // further MIDI.
    void settle()
    {
        ASSERT_TRUE (standIn.waitUntilIdle());
        runMessageLoop (20);
        ASSERT_TRUE (standIn.waitUntilIdle());
    }
    // The history is reached only through withHistory, which hands the callback a const reference.
    size_t undoCount()
    {
        return controller().withHistory ([] (const ProgramHistory& h) { return h.undoCount(); });
    }

    ScratchFolder scratch;
    Prophet12StandIn standIn;
    std::shared_ptr<InProcessMidiDevices> devices;
    std::unique_ptr<OstrelAudioProcessor> processor;
    HostListener host;
};

TEST (Explore, EveryActionIsOneEditStepThatReachesTheInstrumentWhole)
{
    struct Case
    {
        const char* undoText;
        Action::Kind kind;
        std::function<Record (const Record&)> make;
    };
    Explore::Settings settings;
    settings.amount = 0.5;
    const auto pool = factoryPool (0, 20);
    // The back-variant case ignores its input and returns a fixed factory program, still a
    // different program.
    const Case cases[] = {
        { "Randomise", Action::randomise, [&] (const Record& r) { return Explore::randomise (r, settings); } },
        { "Breed", Action::breed, [&] (const Record& r) { return *Explore::breed (r, pool, settings); } },
        { "Keep Variant", Action::keepVariant, [&] (const Record& r) { return Explore::vary (r, settings)[3]; } },
        { "Back Before Keep", Action::backVariant, [&] (const Record&) { return factoryProgram (3, 3); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.undoText);
        ExploreRig rig;
        auto& controller = rig.controller();
        const auto before = controller.getCurrentProgram();
        const auto place = controller.getCurrentPlace();
        const auto steps = rig.undoCount();

        const auto after = c.make (before);
        // apply returns true when it made an edit step; the last check shows it returns false for
        // an unchanged program.
        ASSERT_TRUE (ExploreSteps::apply (controller, after, c.kind));
        rig.settle();
        EXPECT_EQ (controller.getCurrentProgram(), after);
        EXPECT_EQ (rig.undoCount(), steps + 1);
        EXPECT_EQ (controller.describe (*controller.nextUndo()), c.undoText);
        // An edit of the stored program: it keeps its place, shows as edited, and Compare plays the
        // program as it came.
        EXPECT_TRUE (controller.getCurrentPlace() == place);
        EXPECT_TRUE (controller.isCurrentProgramEdited());
        EXPECT_EQ (controller.getReferenceProgram(), before);
        // One edit-buffer dump, and the host hears each changed parameter.
        const auto received = rig.standIn.getReceivedMessages();
        // The whole program reaches the instrument as exactly one edit-buffer dump, with no
        // parameter messages.
        ASSERT_EQ (received.size(), 1u);
        const auto dump = ProgramDump::editBufferDump (after);
        EXPECT_EQ (received[0], std::vector<uint8_t> (dump.begin(), dump.end()));
        std::set<int> heard;
        for (const auto& change : rig.host.changes)
            heard.insert (Table::get().positionOfAutomationIndex (change.first));
        // A host position must be reported exactly when its value changed, and never otherwise.
        for (auto p : hostPositions())
            EXPECT_EQ (heard.count (p) == 1, before[(size_t) p] != after[(size_t) p]) << p;

        // Compare puts the reference program on the instrument, and a second toggle brings the
        // edit back.
        controller.toggleCompare();
        rig.settle();
        EXPECT_EQ (rig.standIn.getEditBuffer(), before);
        controller.toggleCompare();
        rig.settle();
        EXPECT_EQ (rig.standIn.getEditBuffer(), after);

        // Undo restores both the controller's program and the instrument, and clears the edited
        // state.
        rig.processor->undoProgramEdit();
        rig.settle();
        EXPECT_EQ (controller.getCurrentProgram(), before);
        EXPECT_EQ (rig.standIn.getEditBuffer(), before);
        EXPECT_FALSE (controller.isCurrentProgramEdited());

        // The same program again is no step.
        EXPECT_FALSE (ExploreSteps::apply (controller, before, c.kind));
    }
}

TEST (Explore, ABlendDragSendsOnlyWhatChangedAndLettingGoIsOneStep)
{
    ExploreRig rig;
    auto& controller = rig.controller();
    const auto start = controller.getCurrentProgram();
    const auto other = factoryProgram (1, 50);
    const auto steps = rig.undoCount();

    ExploreSteps::BlendDrag drag (controller, start, other);
    // Steps of 1/40 up to 0.5; only continuous values move, so the whole drag goes out as
    // parameter messages.
    for (int i = 1; i <= 20; ++i)
        drag.moveTo (i / 40.0); // to the middle, continuous values only
    rig.settle();
    // Counting messages that start with 0xF0 shows that no SysEx dump was sent during the drag.
    EXPECT_EQ (rig.standIn.countReceived ({ 0xF0 }), 0); // parameters, no dump
    EXPECT_GT (rig.standIn.getReceivedMessages().size(), 0u);
    EXPECT_EQ (controller.getCurrentProgram(), start); // no step while it moves
    EXPECT_EQ (rig.undoCount(), steps);
    for (int p = 0; p < Table::kProgramPositions; ++p)
    {
        // Only positions with an NRPN number reach the instrument, so only they are compared with
        // what the drag recorded as heard.
        if (Table::get().nrpnOf (p) >= 0)
        {
            ASSERT_EQ (rig.standIn.getEditBuffer()[(size_t) p], drag.heard()[(size_t) p]) << p;
        }
    }

    // Releasing at 1.0 makes the single "Blend" step, with the start program as its reference.
    ASSERT_TRUE (drag.release (1.0));
    rig.settle();
    const auto final = Explore::blend (start, other, 1.0);
    EXPECT_EQ (controller.getCurrentProgram(), final);
    EXPECT_EQ (rig.standIn.getEditBuffer(), final);
    EXPECT_EQ (rig.undoCount(), steps + 1);
    EXPECT_EQ (controller.describe (*controller.nextUndo()), "Blend");
    EXPECT_EQ (controller.getReferenceProgram(), start);

    rig.processor->undoProgramEdit();
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), start);

    // Back where it started: nothing to keep.
    ExploreSteps::BlendDrag back (controller, start, other);
    // Releasing at 0 returns false: the result equals the start, so no step is kept.
    back.moveTo (0.3);
    EXPECT_FALSE (back.release (0.0));
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), start);
}

TEST (Explore, AnAuditionIsHeardButChangesNothing)
{
    ExploreRig rig;
    auto& controller = rig.controller();
    const auto program = controller.getCurrentProgram();
    const auto steps = rig.undoCount();
    // The first variant under default settings serves as the program to audition.
    const auto variant = Explore::vary (program, {})[0];
    // An audition reaches the instrument only; the current program and the undo history stay as
    // they were.
    ExploreSteps::audition (controller, variant);
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), variant);
    EXPECT_EQ (controller.getCurrentProgram(), program);
    EXPECT_EQ (rig.undoCount(), steps);
    // Ending the audition puts the current program back on the instrument.
    ExploreSteps::endAudition (controller);
    rig.settle();
    EXPECT_EQ (rig.standIn.getEditBuffer(), program);
}
} // namespace
