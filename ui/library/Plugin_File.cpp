/*
 * Presents the plug-in's program bank as a list with one row per slot, reading each row's name and
 * category from the controller's program bank. It tells its listeners when a row is pressed,
 * right-pressed or double-clicked. selectedRow and selectedSlot are always set together.
 */
#include "ui/library/Plugin_File.h"

#include "model/ParDes.h"
#include "plugin/OstrelAudioProcessor.h"

Plugin_File::Plugin_File (OstrelAudioProcessor& p) : processor (p) {}

Plugin_File::~Plugin_File() = default;

int Plugin_File::getNumRows() const { return Bank_Program::kSlots; }

void Plugin_File::showSlot (int slot)
{
    // Slots outside the bank are ignored and leave the selection unchanged.
    if (! Bank_Program::isValidSlot (slot))
        return;
    selectedRow = selectedSlot = slot;
    setFirstVisibleRow (slot);
    repaint();
}

void Plugin_File::addListener (PlugFileListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void Plugin_File::removeListener (PlugFileListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

template <typename Call>
void Plugin_File::tell (Call&& call)
{
    // Stops calling the remaining listeners if one of them deletes this list.
    listeners.callChecked (juce::Component::BailOutChecker (this), call);
}

void Plugin_File::getRowTexts (int row, juce::String& name, juce::String& category) const
{
    processor.getController().withBank (MidiCntrState::kProgramBank, [&] (Bank_Program& bank) {
        name = bank.slotName (row);
        // The category byte of a slot is at row * kRecordBytes + kCategoryOffset in the bank's
        // slot bytes, with one record per slot.
        category = ParDes::categoryText (
            bank.slotBytes()[(size_t) row * ProgramDump::kRecordBytes + ProgramDump::kCategoryOffset]);
    });
}

void Plugin_File::rowPressed (int row, const juce::MouseEvent& e)
{
    selectedRow = selectedSlot = row;
    repaint();
    const juce::Component::BailOutChecker checker (this);
    tell ([] (PlugFileListener& l) { l.plugFileChanged (kRowPressed, 0); });
    // The right-press message goes out only if the list survived the first message.
    if (e.mods.isRightButtonDown() && ! checker.shouldBailOut())
        tell ([] (PlugFileListener& l) { l.plugFileChanged (kRightPressed, 0); });
}

void Plugin_File::listDoubleClicked()
{
    tell ([] (PlugFileListener& l) { l.plugFileDoubleClicked (0, 0); });
}
