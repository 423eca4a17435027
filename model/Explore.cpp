/*
 * Works out once, from the parameter table, which program positions are kept, explorable or
 * continuous, and which named values each may take. It then applies these facts in randomise,
 * breed, blend and differences. Every random choice comes from a juce::Random seeded from the
 * settings, so the same seed and inputs give the same record. vary draws a fresh seed for each
 * variant from the settings' seed and calls randomise with it.
 */
#include "model/Explore.h"

#include "model/ParDes.h"

#include <algorithm>
#include <cmath>

namespace
{
using Table = ParameterTable;

constexpr int kSplitPoint = 424;
constexpr int kPitchAndFine[] = { 0, 1, 2, 3, 4, 5, 6, 7 }; // "Pitch 1" .. "Pitch 4", "Fine 1" .. "Fine 4"
constexpr int kAmplifierLevels[] = { 93, 169 };             // "Voice Volume", "VCA Env Amt 2"

// Bytes that name the program or hold what it plays, per layer: the name, the category, the split
// point and the arpeggiator's 32 notes and 32 velocities.
struct Range
{
    int first, last;
};
// These are positions within one layer; layerPosition maps positions in both layers onto them.
constexpr Range kKeptInLayer[] = {
    { 306, 369 }, // "ArpNote 1" .. "ArpVel 32"
    { ProgramDump::kNameOffset, ProgramDump::kNameOffset + ProgramDump::kNameLength - 1 },
    { kSplitPoint, kSplitPoint },
    { ProgramDump::kCategoryOffset, ProgramDump::kCategoryOffset },
};

// Display types whose values are amounts on a scale; every other type names its values.
constexpr int kContinuousTypes[] = {
    ParDes::kDecimal,    ParDes::kBpm,       ParDes::kNote,      ParDes::kBendRange,
    ParDes::kBipolar127, ParDes::kBipolar50, ParDes::kBipolar64,
};

template <typename Array>
bool contains (const Array& array, int value)
{
    return std::find (std::begin (array), std::end (array), value) != std::end (array);
}

// A layer B position maps to the same offset as layer A: kLayerSize + 5 gives 5.
int layerPosition (int position) { return position % Table::kLayerSize; }

// Per position, worked out once from the table: whether it may change, and its valid values.
struct Facts
{
    std::array<bool, Table::kProgramPositions> explorable {}, continuous {}, kept {};
    std::array<std::vector<uint8_t>, Table::kProgramPositions> namedValues;

    // kept is settled before explorable, and explorable requires that a position is not kept, lies
    // in a panel group from kFirstGroup to kLastGroup, is automatable, and has a maximum above its
    // minimum.
    Facts()
    {
        const auto& table = Table::get();
        for (int p = 0; p < Table::kProgramPositions; ++p)
        {
            const auto inLayer = layerPosition (p);
            for (const auto& range : kKeptInLayer)
                kept[(size_t) p] = kept[(size_t) p] || (inLayer >= range.first && inLayer <= range.last);

            const auto group = table.panelGroup (p);
            explorable[(size_t) p] =
                ! kept[(size_t) p] && group >= Explore::kFirstGroup && group <= Explore::kLastGroup &&
                Table::hasAutomation (table.automationIndexOf (p)) && table.maximum (p) > table.minimum (p);
            continuous[(size_t) p] = contains (kContinuousTypes, table.displayType (p));
            // Named values are collected only for explorable, non-continuous positions; menu items
            // with empty text or values below the minimum are skipped.
            if (explorable[(size_t) p] && ! continuous[(size_t) p])
                for (const auto& item : ParDes::valueMenuItems (table.displayType (p), table.maximum (p)))
                {
                    const auto value = ParDes::valueOfMenuResult (item.id);
                    if (value >= table.minimum (p) && item.text.isNotEmpty())
                        namedValues[(size_t) p].push_back ((uint8_t) value);
                }
        }
    }
};

const Facts& facts()
{
    // The static local builds the table on first use; C++ makes that initialisation thread-safe.
    static const Facts f;
    return f;
}

bool inLayer (int position, Explore::Layer layer)
{
    if (layer == Explore::Layer::both)
        return true;
    // Positions below kLayerSize belong to layer A, the rest to layer B.
    return (position < Table::kLayerSize) == (layer == Explore::Layer::a);
}

uint8_t randomValue (int position, uint8_t value, double amount, juce::Random& random)
{
    const auto& table = Table::get();
    const auto& f = facts();
    if (f.continuous[(size_t) position])
    {
        const int low = table.minimum (position), high = table.maximum (position);
        // With amount 0.25 over 0..127, reach is lround(31.75) = 32; a value of 10 gives a window
        // of 0..42, drawn with nextInt(43).
        const auto reach = (int) std::lround (amount * (high - low));
        // A window of the amount around the value, cut at the ends: uniform inside it, so values
        // never pile up at the range's ends.
        const auto from = juce::jmax (low, (int) value - reach), to = juce::jmin (high, (int) value + reach);
        return (uint8_t) (from + random.nextInt (to - from + 1));
    }
    const auto& values = f.namedValues[(size_t) position];
    // A named value stays as it is with probability 1 − amount, and a draw may still land on the
    // same value.
    if (values.empty() || random.nextDouble() >= amount)
        return value;
    return values[(size_t) random.nextInt ((int) values.size())];
}

// The free positions of a group, in position order.
std::vector<int> freePositionsOfGroup (int group, const Explore::Settings& settings)
{
    std::vector<int> positions;
    for (int p = 0; p < Table::kProgramPositions; ++p)
        if (Table::get().panelGroup (p) == group && Explore::isFree (p, settings))
            positions.push_back (p);
    return positions;
}
} // namespace

namespace Explore
{
bool isExplorable (int position)
{
    return juce::isPositiveAndBelow (position, Table::kProgramPositions) && facts().explorable[(size_t) position];
}

bool isContinuous (int position)
{
    return juce::isPositiveAndBelow (position, Table::kProgramPositions) && facts().continuous[(size_t) position];
}

bool isKept (int position)
{
    return juce::isPositiveAndBelow (position, Table::kProgramPositions) && facts().kept[(size_t) position];
}

bool isFree (int position, const Settings& settings)
{
    if (! isExplorable (position) || ! inLayer (position, settings.layer))
        return false;
    // The pitch lock compares layer offsets, so it covers both layers.
    if (settings.lockPitch && contains (kPitchAndFine, layerPosition (position)))
        return false;
    // Explorable positions have groups 1..15, which lie inside the 16-bit lockedGroups set.
    return ! settings.lockedGroups[(size_t) Table::get().panelGroup (position)];
}

Record randomise (const Record& program, const Settings& settings)
{
    juce::Random random (settings.seed);
    const auto amount = juce::jlimit (0.0, 1.0, settings.amount);
    auto result = program;
    for (int p = 0; p < Table::kProgramPositions; ++p)
    {
        if (! isFree (p, settings))
            continue;
        // Each draw starts from the original program's value, not from the result being built.
        auto value = randomValue (p, program[(size_t) p], amount, random);
        // The level becomes max(drawn, min(original, 40)): with original 100 a drawn 12 becomes
        // 40, and with original 20 a drawn 5 becomes 20.
        if (contains (kAmplifierLevels, layerPosition (p)))
            value = (uint8_t) juce::jmax ((int) value, juce::jmin ((int) program[(size_t) p], kAudibleFloor));
        result[(size_t) p] = value;
    }
    return result;
}

std::optional<Record> breed (const Record& program, const std::vector<Record>& pool, const Settings& settings)
{
    if (pool.empty())
        return std::nullopt;
    // One donor is drawn for each group that has free positions, in group order, so the same seed
    // and pool give the same result.
    juce::Random random (settings.seed);
    auto result = program;
    for (int group = kFirstGroup; group <= kLastGroup; ++group)
    {
        const auto positions = freePositionsOfGroup (group, settings);
        if (positions.empty())
            continue;
        const auto& donor = pool[(size_t) random.nextInt ((int) pool.size())];
        for (auto p : positions)
            result[(size_t) p] = donor[(size_t) p];
    }
    return result;
}

std::vector<Record> ofCategory (const std::vector<Record>& pool, int category)
{
    // Any negative category returns a copy of the whole pool.
    if (category < 0)
        return pool;
    std::vector<Record> records;
    for (const auto& record : pool)
        if (record[ProgramDump::kCategoryOffset] == category)
            records.push_back (record);
    return records;
}

Record blend (const Record& from, const Record& to, double t)
{
    t = juce::jlimit (0.0, 1.0, t);
    Record result;
    for (int p = 0; p < Table::kProgramPositions; ++p)
    {
        // The bytes are promoted to int, so b − a may be negative: a = 10, b = 30, t = 0.25 gives
        // 15.
        const auto a = from[(size_t) p], b = to[(size_t) p];
        if (isKept (p))
            result[(size_t) p] = a;
        else if (isExplorable (p) && isContinuous (p))
            result[(size_t) p] = (uint8_t) std::lround (a + t * (b - a));
        else
            result[(size_t) p] = t < 0.5 ? a : b;
    }
    return result;
}

std::vector<Difference> differences (const Record& from, const Record& to)
{
    const auto& table = Table::get();
    std::vector<Difference> list;
    for (int p = 0; p < Table::kProgramPositions; ++p)
    {
        const auto index = table.automationIndexOf (p);
        // Explorability is not checked, so automatable parameters outside the panel groups are
        // listed too when they differ.
        if (isKept (p) || ! Table::hasAutomation (index) || from[(size_t) p] == to[(size_t) p])
            continue;
        const auto type = table.displayType (p);
        list.push_back ({ p, table.automationName (index), ParDes::valueText (type, from[(size_t) p]),
                          ParDes::valueText (type, to[(size_t) p]) });
    }
    return list;
}

std::vector<Record> vary (const Record& program, const Settings& settings, int count)
{
    // Each variant takes its own seed; one that repeats the program or another variant (little to
    // move, a small amount) is drawn again, within a bounded number of tries.
    constexpr int kTriesPerVariant = 16;
    std::vector<Record> variants;
    auto variantSettings = settings;
    juce::Random seeds (settings.seed);
    // The number of tries is capped at count × 16, so 8 variants get at most 128 tries.
    for (int tries = 0; (int) variants.size() < count && tries < count * kTriesPerVariant; ++tries)
    {
        variantSettings.seed = seeds.nextInt64();
        auto variant = randomise (program, variantSettings);
        // A variant equal to the program or to an earlier variant is dropped, and its try still
        // counts.
        if (variant != program && std::find (variants.begin(), variants.end(), variant) == variants.end())
            variants.push_back (variant);
    }
    return variants;
}
} // namespace Explore
