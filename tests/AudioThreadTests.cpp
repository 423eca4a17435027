// What the host's audio thread runs of ours must neither wait for a lock nor ask for memory. This
// file replaces the global allocator and pthread_mutex_lock / pthread_mutex_trylock of the stress
// test binary with counting ones: a thread that plays the audio thread marks itself, and every
// allocation, free or mutex it reaches is counted. Under ThreadSanitizer, which brings its own
// allocator and mutex interceptors, the probes stay out and the same run looks for races instead.
#include "TestRig.h"
#include "plugin/OstrelAudioProcessor.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define OSTREL_AUDIO_PROBES 0
#else
#define OSTREL_AUDIO_PROBES 1
#endif

namespace
{
thread_local bool onAudioThread = false;
std::atomic<int> audioAllocations { 0 }, audioLocks { 0 };
} // namespace

#if OSTREL_AUDIO_PROBES
void* operator new (std::size_t size)
{
    if (onAudioThread)
        ++audioAllocations;
    if (void* p = std::malloc (size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (onAudioThread)
        ++audioAllocations;
    return std::malloc (size > 0 ? size : 1);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
namespace
{
void countedFree (void* p) noexcept
{
    if (p != nullptr && onAudioThread)
        ++audioAllocations;
    std::free (p);
}
} // namespace
void operator delete (void* p) noexcept { countedFree (p); }
void operator delete[] (void* p) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedFree (p); }

namespace
{
using LockFunction = int (*) (pthread_mutex_t*);
LockFunction realFunction (std::atomic<LockFunction>& cache, const char* name)
{
    auto f = cache.load();
    if (f == nullptr)
    {
        f = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, name));
        cache.store (f);
    }
    return f;
}
std::atomic<LockFunction> realLock { nullptr }, realTryLock { nullptr };
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    if (onAudioThread)
        ++audioLocks;
    return realFunction (realLock, "pthread_mutex_lock") (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    if (onAudioThread)
        ++audioLocks;
    return realFunction (realTryLock, "pthread_mutex_trylock") (mutex);
}
#endif

namespace
{
// The probes see what they must: a lock and an allocation on a marked thread are counted.
TEST (AudioThread, TheProbesCount)
{
    if (! OSTREL_AUDIO_PROBES)
        GTEST_SKIP() << "the sanitizer's allocator and locks are its own";
    juce::CriticalSection section;
    std::thread marked ([&] {
        onAudioThread = true;
        const juce::ScopedLock sl (section);
        auto* block = new int[16];
        delete[] block;
        onAudioThread = false;
    });
    marked.join();
    EXPECT_EQ (audioLocks.exchange (0), 1);
    EXPECT_EQ (audioAllocations.exchange (0), 2);
}

// The host drives the processor as JUCE's VST3 wrapper does inside process(): for each parameter
// that changed it asks getValue() and calls setValue(); now and then it changes the program; then it
// runs the block. Meanwhile the editor's mod wheel fills the host queue and reads the program. None
// of it may lock or allocate on the audio thread, and with no message loop running the worker still
// brings the host's last values to the program and the instrument.
TEST (AudioThread, HostValuesProgramChangesAndBlocksNeitherLockNorAllocate)
{
    ScratchFolder scratch;
    Prophet12StandIn standIn;
    auto devices = std::make_shared<InProcessMidiDevices> (standIn);
    writePortsFile (SettingsFiles::Folder (scratch.folder), InProcessMidiDevices::kStandInPort,
                    InProcessMidiDevices::kStandInPort);
    OstrelAudioProcessor processor (MidiCntrState::Environment { devices, scratch.folder });
    auto& c = processor.getController();
    const auto& table = c.getTable();
    processor.prepareToPlay (48000.0, 512);

    // 24 parameters of the program: oscillator levels, filter and envelope amounts of both layers.
    std::vector<int> positions;
    for (int position = 8; (int) positions.size() < 24; ++position)
        if (table.nrpnOf (position) >= 0 && table.automationIndexOf (position) >= 0 && table.maximum (position) >= 100)
            positions.push_back (position);
    ASSERT_EQ (positions.size(), 24u);

    constexpr int kBlocks = 3000;
    auto valueAt = [&] (int block, size_t k) { return (block + (int) k * 3) % 100; };

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    std::atomic<bool> stop { false };

    std::thread audioThread ([&] {
        const auto parameters = processor.getParameters();
        onAudioThread = true;
        for (int block = 0; block < kBlocks; ++block)
        {
            if (block % 500 == 250 && block < kBlocks / 2)
                processor.setCurrentProgram ((block / 500) % OstrelAudioProcessor::kNumHostPrograms);
            for (size_t k = 0; k < positions.size(); ++k)
            {
                auto* parameter = parameters.getUnchecked (table.automationIndexOf (positions[k]));
                const float value = (float) valueAt (block, k) / (float) table.maximum (positions[k]);
                if (parameter->getValue() != value)
                    parameter->setValue (value);
            }
            processor.processBlock (audio, midi);
        }
        onAudioThread = false;
    });

    std::thread editor ([&] {
        for (int n = 0; ! stop; ++n)
        {
            c.sendModWheelToHost (1, n % 128);
            juce::ignoreUnused (c.getCurrentProgram());
            c.takeNotifications();
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    });

    audioThread.join();
    stop = true;
    editor.join();

    EXPECT_EQ (audioAllocations.load(), 0) << "the audio thread allocated";
    EXPECT_EQ (audioLocks.load(), 0) << "the audio thread took a mutex";

    // The worker applies the last values by itself.
    auto landed = [&] {
        const auto program = c.getCurrentProgram();
        for (size_t k = 0; k < positions.size(); ++k)
            if (program[(size_t) positions[k]] != valueAt (kBlocks - 1, k))
                return false;
        return true;
    };
    for (int waited = 0; ! landed() && waited < 5000; ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_TRUE (landed()) << "the host's values never reached the program";
    // The worker stores a value before it sends it: let its round end before asking the instrument.
    c.applyHandedOver();

    ASSERT_TRUE (standIn.waitUntilIdle());
    const auto theirs = standIn.getEditBuffer();
    for (size_t k = 0; k < positions.size(); ++k)
        EXPECT_EQ (theirs[(size_t) positions[k]], valueAt (kBlocks - 1, k)) << positions[k];
}
} // namespace
