// Composes the plug-in's own built-in sounds: the "Basic Program" that every new program starts from
// and four factory banks of 99 programs. Every program is built from the parameter table by name,
// from one voice per category (keys, organs, strings, leads, basses ...) shaped by one of sixteen
// variations that its name describes ("Warm Keys", "Slow Pad", "Wobbly Res Bass" ...).
//
// The generator is deterministic: the same source always writes the same bytes.
//
//   OstrelFactoryGen <output folder>
// writes FactoryBanks.bin (405,876 bytes) and BasicProgram.syx (1178 bytes).

#include "model/AtomicFile.h"
#include "model/FileMarkers.h"
#include "model/ParameterTable.h"
#include "model/ProgramDump.h"

#include <map>
#include <set>

namespace
{
using Record = ProgramDump::Record;

// Modulation sources and destinations by their value in the instrument's lists.
namespace Src
{
// modulate() treats a source value of 0 as a free matrix slot, so none of these sources is 0. Each
// value is written as it stands into a "Mod # Src" byte.
constexpr int lfo1 = 5, lfo2 = 6, env3 = 11, env4 = 12, modWheel = 14, slider1 = 15, aftertouch = 19, velocity = 23,
              noteNumber = 24, random = 25;
}
namespace Dest
{
// These values are written unchanged into "Mod # Dest", "LFO # Dest" and "ENV3 Destination" bytes.
constexpr int osc1Freq = 1, osc2Freq = 2, oscAllFreq = 5, osc2Level = 7, osc1ShapeMod = 10, oscAllShapeMod = 14,
              osc2Fm = 17, oscAllFm = 20, oscAllAm = 25, air = 31, hack = 33, lpfCutoff = 36, lpfResonance = 37,
              vca = 40, pan = 41, feedbackAmount = 43, delay1Amount = 45, delayAllTime = 53, lfo1Amount = 66;
}
namespace Shape
{
constexpr int off = 0, saw = 1, pulse = 2, triangle = 3, sine = 4, tines = 5, mellow = 6, church = 7, muted = 8,
              nasal = 9, boing = 10, gothic = 11, ahhh = 12, shrill = 13, ohhhh = 14, buzzzz = 15, meh = 16,
              redNoise = 17, whiteNoise = 18, violetNoise = 19;
}
namespace LfoShape
{
// Only these four LFO shape values are used. The values in between are not named here.
constexpr int triangle = 0, sawtooth = 2, square = 3, random = 7;
}

// Pitches are written as these values plus semitone offsets: kC3 + 12 is an octave above kC3, kC3
// - 12 equals kC2, and kC3 + 19 is an octave and a fifth up.
constexpr int kC2 = 24, kC3 = 36;

// Small deterministic generator, so the output never depends on a library's random numbers.
class Dice
{
public:
    // The seed is spread by a multiply and an add in 32-bit unsigned arithmetic, which wraps, so
    // neighbouring program indexes start from very different states.
    explicit Dice (uint32_t seed) : state (seed * 2654435761u + 0x9E3779B9u) {}

    // Returns a value from low to high, both included, and high must not be below low. Each call
    // moves the state on with three shift-and-xor steps, then takes it modulo the size of the
    // range. For between (-6, 6) that is -6 plus (state % 13).
    int between (int low, int high)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return low + (int) (state % (uint32_t) (high - low + 1));
    }

private:
    // This changes on every between() call, so each result depends on how many calls came before
    // it.
    uint32_t state;
};

// Holds one program record and edits it by parameter name. Names are looked up as layer A
// positions in a shared map, and every write is clamped to the table's range. The B accessors add
// the layer size to the same position. A new Patch is all zero bytes, which modulate() reads as an
// empty matrix.
class Patch
{
public:
    // Layer A by name; values are clamped to the parameter's range.
    void set (const juce::String& name, int value) { setAt (positionOf (name), value); }
    // Every "#" in the pattern is replaced by n, so ("LFO # Freq", 3, v) sets "LFO 3 Freq".
    void set (const char* pattern, int n, int value)
    {
        set (juce::String (pattern).replace ("#", juce::String (n)), value);
    }
    // Reads through valueAt(), so a parameter with a negative minimum is returned as a signed
    // value.
    int get (const juce::String& name) const { return valueAt (positionOf (name)); }
    // The sum goes through set() and is clamped: add ("LPF Freq", -50) on a value of 45 stores the
    // table's minimum, not a wrapped byte.
    void add (const juce::String& name, int delta) { set (name, get (name) + delta); }

    // Bipolar amounts are stored with 127 as zero.
    void setAmount (const juce::String& name, int amount) { set (name, amount + 127); }

    void osc (int n, int shape, int pitch, int level)
    {
        set ("Shape #", n, shape);
        set ("Pitch #", n, pitch);
        set ("Level #", n, level);
    }

    // e chooses the envelope: 0 is LPF, 1 is VCA, 2 is ENV3 and 3 is ENV4. It must be 0 to 3
    // because it indexes the arrays directly. The remaining arguments are amount, velocity amount,
    // attack, decay, sustain and release.
    void envelope (int e, int amount, int velocity, int attack, int decay, int sustain, int release)
    {
        static const char* prefixes[] = { "LPF", "VCA", "ENV3", "ENV4" };
        static const char* amounts[] = { "LPF Env Amt 1", "VCA Env Amt 2", "ENV3 Env Amt 3", "ENV4 Env Amt 4" };
        static const char* velocities[] = { "LPF Vel Amt 1", "VCA Vel Amt 2", "ENV3 Vel Amt 3", "ENV4 Vel Amt 4" };
        const juce::String prefix (prefixes[e]);
        // Only the VCA amount is stored as given. The other three amounts are bipolar, so an
        // amount of 40 is stored as 167, then clamped.
        if (e == 1)
            set (amounts[e], amount);
        else
            setAmount (amounts[e], amount);
        set (velocities[e], velocity);
        set (prefix + " Attack", attack);
        set (prefix + " Decay", decay);
        set (prefix + " Sustain", sustain);
        set (prefix + " Release", release);
    }

    void lfo (int n, int shape, int frequency, int amount, int destination)
    {
        set ("LFO # Shape", n, shape);
        set ("LFO # Freq", n, frequency);
        set ("LFO # Amount", n, amount);
        set ("LFO # Dest", n, destination);
    }

    // Routes a source to a destination in the first free slot of the matrix.
    void modulate (int source, int amount, int destination)
    {
        // A slot is free while its source is 0, so routings fill slots 1, 2, 3 and on in call
        // order, across the voice and then its variation. When all 16 slots are taken, the routing
        // is dropped without any message.
        for (int k = 1; k <= 16; ++k)
        {
            if (get ("Mod " + juce::String (k) + " Src") != 0)
                continue;
            set ("Mod # Src", k, source);
            // Bipolar, like the envelope amounts: an amount of 40 is stored as 167.
            setAmount ("Mod " + juce::String (k) + " Amt", amount);
            set ("Mod # Dest", k, destination);
            return;
        }
    }

    // Always uses delay 1, synced to tempo, with its low-pass at 90. A later call, for example
    // from a variation after the voice's own, replaces all four of these settings.
    void delay (int amount, int syncedTime, int feedback)
    {
        set ("Dly 1 Amt", amount);
        set ("Dly 1 Sync", 1);
        set ("Dly 1 Tm Sync", syncedTime);
        set ("Dly 1 Feedbk", feedback);
        set ("Dly 1 LP Freq", 90);
    }

    // Layer B starts as a copy of layer A, so switching layers shows the same sound.
    void copyLayerAToB()
    {
        // Copies the first kLayerBytes bytes of the record over the next kLayerBytes. Everything
        // set on layer A so far, the name included, then shows in B, and anything set on B before
        // is overwritten.
        std::copy (record.begin(), record.begin() + ProgramDump::kLayerBytes,
                   record.begin() + ProgramDump::kLayerBytes);
    }

    // Uses the same name lookup as layer A, moved by ParameterTable::kLayerSize, and clamped to
    // the table's limits for that B position.
    void setB (const juce::String& name, int value) { setAt (positionOf (name) + ParameterTable::kLayerSize, value); }
    int getB (const juce::String& name) const { return valueAt (positionOf (name) + ParameterTable::kLayerSize); }

    // Writes the same name and category into both layers, with the category stored as a single
    // byte in each. This keeps both layers named alike whether or not a copy comes afterwards.
    void nameAndCategory (const juce::String& name, int category)
    {
        ProgramDump::writeName (record.data(), name);
        ProgramDump::writeName (record.data() + ProgramDump::kLayerBytes, name);
        record[ProgramDump::kCategoryOffset] = (uint8_t) category;
        record[ProgramDump::kCategoryOffset + ProgramDump::kLayerBytes] = (uint8_t) category;
    }

    Record record {};

private:
    // A name missing from the table stops the generator with status 1 before any file is written.
    // A misspelt name therefore cannot yield a bank with a setting that was silently skipped.
    int positionOf (const juce::String& name) const
    {
        const auto& positions = positionsByName();
        const auto found = positions.find (name);
        if (found == positions.end())
        {
            std::fprintf (stderr, "unknown parameter \"%s\"\n", name.toRawUTF8());
            std::exit (1);
        }
        return found->second;
    }

    void setAt (int position, int value)
    {
        const auto& table = ParameterTable::get();
        // The value is limited to the table's range and then cut to a byte. For a parameter with a
        // negative minimum, a value of -1 is stored as 255.
        record[(size_t) position] =
            (uint8_t) juce::jlimit ((int) table.minimum (position), (int) table.maximum (position), value);
    }

    int valueAt (int position) const
    {
        const auto& table = ParameterTable::get();
        const int raw = record[(size_t) position];
        // Undoes that encoding for parameters whose minimum is below zero: a raw byte above the
        // maximum is read as negative, so 255 comes back as 255 - 256 = -1.
        return table.minimum (position) < 0 && raw > table.maximum (position) ? raw - 256 : raw;
    }

    // Layer A positions by parameter name, built once for every program.
    static const std::map<juce::String, int>& positionsByName()
    {
        // Built on the first call and shared by every Patch after it. Only layer A positions are
        // used and empty names are skipped. If a name appears twice, emplace keeps its first
        // position.
        static const auto map = [] {
            std::map<juce::String, int> byName;
            const auto& table = ParameterTable::get();
            for (int p = 0; p < ParameterTable::kLayerSize; ++p)
                if (table.name (p).isNotEmpty())
                    byName.emplace (table.name (p), p);
            return byName;
        }();
        return map;
    }
};

// The starting point of every sound: one sawtooth through an open filter, keyboard tracking on,
// a plain gate on the amplifier, both layers alike.
Patch basicPatch()
{
    // Anything not set below stays zero, as the record starts value-initialised.
    Patch p;
    auto& r = p.record;

    // Bytes that carry text or no parameter at all start as blanks and zeros.
    for (int i = 370; i < 424; ++i)
        r[(size_t) i] = ' ';

    // All four oscillators are saws at kC3 with the same fine tune, shape modulation, Key On/Off
    // and slop, but only oscillator 1 has level 127; oscillators 2 to 4 have level 0. Wave L
    // counts 0 to 3 and Wave R counts 4 to 7 across the four.
    for (int n = 1; n <= 4; ++n)
    {
        p.osc (n, Shape::saw, kC3, n == 1 ? 127 : 0);
        p.set ("Fine #", n, 50);
        p.set ("Shape Mod #", n, 64);
        p.set ("Key On/Off #", n, 1);
        p.set ("Slop #", n, 8);
        p.set ("Wave L #", n, n - 1);
        p.set ("Wave R #", n, n + 3);
    }
    p.set ("P. B. Range Up", 2);
    p.set ("P. B. Range Dn", 2);
    p.set ("LPF Freq", 164);
    p.set ("LPF Key Amt", 64);
    p.set ("LPF 4 Pole", 1);
    p.set ("Voice Volume", 110);
    p.set ("Pan Spread", 20);
    // A bipolar zero, stored as 127.
    p.setAmount ("FeedBk Amount", 0);
    p.set ("FeedBk Tune", 24);

    // All four delays and all four LFOs get the same settings. Each LFO starts with amount 0 and
    // destination 0.
    for (int n = 1; n <= 4; ++n)
    {
        p.set ("Dly # Time", n, 100);
        p.set ("Dly # Tm Sync", n, 7);
        p.set ("Dly # Feedbk", n, 40);
        p.set ("Dly # LP Freq", n, 127);
        p.set ("Dly Pan #", n, 64);
        p.lfo (n, LfoShape::triangle, 60, 0, 0);
        p.set ("LFO # Freq Sync", n, 7);
    }

    // The LPF, ENV3 and ENV4 envelopes get amount 0. The VCA gets the full amount 127, no attack,
    // full sustain and release 20, which is the plain gate.
    p.envelope (0, 0, 0, 0, 0, 0, 0);
    p.envelope (1, 127, 40, 0, 0, 127, 20);
    p.envelope (2, 0, 0, 0, 60, 0, 40);
    p.envelope (3, 0, 0, 0, 60, 0, 40);
    // Every matrix amount is set to a bipolar zero while every source stays 0, so all 16 slots are
    // free for modulate().
    for (int k = 1; k <= 16; ++k)
        p.setAmount ("Mod " + juce::String (k) + " Amt", 0);

    p.set ("BPM", 120);
    p.set ("Unis Detune", 25);
    p.set ("Unis Key Ass.", 4);
    p.set ("Arp Clock Devide", 6);
    // 32 arpeggiator steps. The -1 goes through setAt and valueAt's signed encoding.
    for (int s = 1; s <= 32; ++s)
    {
        p.set ("ArpNote #", s, -1); // an empty step
        p.set ("ArpVel #", s, 100);
    }
    p.set ("Split Point", 60);
    p.set ("A B Mode", 0);

    // The copy comes after the last layer A setting, so B receives all of them; the name then goes
    // into both layers.
    p.copyLayerAToB();
    p.nameAndCategory ("Basic Program", 0);
    return p;
}

// ---- One voice per category. -------------------------------------------------------------------

void keys (Patch& p)
{
    // Each voice changes only what it needs on top of basicPatch. Here oscillator 2 adds a sine an
    // octave above the tines.
    p.osc (1, Shape::tines, kC3, 120);
    p.osc (2, Shape::sine, kC3 + 12, 70);
    p.set ("LPF Freq", 110);
    p.set ("LPF Key Amt", 80);
    p.envelope (0, 40, 60, 0, 55, 30, 40);
    p.envelope (1, 127, 80, 0, 70, 40, 45);
    // LFO 1 targets pan with amount 0. The matrix routes LFO 1 to pan and routes the mod wheel to
    // LFO 1's amount.
    p.lfo (1, LfoShape::triangle, 90, 0, Dest::pan);
    p.modulate (Src::lfo1, 40, Dest::pan);
    p.modulate (Src::modWheel, 50, Dest::lfo1Amount);
}

void organ (Patch& p)
{
    // Uses all four oscillators: the church shape at kC3, plus sines an octave up, an octave and a
    // fifth up (+19) and an octave down.
    p.osc (1, Shape::church, kC3, 110);
    p.osc (2, Shape::sine, kC3 + 12, 80);
    p.osc (3, Shape::sine, kC3 + 19, 50);
    p.osc (4, Shape::sine, kC3 - 12, 60);
    p.set ("LPF Freq", 140);
    p.set ("LPF Key Amt", 127);
    // VCA velocity 0, sustain 127 and release 8 keep the level the same whatever the key velocity,
    // with a short release.
    p.envelope (1, 127, 0, 0, 0, 127, 8);
    p.lfo (1, LfoShape::triangle, 110, 0, Dest::oscAllFreq);
    p.modulate (Src::modWheel, 12, Dest::oscAllFreq);
    p.set ("Drive", 20);
}

void strings (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 110);
    p.osc (2, Shape::saw, kC3, 110);
    // Fine values of 44 and 56 sit six either side of basicPatch's 50, so the two saws are detuned
    // against each other.
    p.set ("Fine 1", 44);
    p.set ("Fine 2", 56);
    p.set ("LPF Freq", 105);
    p.set ("LPF LFP Reson", 20);
    // Turns off the 4 Pole switch that basicPatch turned on.
    p.set ("LPF 4 Pole", 0);
    p.envelope (0, 25, 30, 45, 60, 90, 70);
    p.envelope (1, 127, 30, 50, 60, 120, 75);
    p.lfo (1, LfoShape::triangle, 70, 10, Dest::oscAllShapeMod);
    p.modulate (Src::aftertouch, 30, Dest::lpfCutoff);
    p.set ("HPF freq", 15);
}

void softLead (Patch& p)
{
    p.osc (1, Shape::triangle, kC3, 120);
    p.osc (2, Shape::sine, kC3 + 12, 50);
    // Glide is switched on with time 20 for oscillators 1 and 2, the two that sound.
    p.set ("Glide On/Off", 1);
    p.set ("Glide 1", 20);
    p.set ("Glide 2", 20);
    p.set ("LPF Freq", 95);
    p.envelope (0, 20, 40, 5, 50, 80, 30);
    p.envelope (1, 127, 50, 6, 40, 120, 30);
    p.lfo (1, LfoShape::triangle, 105, 0, Dest::oscAllFreq);
    p.modulate (Src::modWheel, 20, Dest::oscAllFreq);
    p.delay (35, 6, 45);
}

void brightLead (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 120);
    p.osc (2, Shape::pulse, kC3 + 12, 90);
    p.set ("Fine 2", 53);
    p.set ("LPF Freq", 135);
    p.set ("LPF LFP Reson", 35);
    p.set ("Drive", 40);
    p.set ("Distor Amt", 20);
    p.envelope (0, 35, 50, 0, 50, 70, 30);
    p.envelope (1, 127, 40, 0, 30, 120, 25);
    p.modulate (Src::modWheel, 25, Dest::oscAllFreq);
    p.lfo (1, LfoShape::triangle, 110, 0, Dest::oscAllFreq);
}

void resLead (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 127);
    p.osc (2, Shape::saw, kC3 - 12, 70);
    p.set ("LPF Freq", 70);
    p.set ("LPF LFP Reson", 100);
    p.envelope (0, 70, 60, 0, 45, 40, 30);
    p.envelope (1, 127, 40, 0, 40, 115, 30);
    p.modulate (Src::modWheel, 45, Dest::lpfCutoff);
}

void syncLead (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 100);
    p.osc (2, Shape::saw, kC3 + 19, 120);
    // Oscillator 2, 19 semitones above oscillator 1, has sync on. ENV3 with amount 80 (stored as
    // 207) moves its pitch, and the mod wheel adds more through the matrix.
    p.set ("Sync 2", 1);
    p.set ("LPF Freq", 125);
    p.envelope (0, 25, 40, 0, 60, 60, 30);
    p.envelope (1, 127, 40, 0, 40, 115, 30);
    p.envelope (2, 80, 30, 0, 55, 20, 40);
    p.set ("ENV3 Destination", Dest::osc2Freq);
    p.modulate (Src::modWheel, 60, Dest::osc2Freq);
}

void softBass (Patch& p)
{
    p.osc (1, Shape::triangle, kC2, 127);
    p.osc (2, Shape::sine, kC2 - 12, 90);
    p.set ("LPF Freq", 65);
    p.set ("LPF Key Amt", 40);
    p.envelope (0, 30, 50, 0, 45, 20, 20);
    p.envelope (1, 127, 50, 0, 60, 100, 15);
    p.set ("Girth", 40);
}

void brightBass (Patch& p)
{
    p.osc (1, Shape::saw, kC2, 127);
    p.osc (2, Shape::pulse, kC2, 100);
    p.set ("Fine 2", 53);
    p.set ("LPF Freq", 90);
    p.set ("LPF LFP Reson", 25);
    p.envelope (0, 50, 60, 0, 40, 30, 20);
    p.envelope (1, 127, 40, 0, 50, 110, 15);
    p.set ("Drive", 30);
}

void resBass (Patch& p)
{
    p.osc (1, Shape::saw, kC2, 127);
    p.set ("LPF Freq", 45);
    p.set ("LPF LFP Reson", 95);
    p.envelope (0, 75, 70, 0, 35, 10, 20);
    p.envelope (1, 127, 50, 0, 45, 100, 12);
    p.set ("Glide 1", 15);
    p.set ("Glide On/Off", 1);
    p.set ("Glide Mode", 1);
}

void subBass (Patch& p)
{
    // Oscillator 1 sits at kC2 - 12, an octave below the other basses, and unison with a narrow
    // detune of 6 thickens it.
    p.osc (1, Shape::sine, kC2 - 12, 127);
    p.osc (2, Shape::triangle, kC2, 60);
    p.set ("Osc 1 Sub", 100);
    p.set ("LPF Freq", 55);
    p.envelope (1, 127, 30, 0, 0, 127, 12);
    p.set ("Unison ON", 1);
    p.set ("Unis Detune", 6);
    p.set ("Unis Mode", 0);
}

void brass (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 120);
    p.osc (2, Shape::saw, kC3, 110);
    p.set ("Fine 1", 47);
    p.set ("Fine 2", 53);
    p.set ("LPF Freq", 80);
    p.set ("LPF LFP Reson", 15);
    // The filter envelope has attack 18 and the amplifier attack 10. The matrix routes velocity to
    // the cutoff and aftertouch to pitch.
    p.envelope (0, 55, 60, 18, 55, 70, 30);
    p.envelope (1, 127, 50, 10, 50, 115, 30);
    p.modulate (Src::velocity, 30, Dest::lpfCutoff);
    p.modulate (Src::aftertouch, 10, Dest::oscAllFreq);
}

void pluck (Patch& p)
{
    p.osc (1, Shape::nasal, kC3, 120);
    p.osc (2, Shape::muted, kC3 + 12, 80);
    p.set ("LPF Freq", 95);
    p.set ("LPF Key Amt", 90);
    // Sustain is 0 on both envelopes, so the note dies away after its decay even while the key is
    // held.
    p.envelope (0, 60, 70, 0, 40, 0, 40);
    p.envelope (1, 127, 80, 0, 55, 0, 50);
    p.set ("Air", 40);
}

void morph (Patch& p)
{
    p.osc (1, Shape::gothic, kC3, 115);
    p.osc (2, Shape::ohhhh, kC3 + 7, 80);
    p.set ("LPF Freq", 100);
    p.envelope (0, 30, 20, 70, 90, 80, 90);
    p.envelope (1, 127, 20, 80, 80, 120, 90);
    // LFO 1 moves the shape modulation of every oscillator and LFO 2 moves the cutoff, at the low
    // frequencies 20 and 12. ENV3, set just below, drives oscillator 2's level.
    p.lfo (1, LfoShape::triangle, 20, 70, Dest::oscAllShapeMod);
    p.lfo (2, LfoShape::triangle, 12, 40, Dest::lpfCutoff);
    p.envelope (2, 60, 0, 100, 110, 0, 100);
    p.set ("ENV3 Destination", Dest::osc2Level);
    p.delay (40, 7, 60);
}

void motion (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 120);
    p.osc (2, Shape::pulse, kC3 - 12, 90);
    p.set ("LPF Freq", 75);
    p.set ("LPF LFP Reson", 60);
    p.envelope (1, 127, 40, 5, 50, 120, 40);
    // LFO 1 Sync is switched on just below, with Freq Sync 3.
    p.lfo (1, LfoShape::square, 100, 60, Dest::lpfCutoff);
    p.set ("LFO 1 Sync", 1);
    p.set ("LFO 1 Freq Sync", 3);
    p.lfo (2, LfoShape::triangle, 30, 30, Dest::pan);
    p.delay (45, 5, 55);
}

void poly (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 115);
    p.osc (2, Shape::saw, kC3, 115);
    p.set ("Fine 2", 54);
    p.set ("LPF Freq", 100);
    p.set ("LPF LFP Reson", 20);
    p.envelope (0, 35, 50, 0, 60, 50, 40);
    p.envelope (1, 127, 50, 0, 60, 110, 40);
    p.modulate (Src::modWheel, 40, Dest::lpfCutoff);
}

void choir (Patch& p)
{
    p.osc (1, Shape::ahhh, kC3, 120);
    p.osc (2, Shape::ohhhh, kC3, 100);
    p.set ("Fine 2", 54);
    p.set ("LPF Freq", 115);
    p.envelope (1, 127, 30, 40, 60, 115, 70);
    p.lfo (1, LfoShape::triangle, 100, 8, Dest::oscAllFreq);
    p.modulate (Src::modWheel, 30, Dest::oscAllShapeMod);
    p.set ("Air", 50);
}

void bells (Patch& p)
{
    p.osc (1, Shape::sine, kC3 + 12, 120);
    p.osc (2, Shape::church, kC3 + 31, 70);
    p.set ("FM 1", 60);
    p.set ("LPF Freq", 150);
    p.envelope (1, 127, 80, 0, 100, 0, 100);
    p.envelope (2, 90, 60, 0, 70, 0, 70);
    // ENV3 drives the FM of all oscillators, on top of the fixed FM 1 of 60. Oscillator 2 sits 31
    // semitones above kC3.
    p.set ("ENV3 Destination", Dest::oscAllFm);
    p.delay (30, 7, 50);
}

void partials (Patch& p)
{
    p.osc (1, Shape::shrill, kC3, 110);
    p.osc (2, Shape::gothic, kC3 + 12, 90);
    p.set ("Shape Mod 1", 90);
    p.set ("LPF Freq", 130);
    p.envelope (1, 127, 40, 20, 70, 110, 60);
    p.lfo (1, LfoShape::triangle, 40, 80, Dest::oscAllShapeMod);
    // The matrix routes slider 1 to oscillator 1's shape modulation, which basicPatch left at 64
    // for the others and which is set to 90 here.
    p.modulate (Src::slider1, 80, Dest::osc1ShapeMod);
}

void sequence (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 120);
    p.osc (2, Shape::pulse, kC3 + 12, 60);
    p.set ("LPF Freq", 85);
    p.set ("LPF LFP Reson", 50);
    p.envelope (0, 50, 60, 0, 30, 0, 20);
    p.envelope (1, 127, 60, 0, 35, 0, 25);
    // Sequence and Arp both switch the arpeggiator on with clock divide 6 and range 1. Arp uses
    // mode 2 instead of 0 and also turns on Arp Auto Latch.
    p.set ("Arp On/Off", 1);
    p.set ("Arp Mode", 0);
    p.set ("Arp Clock Devide", 6);
    p.set ("Arp Range", 1);
    p.delay (40, 5, 50);
}

void percussion (Patch& p)
{
    p.osc (1, Shape::sine, kC2, 127);
    p.osc (2, Shape::whiteNoise, kC3, 60);
    // Key On/Off is turned off for oscillator 1 only: the sine whose pitch ENV3 drives.
    p.set ("Key On/Off 1", 0);
    p.set ("LPF Freq", 110);
    p.envelope (0, 40, 80, 0, 25, 0, 20);
    p.envelope (1, 127, 90, 0, 30, 0, 28);
    p.envelope (2, 90, 0, 0, 18, 0, 18);
    p.set ("ENV3 Destination", Dest::osc1Freq);
}

void noise (Patch& p)
{
    p.osc (1, Shape::whiteNoise, kC3, 120);
    p.osc (2, Shape::redNoise, kC3, 80);
    p.set ("LPF Freq", 80);
    p.set ("LPF LFP Reson", 90);
    p.envelope (1, 127, 30, 30, 60, 110, 70);
    p.lfo (1, LfoShape::triangle, 25, 70, Dest::lpfCutoff);
    // The matrix routes the note number to the cutoff, with amount 60.
    p.modulate (Src::noteNumber, 60, Dest::lpfCutoff);
}

void soundFx (Patch& p)
{
    p.osc (1, Shape::buzzzz, kC3, 110);
    p.osc (2, Shape::violetNoise, kC3 + 24, 50);
    p.set ("FM 1", 120);
    p.set ("LPF Freq", 120);
    // A bipolar amount: 60 is stored as 187.
    p.setAmount ("FeedBk Amount", 60);
    p.envelope (1, 127, 30, 10, 90, 80, 90);
    p.lfo (1, LfoShape::random, 140, 70, Dest::oscAllFreq);
    p.modulate (Src::random, 40, Dest::feedbackAmount);
    p.delay (55, 4, 80);
}

void pad (Patch& p)
{
    p.osc (1, Shape::saw, kC3, 110);
    p.osc (2, Shape::mellow, kC3, 100);
    p.osc (3, Shape::sine, kC3 - 12, 60);
    p.set ("Fine 1", 46);
    p.set ("Fine 2", 54);
    p.set ("LPF Freq", 95);
    p.set ("LPF LFP Reson", 25);
    p.envelope (0, 30, 20, 80, 90, 90, 90);
    p.envelope (1, 127, 20, 85, 80, 120, 95);
    p.lfo (1, LfoShape::triangle, 25, 25, Dest::oscAllShapeMod);
    p.set ("Pan Spread", 90);
    p.delay (40, 7, 55);
}

void arp (Patch& p)
{
    p.osc (1, Shape::pulse, kC3, 120);
    p.osc (2, Shape::saw, kC3 + 12, 70);
    p.set ("LPF Freq", 95);
    p.set ("LPF LFP Reson", 40);
    p.envelope (0, 45, 60, 0, 30, 10, 25);
    p.envelope (1, 127, 60, 0, 40, 20, 30);
    p.set ("Arp On/Off", 1);
    p.set ("Arp Mode", 2);
    p.set ("Arp Range", 1);
    p.set ("Arp Auto Latch", 1);
    p.set ("Arp Clock Devide", 6);
    p.delay (50, 6, 60);
}

// Pairs a voice builder with the noun for the name and the category byte that nameAndCategory()
// stores. The position in the voices table decides which program indexes get this voice.
struct Voice
{
    int category;     // index in the category list
    const char* noun; // at most 8 characters
    void (*build) (Patch&);
};

// clang-format off
constexpr Voice voices[] = {
    { 1, "Keys", keys },        { 2, "Organ", organ },      { 3, "Strings", strings },
    { 4, "Flute", softLead },   { 5, "Lead", brightLead },  { 6, "Res Lead", resLead },
    { 7, "Sync", syncLead },    { 8, "Bass", softBass },    { 9, "Saw Bass", brightBass },
    { 10, "Res Bass", resBass }, { 11, "Sub Bass", subBass }, { 12, "Brass", brass },
    { 13, "Pluck", pluck },     { 14, "Morph", morph },     { 15, "Motion", motion },
    { 16, "Poly", poly },       { 17, "Choir", choir },     { 18, "Bells", bells },
    { 19, "Partials", partials }, { 20, "Sequence", sequence }, { 21, "Perc", percussion },
    { 22, "Noise", noise },     { 23, "Sound FX", soundFx }, { 24, "Pad", pad },
    { 25, "Arp", arp },
};
// clang-format on

// ---- Variations: each is the first word of the name and does what it says. --------------------

// clang-format off
void warm (Patch& p)    { p.add ("LPF Freq", -15); p.set ("Girth", 50); p.set ("Drive", p.get ("Drive") + 15); }
void bright (Patch& p)  { p.add ("LPF Freq", 25); p.set ("Air", 60); p.add ("LPF LFP Reson", 10); }
// Lowers the cutoff by 30 but never below 45: 110 becomes 80, and 65 becomes 45.
void dark (Patch& p)    { p.set ("LPF Freq", juce::jmax (45, p.get ("LPF Freq") - 30)); p.set ("LPF 4 Pole", 1); p.set ("Air", 0); }
// Each add is clamped, so a resonance already at 0 ends at the table's minimum.
void soft (Patch& p)    { p.add ("VCA Attack", 8); p.add ("LPF LFP Reson", -20); p.add ("LPF Freq", -10); p.set ("VCA Vel Amt 2", 90); }
void wide (Patch& p)    { p.set ("Pan Spread", 120); p.set ("Unison ON", 1); p.set ("Unis Detune", 22); p.set ("Unis Mode", 1); }
// Adds to the voice's own times instead of replacing them: Slow Pad gets a VCA attack of 85 + 55 =
// 140 before clamping, while Slow Keys gets 0 + 55.
void slow (Patch& p)    { p.add ("VCA Attack", 55); p.add ("VCA Release", 30); p.add ("LPF Attack", 50); p.add ("LPF Release", 30); }
// Removes both attacks. The filter envelope amount is stored bipolar, so adding 25 to the byte
// raises the amount by 25.
void punchy (Patch& p)  { p.set ("VCA Attack", 0); p.set ("LPF Attack", 0); p.add ("LPF Decay", -15); p.add ("LPF Env Amt 1", 25); p.add ("Drive", 30); }
// Replaces whatever delay 1 settings the voice set.
void airy (Patch& p)    { p.set ("Air", 95); p.set ("HPF freq", 30); p.delay (45, 7, 50); }
void gritty (Patch& p)  { p.set ("Hack", 55); p.set ("Decimate", 30); p.set ("Distor Amt", 45); }
void fat (Patch& p)     { p.set ("Unison ON", 1); p.set ("Unis Detune", 32); p.set ("Girth", 70); p.set ("Osc 1 Sub", 70); }
void glide (Patch& p)
{
    // Glide time 45 for all four oscillators, not only the ones that sound.
    p.set ("Glide On/Off", 1);
    for (int n = 1; n <= 4; ++n)
        p.set ("Glide #", n, 45);
}
// Replaces delay 1 with amount 70 and adds a synced delay 2. Pans of 20 and 108 put the two delays
// either side of basicPatch's 64.
void echo (Patch& p)    { p.delay (70, 6, 75); p.set ("Dly 2 Amt", 40); p.set ("Dly 2 Sync", 1); p.set ("Dly 2 Tm Sync", 8); p.set ("Dly Pan 2", 20); p.set ("Dly Pan 1", 108); }
// clang-format on
void deep (Patch& p)
{
    // Drops all four oscillators an octave, the silent ones too. Each result is clamped to the
    // pitch range.
    for (int n = 1; n <= 4; ++n)
        p.add ("Pitch " + juce::String (n), -12);
    p.set ("Osc 1 Sub", 80);
}
void wobbly (Patch& p)
{
    // LFO 3 gets frequency 0, then tempo sync with Freq Sync 5. Resonance goes up by 25 on top of
    // the voice's own.
    p.lfo (3, LfoShape::triangle, 0, 65, Dest::lpfCutoff);
    p.set ("LFO 3 Sync", 1);
    p.set ("LFO 3 Freq Sync", 5);
    p.add ("LPF LFP Reson", 25);
}
void vintage (Patch& p)
{
    for (int n = 1; n <= 4; ++n)
        p.set ("Slop #", n, 45);
    p.set ("LPF 4 Pole", 1);
    p.set ("Decimate", 10);
    // Goes into the next free matrix slot. LFO 2 is then reset to the random shape, amount 0 and
    // frequency 30, which replaces the LFO 2 that Morph and Motion set.
    p.modulate (Src::lfo2, 6, Dest::oscAllFreq);
    p.lfo (2, LfoShape::random, 30, 0, Dest::oscAllFreq);
}

// Layer B answers layer A: an octave up on a different wave, both sounding (stack).
void layered (Patch& p)
{
    // factoryProgram has already copied A to B before calling this. The copy makes B match A again
    // before the changes below.
    p.copyLayerAToB();
    // Oscillators 1 and 2 of B go up an octave, and their fine tune moves to 47 and 53, three
    // either side of 50.
    for (int n = 1; n <= 2; ++n)
    {
        const auto pitch = "Pitch " + juce::String (n);
        p.setB (pitch, p.getB (pitch) + 12);
        p.setB ("Fine " + juce::String (n), 50 + (n == 1 ? -3 : 3));
    }
    // B's first shape is mellow, or triangle when A's is already mellow, so the two layers never
    // share that shape.
    p.setB ("Shape 1", p.get ("Shape 1") == Shape::mellow ? Shape::triangle : Shape::mellow);
    // Built from A's values and clamped by setB, so a cutoff near the top ends at the maximum.
    p.setB ("LPF Freq", p.get ("LPF Freq") + 20);
    p.setB ("VCA Attack", p.get ("VCA Attack") + 15);
    p.setB ("Voice Volume", 90);
    // Mode 2 is written into the A B Mode byte of both layers.
    p.set ("A B Mode", 2);
    p.setB ("A B Mode", 2);
}

// The word starts the program name and apply changes the Patch. Position v in the table covers
// program indexes 25v to 25v + 24.
struct Variation
{
    const char* word; // at most 7 characters
    void (*apply) (Patch&);
};

// clang-format off
constexpr Variation variations[] = {
    { "Warm", warm },     { "Bright", bright },   { "Dark", dark },       { "Soft", soft },
    { "Layered", layered }, { "Wide", wide },     { "Slow", slow },       { "Punchy", punchy },
    { "Airy", airy },     { "Gritty", gritty },   { "Fat", fat },         { "Glide", glide },
    { "Echo", echo },     { "Wobbly", wobbly },   { "Vintage", vintage }, { "Deep", deep },
};
// clang-format on

Patch factoryProgram (int index)
{
    // Index 0 gives voice 0 with variation 0, "Warm Keys", and index 30 gives voice 5 with
    // variation 1, "Bright Res Lead". The last index, 395, gives voice 20 with variation 15, "Deep
    // Perc", so Deep is used for 21 voices only.
    constexpr int numVoices = (int) std::size (voices);
    const auto& voice = voices[index % numVoices];
    const auto& variation = variations[index / numVoices];

    // Every program starts from a new basicPatch, so nothing carries over from the previous index.
    auto p = basicPatch();
    voice.build (p);

    // A little individual detail, so no two programs of a voice sit on exactly the same settings.
    Dice dice ((uint32_t) index);
    // Three draws in a fixed order from a Dice seeded with the index. Reordering them or adding a
    // draw changes the details of every program. The offsets are clamped like any other set.
    p.add ("LPF Freq", dice.between (-6, 6));
    p.add ("LFO 1 Freq", dice.between (-10, 10));
    p.add ("VCA Release", dice.between (-4, 4));

    // Layered is recognised by its function pointer. Every other variation changes layer A before
    // the copy so both layers receive it. Layered has to run after the copy because it builds B
    // from A.
    const bool isLayered = variation.apply == layered;
    if (! isLayered)
        variation.apply (p);

    p.copyLayerAToB();
    if (isLayered)
        variation.apply (p);

    // The longest names, such as "Layered Res Bass", are 7 + 1 + 8 = 16 characters.
    p.nameAndCategory (juce::String (variation.word) + " " + voice.noun, voice.category);
    return p;
}

} // namespace

int main (int argc, char* argv[])
{
    // A wrong argument count returns 2 with a usage line. Every other failure below returns 1.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    // A relative folder is resolved against the current working directory.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // Four banks of kProgramsPerBank programs. The compile-time check makes sure that 25 voices
    // times 16 variations, 400 combinations, cover them, so no index runs past the variations
    // table.
    constexpr int programs = 4 * ProgramDump::kProgramsPerBank;
    static_assert ((int) std::size (voices) * (int) std::size (variations) >= programs);

    juce::MemoryBlock block;
    // The bank file is a data start marker, every record in index order, a data end marker, and
    // then a list section of 320 zero bytes between its own two markers.
    block.append (FileMarkers::kDataStart.data(), FileMarkers::kDataStart.size());

    std::set<juce::String> names;
    for (int i = 0; i < programs; ++i)
    {
        const auto patch = factoryProgram (i);
        const auto name = ProgramDump::readName (patch.record.data(), ProgramDump::NameVariant::slot);
        // Names are read back from the stored record. The first duplicate ends the run with status
        // 1, before either file is written.
        if (! names.insert (name).second)
        {
            std::fprintf (stderr, "two programs are named \"%s\"\n", name.toRawUTF8());
            return 1;
        }
        block.append (patch.record.data(), patch.record.size());
    }

    block.append (FileMarkers::kDataEnd.data(), FileMarkers::kDataEnd.size());
    block.append (FileMarkers::kListStart.data(), FileMarkers::kListStart.size());
    const std::array<char, 320> emptyList {};
    block.append (emptyList.data(), emptyList.size());
    block.append (FileMarkers::kListEnd.data(), FileMarkers::kListEnd.size());

    // A new basicPatch is built here because each call returns its own record. It is turned into a
    // program dump with both numeric arguments 0.
    const auto basic = ProgramDump::programDump (basicPatch().record, 0, 0);

    // The two files are written one after the other through writeAtomically. If either write
    // fails, the run reports the folder and returns 1.
    if (! writeAtomically (folder.getChildFile ("FactoryBanks.bin"), block.getData(), block.getSize()) ||
        ! writeAtomically (folder.getChildFile ("BasicProgram.syx"), basic.getData(), basic.getSize()))
    {
        std::fprintf (stderr, "cannot write into %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    std::printf ("wrote %d programs (%zu bytes) and the Basic Program (%zu bytes) to %s\n", programs, block.getSize(),
                 basic.getSize(), folder.getFullPathName().toRawUTF8());
    return 0;
}
