#include "midi/HostHandOver.h"

#include <cerrno>

HostHandOver::HostHandOver (std::function<void (int, int)> a, std::function<void()> l)
    : apply (std::move (a)), loadProgram (std::move (l))
{
    sem_init (&wakeUp, 0, 0);
    worker = std::thread ([this] { run(); });
}

HostHandOver::~HostHandOver()
{
    stop();
    sem_destroy (&wakeUp);
}

void HostHandOver::stop()
{
    if (! worker.joinable())
        return;
    exiting = true;
    sem_post (&wakeUp);
    worker.join();
}

void HostHandOver::put (int position, int value) noexcept
{
    if (position < 0 || position >= kPositions)
        return;
    // The value before the mark: whoever takes the mark reads this value or a newer one.
    values[(size_t) position].store (value, std::memory_order_relaxed);
    const uint64_t bit = uint64_t (1) << (position % 64);
    if ((marks[(size_t) position / 64].fetch_or (bit, std::memory_order_release) & bit) == 0)
        wake();
}

void HostHandOver::putProgramLoad() noexcept
{
    if (! programMarked.exchange (true, std::memory_order_release))
        wake();
}

std::optional<int> HostHandOver::pendingValue (int position) const noexcept
{
    if (position < 0 || position >= kPositions)
        return std::nullopt;
    const uint64_t bit = uint64_t (1) << (position % 64);
    if ((marks[(size_t) position / 64].load (std::memory_order_acquire) & bit) == 0)
        return std::nullopt;
    return values[(size_t) position].load (std::memory_order_relaxed);
}

void HostHandOver::wake() noexcept { sem_post (&wakeUp); }

void HostHandOver::flush()
{
    const std::lock_guard<std::mutex> guard (applying);

    if (programMarked.exchange (false, std::memory_order_acquire))
        loadProgram();

    // Each mark is taken before its value is read, so a value put meanwhile marks the position again
    // and is applied on the next round: the newest value always lands. The last word (the program
    // number and the performance values) goes first, so the program's values handed over with a
    // program change land on the new program.
    for (size_t round = 0; round < (size_t) kWords; ++round)
    {
        const size_t word = (round + (size_t) kWords - 1) % (size_t) kWords;
        auto taken = marks[word].exchange (0, std::memory_order_acquire);
        while (taken != 0)
        {
            const int bit = __builtin_ctzll (taken);
            taken &= taken - 1;
            const int position = (int) word * 64 + bit;
            apply (position, values[(size_t) position].load (std::memory_order_relaxed));
        }
    }
}

void HostHandOver::run()
{
    for (;;)
    {
        while (sem_wait (&wakeUp) != 0 && errno == EINTR)
        {}
        if (exiting)
            return;
        flush();
    }
}
