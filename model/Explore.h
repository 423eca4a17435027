#pragma once

#include "model/ParameterTable.h"
#include "model/ProgramDump.h"

#include <bitset>
#include <optional>
#include <vector>

// Ways out of a blank page: randomise the program, breed it from programs of the library, blend it
// towards another program, and make variants of it to choose from by ear. Pure functions over
// program records, driven by a seed so that a result can be made again.
//
// What may change is decided per position, from the parameter table: a parameter of a panel group
// (OSCILLATORS .. AB MODE) that the host can automate. The program's name, its category, the split
// point and the arpeggiator's note memory are never touched: they say what the program is and
// what it plays, not how it sounds.
namespace Explore
{
using Record = ProgramDump::Record;

static constexpr int kFirstGroup = 1; // "OSCILLATORS"
static constexpr int kLastGroup = 15; // "AB MODE"
static constexpr int kVariants = 8;
// The amplifier's level ("Voice Volume", "VCA Env Amt 2") is never moved below this, so a random
// program still sounds; a program that was quieter keeps its own level as the floor.
static constexpr int kAudibleFloor = 40;

enum class Layer
{
    a,
    b,
    both
};

struct Settings
{
    double amount = 0.25;                     // 0: nothing moves .. 1: anything may take any value
    std::bitset<kLastGroup + 1> lockedGroups; // by panel group number
    bool lockPitch = true;                    // the oscillators' pitch and fine tuning
    Layer layer = Layer::both;
    int64_t seed = 1;
};

// A parameter an exploration may change at all, in either layer.
bool isExplorable (int position);
// Explorable, in the chosen layers, and not locked.
bool isFree (int position, const Settings& settings);
// Continuous values move by steps and are interpolated; the others are named values (shapes,
// destinations, switches), which change as a whole.
bool isContinuous (int position);
// Bytes that stay the program's own in every exploration, blend included.
bool isKept (int position);

// Every free parameter moves: a continuous one by up to `amount` of its range around its value, a
// named one with probability `amount` to any valid value of its display type.
Record randomise (const Record& program, const Settings& settings);

// Each unlocked panel group is copied from a program chosen at random from `pool` (its free
// parameters, layer by layer). Nothing when the pool is empty.
std::optional<Record> breed (const Record& program, const std::vector<Record>& pool, const Settings& settings);
// The records of `pool` in `category` (0..25), or all of them for -1.
std::vector<Record> ofCategory (const std::vector<Record>& pool, int category);

// Between `from` (t = 0) and `to` (t = 1): continuous parameters are interpolated, every other
// byte switches at the middle, and the kept bytes stay those of `from`.
Record blend (const Record& from, const Record& to, double t);

struct Difference
{
    int position;
    juce::String name, fromText, toText; // "A LPF Freq", and each program's value text
};
// The parameters a blend of the two programs moves whose values differ, in position order.
std::vector<Difference> differences (const Record& from, const Record& to);

// Up to `count` variants of `program`, distinct from it and from each other, each a randomise with
// a seed of its own taken from `settings.seed`. Fewer only when the locks leave too little to move.
std::vector<Record> vary (const Record& program, const Settings& settings, int count = kVariants);
} // namespace Explore
