/*
 * Lays out the bank panel at fixed pixel positions and keeps the lit buttons and the empty-list
 * note in step with the grid's mode. Bank and category clicks change the StsGrid directly and then
 * call markChoice. Bank and command clicks also store a code and broadcast it synchronously, so
 * the owner reads getActionCode within its callback. The OK button is placed in resized because
 * its y follows the grid's height, and its clicks reach only listeners the owner adds.
 */
#include "ui/main/BankComp.h"

#include "midi/MidiCntrState.h"
#include "model/ParDes.h"
#include "ui/look/Skins.h"

namespace
{
const juce::Colour kBackground { 0xFF141414 };

// Layout of the panel, in pixels; it is not scaled.
constexpr int kButtonWidth = 70, kButtonHeight = 18;
constexpr int kBankButtonX = 102, kTopY = 50, kButtonStep = 36;
constexpr int kCommandY = 20, kFileX = 202, kMidiX = 280, kPresetsX = 358;
constexpr int kGridX = 202, kGridWidth = 350, kGridMargin = 60;
constexpr int kCategoryX = 582, kCategoryStepX = 78, kCategoryColumns = 4;
constexpr int kOkX = 816, kOkOffset = 38; // "OK" sits at y = list height + 38
constexpr int kRowHeight = 46;
constexpr int kScrollBarWidth = 32;
constexpr float kGridFontHeight = 14.0f;
constexpr juce::uint32 kNoteText = 0xFFD6D6D6;
constexpr int kNoteTop = 16, kNoteHeight = 40;

const juce::Rectangle<float> kLogoArea { 600.0f, 320.0f, 275.0f, 43.0f };
const juce::Rectangle<float> kBadgeArea { 698.0f, 380.0f, 73.0f, 36.0f };
constexpr float kBadgeOpacity = 0.61f;

juce::String bankButtonText (int bank)
{
    // Banks 0 to 3 read "BANK U1" to "BANK U4", and banks 4 to 7 read "BANK F1" to "BANK F4"; bank
    // 5 gives "BANK F2".
    return bank < 4 ? "BANK U" + juce::String (bank + 1) : "BANK F" + juce::String (bank - 3);
}
} // namespace

BankComp::BankComp (MidiCntrState& controllerState)
    : state (controllerState), grid (controllerState), logo (Skins::get ("logo")), badge (Skins::get ("badge"))
{
    for (int b = 0; b < kBankButtons; ++b)
    {
        auto& button = bankButtons[static_cast<size_t> (b)];
        button = std::make_unique<StsBut> (bankButtonText (b), b, StsBut::kFunctionStyle);
        button->setup (kBankButtonX, kTopY + kButtonStep * b, kButtonWidth, kButtonHeight);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    fileButton.setup (kFileX, kCommandY, kButtonWidth, kButtonHeight);
    midiButton.setup (kMidiX, kCommandY, kButtonWidth, kButtonHeight);
    presetsButton.setup (kPresetsX, kCommandY, kButtonWidth, kButtonHeight);
    // applyBounds is false because the OK button's y depends on the panel's height, so resized
    // places it.
    okButton.setup (kOkX, 0, kButtonWidth, kButtonHeight, false);
    for (auto* button : { &fileButton, &midiButton, &presetsButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    addAndMakeVisible (okButton);

    // Category 0 ("- Not Assigned -") would not fit a button. The last two buttons exist but stay
    // hidden: the instrument has 26 categories.
    for (int k = 0; k < kCategoryButtons; ++k)
    {
        auto& button = categoryButtons[static_cast<size_t> (k)];
        // Ids run from 300, four buttons to a row, so category 5 sits in column 1, row 1, at x
        // 660, y 86.
        button = std::make_unique<StsBut> (k == 0 ? juce::String ("-----") : ParDes::categoryText (k), 300 + k,
                                           StsBut::kFunctionStyle);
        button->setup (kCategoryX + kCategoryStepX * (k % kCategoryColumns),
                       kTopY + kButtonStep * (k / kCategoryColumns), kButtonWidth, kButtonHeight);
        button->addListener (this);
        if (k < kShownCategoryButtons)
            addAndMakeVisible (*button);
        else
            addChildComponent (*button);
    }

    grid.setColumnWidths (50, 140, 100, 0);
    grid.setRowHeight (kRowHeight);
    grid.setFontHeight (kGridFontHeight);
    grid.setScrollBarWidth (kScrollBarWidth);
    addAndMakeVisible (grid);

    emptyNote.setFont (juce::Font ("Arial", kGridFontHeight, juce::Font::plain));
    emptyNote.setColour (juce::Label::textColourId, juce::Colour (kNoteText));
    emptyNote.setJustificationType (juce::Justification::centredTop);
    // Lets clicks through to the list beneath.
    emptyNote.setInterceptsMouseClicks (false, false);
    addChildComponent (emptyNote);

    showCurrentBank();
}

// Detaches from every button it registered with; the OK button was never registered here.
BankComp::~BankComp()
{
    for (auto& button : bankButtons)
        button->removeListener (this);
    for (auto& button : categoryButtons)
        button->removeListener (this);
    for (auto* button : { &fileButton, &midiButton, &presetsButton })
        button->removeListener (this);
}

void BankComp::showCurrentBank()
{
    const int bank = state.getCurrentBank();
    grid.showBank (bank);
    grid.selectSlot (bank, state.getCurrentProgramNumber());
    markChoice();
}

void BankComp::refresh()
{
    grid.refresh();
    markChoice();
}

void BankComp::markChoice()
{
    // Bank buttons light only while a bank is listed, and category buttons only while a category
    // is, so at most one button across both rows is lit.
    const bool listingBank = grid.getMode() == StsGrid::kListBank;
    for (int b = 0; b < kBankButtons; ++b)
        bankButtons[static_cast<size_t> (b)]->setSelected (listingBank && grid.getBank() == b);
    for (int k = 0; k < kCategoryButtons; ++k)
        categoryButtons[static_cast<size_t> (k)]->setSelected (! listingBank && grid.getFilterCategory() == k);

    // A category no program of the user banks has (often "-----": the factory programs all have one)
    // would leave a blank list that looks broken.
    const bool empty = ! listingBank && grid.getRowCount() == 0;
    // The text is cleared when the note hides, so getEmptyNote never carries a stale message.
    emptyNote.setText (empty ? emptyNoteText (grid.getFilterCategory()) : juce::String(), juce::dontSendNotification);
    emptyNote.setVisible (empty);
}

juce::String BankComp::emptyNoteText (int category)
{
    if (category == 0)
        return "No program in the user banks is without a category.";
    return "No program in the user banks is filed under " + ParDes::categoryText (category) + ".";
}

void BankComp::announce (int code)
{
    actionCode = code;
    sendSynchronousChangeMessage();
}

void BankComp::stsButClicked (StsBut* button)
{
    for (int b = 0; b < kBankButtons; ++b)
        if (button == bankButtons[static_cast<size_t> (b)].get())
        {
            // The grid changes and the buttons are relit before the owner hears kSelectBank, so
            // the owner finds the list already on the new bank.
            grid.showBank (b);
            markChoice();
            announce (kSelectBank);
            return;
        }

    for (int k = 0; k < kCategoryButtons; ++k)
        if (button == categoryButtons[static_cast<size_t> (k)].get())
        {
            // Only the list changes: the owner has nothing to do.
            grid.setRows (StsGrid::kListCategory, k);
            markChoice();
            return;
        }

    // Only the three command buttons are left to match here; any other button falls through
    // without effect.
    if (button == &fileButton)
        announce (kFileMenu);
    else if (button == &midiButton)
        announce (kMidiMenu);
    else if (button == &presetsButton)
        announce (kPresetsMenu);
}

void BankComp::resized()
{
    // Whole rows only.
    const int gridHeight = juce::jmax (0, (getHeight() - kGridMargin) / kRowHeight * kRowHeight);
    grid.setBounds (kGridX, kTopY, kGridWidth, gridHeight);
    // The note spans the grid's width minus its scroll bar, 16 pixels below the list's top.
    emptyNote.setBounds (kGridX, kTopY + kNoteTop, kGridWidth - kScrollBarWidth, kNoteHeight);
    okButton.setBounds (kOkX, gridHeight + kOkOffset, kButtonWidth, kButtonHeight);
}

void BankComp::paint (juce::Graphics& g)
{
    g.fillAll (kBackground);
    if (logo.isValid())
        g.drawImage (logo, kLogoArea, juce::RectanglePlacement::stretchToFit);
    if (badge.isValid())
    {
        g.setOpacity (kBadgeOpacity);
        g.drawImage (badge, kBadgeArea, juce::RectanglePlacement::stretchToFit);
        // Opacity is put back to 1 so that later drawing in this context is not faded.
        g.setOpacity (1.0f);
    }
}
