// The library page's last write, when the editor closes and the page goes with it: a failure is told
// by the next editor, and the records wait for the next page instead of being lost.
#include "library/FileMan.h"
#include "library/LibraryKeeper.h"
#include "tests/ScriptedDialogs.h"
#include "tests/gui/GuiRig.h"
#include "ui/library/LibClass.h"
#include "ui/main/MainComp.h"

#include <gtest/gtest.h>

namespace
{
using Record = ProgramDump::Record;

Record program (const juce::String& name, uint8_t fill)
{
    Record r;
    r.fill (fill);
    ProgramDump::writeName (r.data(), name);
    return r;
}

juce::MemoryBlock libraryImage (const std::vector<Record>& records)
{
    juce::MemoryBlock block;
    block.append (FileMarkers::kLibraryHead.data(), FileMarkers::kLibraryHead.size());
    for (const auto& r : records)
        block.append (r.data(), r.size());
    block.append (FileMarkers::kLibraryTail.data(), FileMarkers::kLibraryTail.size());
    return block;
}

bool holds (const LibraryKeeper::Bytes& records, const Record& r)
{
    for (size_t at = 0; at + r.size() <= records.size(); at += r.size())
        if (std::equal (r.begin(), r.end(), records.begin() + (std::ptrdiff_t) at))
            return true;
    return false;
}
} // namespace

TEST (LibraryLastWrite, AFailureIsToldByTheNextEditorAndTheRecordsComeBack)
{
    GuiRig rig;
    rig.processor->getEditorState().aboutShown = true;
    auto dialogs = std::make_shared<ScriptedDialogs>();
    const auto a = program ("Alpha", 1), b = program ("Bravo", 2), c = program ("Charlie", 3);

    auto page = std::make_unique<LibClass> (*rig.processor, dialogs);
    page->readDefaultLibrary();
    const auto file = page->getDefaultLibraryFile();
    ASSERT_TRUE (file.createDirectory()); // a folder where the file belongs
    page->getStore().addProgram ("Alpha", a.data(), a.size());
    page->getStore().addProgram ("Bravo", b.data(), b.size());
    page.reset(); // the editor closes; its last write fails

    // The next editor says so.
    auto main = std::make_unique<MainComp> (*rig.processor);
    ASSERT_NE (main->getMessageBox(), nullptr);
    EXPECT_EQ (main->getMessageBox()->getText(), "Could not write p12Lib.p12l: a folder has that name");
    main.reset();
    EXPECT_EQ (MainComp (*rig.processor).getMessageBox(), nullptr); // told once

    // The way is free again and another instance filed a program meanwhile: the next page has all
    // three and writes them.
    ASSERT_TRUE (file.deleteRecursively());
    const auto other = libraryImage ({ c });
    ASSERT_TRUE (file.replaceWithData (other.getData(), other.getSize()));
    page = std::make_unique<LibClass> (*rig.processor, dialogs);
    page->readDefaultLibrary();
    EXPECT_TRUE (page->getStore().contains (a));
    EXPECT_TRUE (page->getStore().contains (b));
    ASSERT_TRUE (GuiRig::pumpUntil ([&] {
        const auto onDisk = LibraryKeeper::recordsOfImage (FileMan::readFile (file));
        return holds (onDisk, a) && holds (onDisk, b) && holds (onDisk, c);
    }));
    EXPECT_TRUE (GuiRig::pumpUntil ([&] { return page->getStore().contains (c); }));
}
