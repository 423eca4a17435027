/*
 * Writes a byte buffer to a file through a hidden temporary file beside it, which then replaces
 * the target; the result carries a readable reason on failure, and the bool overloads reduce it to
 * success or not. SharedFileTurn holds the given mutex for its whole lifetime, then tries for up
 * to 2000 ms to enter an inter-process lock named from the prefix and the path's 64-bit hash.
 */
#include "model/AtomicFile.h"

juce::Result writeAtomicallyWithReason (const juce::File& file, const void* data, size_t size)
{
    // A default-constructed File has no path, so there is nothing to write to.
    if (file == juce::File())
        return juce::Result::fail ("no file was named");
    if (file.isDirectory())
        return juce::Result::fail ("a folder has that name");
    if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
        return juce::Result::fail ("its folder could not be created (" + folder.getErrorMessage() + ")");

    // The TemporaryFile deletes its file when destroyed unless it was moved over the target, so
    // each early return below leaves no temporary file behind.
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the size check and the rename, so both see the
        // complete file on disk.
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return juce::Result::fail (out.getStatus().getErrorMessage().isNotEmpty()
                                           ? out.getStatus().getErrorMessage()
                                           : juce::String ("the file could not be created"));
        const bool written = out.write (data, size);
        out.flush();
        if (! written || out.getStatus().failed())
            return juce::Result::fail (out.getStatus().getErrorMessage().isNotEmpty()
                                           ? out.getStatus().getErrorMessage()
                                           : juce::String ("not every byte could be written"));
    }
    // This catches a short file that the stream did not report as a failure.
    if (temp.getFile().getSize() != (juce::int64) size)
        return juce::Result::fail ("not every byte could be written (is the disk full?)");
    if (! temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("the old file could not be replaced");
    return juce::Result::ok();
}

bool writeAtomically (const juce::File& file, const void* data, size_t size)
{
    return writeAtomicallyWithReason (file, data, size).wasOk();
}

bool writeAtomically (const juce::File& file, const juce::MemoryBlock& block)
{
    return writeAtomically (file, block.getData(), block.getSize());
}

// Members are built in declaration order, so the in-process mutex is locked before the
// inter-process lock is tried.
SharedFileTurn::SharedFileTurn (const juce::File& file, const juce::String& lockPrefix, std::mutex& turnsInThisProcess)
    : inProcess (turnsInThisProcess),
      lock (lockPrefix + juce::String::toHexString (file.getFullPathName().hashCode64()))
{
    // On timeout `locked` stays false and the turn goes on without the lock.
    locked = lock.enter (2000);
}

SharedFileTurn::~SharedFileTurn()
{
    if (locked)
        lock.exit();
}
