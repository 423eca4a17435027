/*
 * Lays out and runs three ways of changing the controller's current program: randomise or breed
 * it, blend it towards another program, or make variants to audition and keep. Each action reads
 * the controls through settings(), lets Explore compute the new record and hands that to
 * ExploreSteps, which applies it to the controller tagged with a ProgramHistory action; the status
 * line then reports the result and the seed field moves to a fresh seed. Variant state lives in
 * variants, auditioned (-1 for none) and the beforeKeeps stack, and showVariants mirrors it onto
 * the buttons. Every position is a constant at scale 1, multiplied by scale in resized and paint.
 */
#include "ui/explore/ExplorePanel.h"

#include "library/LibraryStore.h"
#include "midi/MidiCntrState.h"
#include "model/ParDes.h"
#include "ui/look/OstrelLookAndFeel.h"

namespace
{
const juce::Colour kBackground { 0xFF141414 };
const juce::Colour kRule { 0xFF3A3A3A };
const juce::Colour kTitle { 0xFF5BC8F0 }; // the category blue of the program lists
const juce::Colour kLabel { 0xFFB0B0B0 };
const juce::Colour kValueFrom { 0xFFE0E0E0 };
const juce::Colour kValueTo { 0xFFFFB060 }; // the A/B mode orange of the LCD
const juce::Colour kStatus { 0xFFE8E8E8 };

// The panel's layout at scale 1, in pixels: three columns over a 656-pixel page, a status line at
// the foot.
struct Box
{
    int x, y, w, h;
};
constexpr int kColumnY = 18, kTitleHeight = 18;
// Left edges of the three columns; the blend column is kColumnWidth wide and the vary column
// kVaryWidth.
constexpr int kRandomiseX = 30, kBlendX = 430, kVaryX = 830, kColumnWidth = 360, kVaryWidth = 340;

constexpr Box kAmountLabel { kRandomiseX, 46, 80, 20 };
constexpr Box kAmount { kRandomiseX + 80, 44, kColumnWidth - 80, 24 };
constexpr Box kLayerButtons { kRandomiseX + 80, 80, 84, 20 }; // three, 92 apart
constexpr int kLayerStep = 92;
constexpr Box kLayerLabel { kRandomiseX, 80, 80, 20 };
constexpr Box kLocksTitle { kRandomiseX, 116, kColumnWidth, kTitleHeight };
constexpr Box kPitchLock { kRandomiseX, 140, 175, 20 };
constexpr Box kGroupLocks { kRandomiseX, 166, 175, 20 }; // two columns, 185 apart, rows 26 apart
// Lock i sits in column i / 8 and row i % 8: lock 9 lands at x 30 + 185 = 215, y 166 + 26 = 192.
constexpr int kLockColumnStep = 185, kLockRowStep = 26, kLockRows = 8;
constexpr Box kSeedLabel { kRandomiseX, 386, 80, 22 };
constexpr Box kSeedField { kRandomiseX + 80, 386, 150, 22 };
constexpr Box kNewSeed { kRandomiseX + 240, 387, 120, 20 };
constexpr Box kRandomise { kRandomiseX, 426, 175, 26 };
constexpr Box kBreed { kRandomiseX + 185, 426, 175, 26 };
constexpr Box kCategory { kRandomiseX + 185, 460, 175, 20 };

constexpr Box kBlendChoice { kBlendX, 44, kColumnWidth, 22 };
constexpr Box kBlendEnds { kBlendX, 76, kColumnWidth, 16 };
constexpr Box kBlendSlider { kBlendX, 92, kColumnWidth, 26 };
constexpr Box kDifferencesTitle { kBlendX, 130, kColumnWidth, kTitleHeight };
// footY is the panel height in scale-1 pixels less 40; the status line and the close button sit on
// it, and the difference list stops 12 above it.
constexpr int kDifferencesY = 152, kDifferenceRowHeight = 20, kStatusFromBottom = 40;

constexpr Box kVariants { kVaryX, 44, 165, 34 }; // two columns, 175 apart, rows 44 apart
constexpr int kVariantColumnStep = 175, kVariantRowStep = 44;
constexpr Box kVary { kVaryX, 230, 106, 26 };
constexpr int kVaryButtonStep = 117;
constexpr Box kVaryHelp { kVaryX, 270, kVaryWidth, 60 };

constexpr Box kStatusLine { kRandomiseX, 0, 900, 20 }; // y from the foot
constexpr Box kClose { 1090, 0, 80, 22 };              // y from the foot

// Font heights at scale 1; paint and paintListBoxItem multiply them by scale.
constexpr float kTitleFont = 15.0f, kLabelFont = 13.0f, kListFont = 13.0f;

struct LayerChoice
{
    const char* caption;
    Explore::Layer layer;
};
// Indexed in step with layerButtons: button i carries id i, and a click on it selects
// kLayers[i].layer.
constexpr LayerChoice kLayers[] = {
    { "LAYER A", Explore::Layer::a },
    { "LAYER B", Explore::Layer::b },
    { "A + B", Explore::Layer::both },
};

// The group locks' captions: the panel group titles, shortened where the button is too narrow.
constexpr const char* kGroupCaptions[] = {
    "OSCILLATORS", "CHARACTER",  "LOW PASS FILTER", "HIGH PASS FILTER", "AMPLIFIER", "FEEDBACK",    "DELAY",   "LFOS",
    "ENVELOPE 3",  "ENVELOPE 4", "MODULATION",      "DISTORTION",       "UNISON",    "ARPEGGIATOR", "AB MODE",
};
// groupLocks[i] takes caption i and the id kFirstGroup + i, so this check stops the build when the
// group range and the captions differ in count.
static_assert (std::size (kGroupCaptions) == Explore::kLastGroup - Explore::kFirstGroup + 1);

constexpr double kDefaultAmount = 25.0; // percent
// nextInt (kMaxSeed) gives 0..999998, so seeds run 1..999999 and always fit the six-digit field.
constexpr int kMaxSeed = 999999;

// Counts the positions, over a's length, where the two records differ; finish reports the count as
// bytes changed.
int countDifferences (const ProgramDump::Record& a, const ProgramDump::Record& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}
} // namespace

ExplorePanel::ExplorePanel (MidiCntrState& c, LibrarySource l) : controller (c), library (std::move (l))
{
    amountSlider.setRange (0.0, 100.0, 1.0);
    // 25 % here becomes 0.25 in settings().
    amountSlider.setValue (kDefaultAmount, juce::dontSendNotification);
    amountSlider.setTextValueSuffix (" %");
    amountSlider.setTextBoxStyle (juce::Slider::TextBoxRight, true, 56, 20);
    addAndMakeVisible (amountSlider);

    for (size_t i = 0; i < layerButtons.size(); ++i)
    {
        layerButtons[i] = std::make_unique<StsBut> (kLayers[i].caption, (int) i, StsBut::kFunctionStyle);
        layerButtons[i]->addListener (this);
        addAndMakeVisible (*layerButtons[i]);
    }
    for (size_t i = 0; i < groupLocks.size(); ++i)
    {
        // The lock's id is its Explore group number, not its index.
        groupLocks[i] =
            std::make_unique<StsBut> (kGroupCaptions[i], Explore::kFirstGroup + (int) i, StsBut::kFunctionStyle);
        groupLocks[i]->addListener (this);
        addAndMakeVisible (*groupLocks[i]);
    }
    // Pitch starts locked; the other locks start open.
    pitchLockButton.setSelected (true);
    for (auto* b : { &pitchLockButton, &newSeedButton, &randomiseButton, &breedButton, &categoryButton,
                     &blendChoiceButton, &varyButton, &keepButton, &backButton, &closeButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    for (size_t i = 0; i < variantButtons.size(); ++i)
    {
        variantButtons[i] =
            std::make_unique<StsBut> ("VARIANT " + juce::String (i + 1), (int) i, StsBut::kFunctionStyle);
        variantButtons[i]->addListener (this);
        // Disabled until vary fills variants; showVariants enables one per variant.
        variantButtons[i]->setEnabled (false);
        addAndMakeVisible (*variantButtons[i]);
    }

    // Digits only, at most six, matching the seed range.
    seedField.setInputRestrictions (6, "0123456789");
    seedField.setJustification (juce::Justification::centredLeft);
    addAndMakeVisible (seedField);
    // A seed is in the field before the first action.
    nextSeed();

    // A continuous 0..1 slider, disabled until setBlendOther has chosen a program to blend with.
    blendSlider.setRange (0.0, 1.0, 0.0);
    blendSlider.setEnabled (false);
    blendSlider.setWantsKeyboardFocus (false); // it moves the program only while held by the mouse
    blendSlider.onDragStart = [this] { blendDragStarted(); };
    blendSlider.onValueChange = [this] { blendMoved(); };
    blendSlider.onDragEnd = [this] { blendDragEnded(); };
    addAndMakeVisible (blendSlider);

    differenceBox.setModel (this);
    differenceBox.setRowHeight (kDifferenceRowHeight);
    differenceBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    differenceBox.setColour (juce::ListBox::outlineColourId, kRule);
    differenceBox.setOutlineThickness (1);
    addAndMakeVisible (differenceBox);

    status = "Every action is one undo step; Compare plays the stored program.";
    setScale (1.0f);
}

ExplorePanel::~ExplorePanel()
{
    // The list box and the buttons stop calling back into the panel before its members go.
    differenceBox.setModel (nullptr);
    for (auto& b : layerButtons)
        b->removeListener (this);
    for (auto& b : groupLocks)
        b->removeListener (this);
    for (auto& b : variantButtons)
        b->removeListener (this);
    for (auto* b : { &pitchLockButton, &newSeedButton, &randomiseButton, &breedButton, &categoryButton,
                     &blendChoiceButton, &varyButton, &keepButton, &backButton, &closeButton })
        b->removeListener (this);
}

// ---- Settings and seed -----------------------------------------------------------------------------

Explore::Settings ExplorePanel::settings() const
{
    Explore::Settings s;
    // Percent to fraction: 25 becomes 0.25.
    s.amount = amountSlider.getValue() / 100.0;
    s.layer = layer;
    s.lockPitch = pitchLockButton.isSelected();
    for (size_t i = 0; i < groupLocks.size(); ++i)
        s.lockedGroups[(size_t) Explore::kFirstGroup + i] = groupLocks[i]->isSelected();
    s.seed = getSeed();
    return s;
}

int64_t ExplorePanel::getSeed() const { return seedField.getText().getLargeIntValue(); }

void ExplorePanel::setSeed (int64_t seed) { seedField.setText (juce::String (seed), false); }

void ExplorePanel::nextSeed() { setSeed (1 + juce::Random::getSystemRandom().nextInt (kMaxSeed)); }

// ---- Actions ---------------------------------------------------------------------------------------

void ExplorePanel::finish (const juce::String& what, const Record& before, const Record& after)
{
    // The seed just used is kept before nextSeed replaces it. A status might read "Randomised with
    // seed 4711: 1 byte changed.", and with no changes it says nothing could change with these
    // locks.
    lastSeed = getSeed();
    const int changed = countDifferences (before, after);
    status = what + " with seed " + juce::String (lastSeed) + ": " +
             (changed == 0 ? juce::String ("nothing to change with these locks.")
                           : juce::String (changed) + (changed == 1 ? " byte" : " bytes") + " changed.");
    nextSeed();
    repaint();
}

void ExplorePanel::refuse (const juce::String& text)
{
    status = text;
    // The same text goes to the status line and to a notice shown through messageBox.
    MsgCont::showNotice (*this, messageBox, text);
    repaint();
}

void ExplorePanel::randomise()
{
    // The program before the change is kept so finish can count what changed.
    const auto before = controller.getCurrentProgram();
    const auto after = Explore::randomise (before, settings());
    ExploreSteps::apply (controller, after, ProgramHistory::Action::randomise);
    finish ("Randomised", before, after);
}

void ExplorePanel::breed()
{
    // The pool comes from the library, filtered by breedCategory; a breed that yields nothing is
    // refused with a message naming the category, or the whole library when breedCategory is
    // negative.
    const auto pool = Explore::ofCategory (libraryRecords(), breedCategory);
    const auto before = controller.getCurrentProgram();
    const auto after = Explore::breed (before, pool, settings());
    if (! after.has_value())
    {
        refuse (breedCategory < 0 ? juce::String ("The library has no programs to breed from.")
                                  : "The library has no programs in " + ParDes::categoryText (breedCategory) + ".");
        return;
    }
    ExploreSteps::apply (controller, *after, ProgramHistory::Action::breed);
    // The status names the pool size, for example "Bred from 12 programs".
    finish ("Bred from " + juce::String ((int) pool.size()) + " programs", before, *after);
}

void ExplorePanel::vary()
{
    // A variant still playing is ended first, so the instrument returns to the program before the
    // variants are replaced.
    if (auditioned >= 0)
        ExploreSteps::endAudition (controller);
    // Variants are made from the current program, which after keep is the kept variant.
    variants = Explore::vary (controller.getCurrentProgram(), settings());
    auditioned = -1;
    lastSeed = getSeed();
    status = variants.empty() ? juce::String ("Nothing to vary: every group is locked.")
                              : "Eight variants with seed " + juce::String (lastSeed) + ": click one to hear it.";
    nextSeed();
    showVariants();
}

void ExplorePanel::audition (int index)
{
    // An index past the current variants does nothing.
    if (! juce::isPositiveAndBelow (index, (int) variants.size()))
        return;
    auditioned = index;
    ExploreSteps::audition (controller, variants[(size_t) index]);
    status = "Playing variant " + juce::String (index + 1) + ": KEEP makes it the program.";
    showVariants();
}

void ExplorePanel::keep()
{
    // Without a variant playing there is nothing to keep.
    if (auditioned < 0)
        return;
    const auto before = controller.getCurrentProgram();
    const auto kept = variants[(size_t) auditioned];
    // The instrument already plays the variant; the step sends it once more, whole, as every step does.
    if (ExploreSteps::apply (controller, kept, ProgramHistory::Action::keepVariant))
        beforeKeeps.push_back (before);
    status = "Kept variant " + juce::String (auditioned + 1) + ": VARY makes eight more from it.";
    // Clearing the variants disables their buttons until the next VARY.
    variants.clear();
    auditioned = -1;
    showVariants();
}

void ExplorePanel::back()
{
    if (auditioned >= 0)
        ExploreSteps::endAudition (controller);
    auditioned = -1;
    // With an empty stack only the audition ends; the status and buttons stay as they were.
    if (beforeKeeps.empty())
        return;
    ExploreSteps::apply (controller, beforeKeeps.back(), ProgramHistory::Action::backVariant);
    // Each BACK undoes one keep, newest first.
    beforeKeeps.pop_back();
    variants.clear();
    status = "Back to the program before the last Keep.";
    showVariants();
}

void ExplorePanel::close()
{
    // A variant heard but not kept: the instrument plays the program again.
    if (auditioned >= 0)
        ExploreSteps::endAudition (controller);
    auditioned = -1;
    // onClose may delete the panel, so nothing after it touches members.
    if (onClose)
        onClose();
}

void ExplorePanel::showVariants()
{
    for (size_t i = 0; i < variantButtons.size(); ++i)
    {
        // Buttons past the number of variants are disabled; only the one being heard is selected.
        variantButtons[i]->setEnabled (i < variants.size());
        variantButtons[i]->setSelected ((int) i == auditioned);
    }
    // KEEP needs a variant playing, BACK a stacked program.
    keepButton.setEnabled (auditioned >= 0);
    backButton.setEnabled (! beforeKeeps.empty());
    repaint();
}

// ---- Blend -----------------------------------------------------------------------------------------

std::vector<ExplorePanel::Record> ExplorePanel::libraryRecords() const
{
    // A supplied library source wins; otherwise the library file is loaded again on every call,
    // which breed and blendMenu both do.
    if (library)
        return library();
    LibraryStore store;
    store.loadFromFile (controller.getFolder().libraryFile());
    std::vector<Record> records;
    for (int i = 0; i < store.getNumRecords(); ++i)
        records.push_back (store.getRecord (i));
    return records;
}

juce::PopupMenu ExplorePanel::blendMenu()
{
    juce::PopupMenu m;
    // Slot items carry kBankMenuBase + bank * kBankMenuStride + slot, which blendMenuChosen splits
    // back by division and remainder.
    for (int bank = 0; bank < ProgramDump::kBanks; ++bank)
    {
        juce::PopupMenu programs;
        for (int slot = 0; slot < ProgramDump::kProgramsPerBank; ++slot)
            programs.addItem (kBankMenuBase + bank * kBankMenuStride + slot,
                              Bank_Program::locationText (bank, slot) + "  " +
                                  controller.getSlotName (bank, slot).trim());
        m.addSubMenu (controller.getBankName (bank), programs);
    }
    // menuRecords is rebuilt with the menu, so library item kLibraryMenuBase + k maps to
    // menuRecords[k].
    menuRecords.clear();
    juce::PopupMenu records;
    for (const auto& record : libraryRecords())
    {
        const auto name = ProgramDump::readName (record.data(), ProgramDump::NameVariant::slot);
        records.addItem (kLibraryMenuBase + (int) menuRecords.size(), name);
        menuRecords.push_back ({ record, name });
    }
    // The library submenu is disabled when the library has no records.
    m.addSubMenu ("Library", records, ! menuRecords.empty());
    return m;
}

void ExplorePanel::blendMenuChosen (int id)
{
    // Library ids are tested first; the bank branch only takes ids below kLibraryMenuBase, and any
    // other id, such as a dismissed menu's, is ignored.
    if (id >= kLibraryMenuBase && id - kLibraryMenuBase < (int) menuRecords.size())
    {
        const auto& [record, name] = menuRecords[(size_t) (id - kLibraryMenuBase)];
        chooseBlendRecord (record, name);
    }
    else if (id >= kBankMenuBase && id < kLibraryMenuBase)
        chooseBlendSlot ((id - kBankMenuBase) / kBankMenuStride, (id - kBankMenuBase) % kBankMenuStride);
}

void ExplorePanel::chooseBlendSlot (int bank, int slot)
{
    // Out-of-range bank or slot numbers are ignored.
    if (! juce::isPositiveAndBelow (bank, ProgramDump::kBanks) ||
        ! juce::isPositiveAndBelow (slot, ProgramDump::kProgramsPerBank))
        return;
    setBlendOther (controller.getSlot (bank, slot),
                   Bank_Program::locationText (bank, slot) + "  " + controller.getSlotName (bank, slot).trim());
}

void ExplorePanel::chooseBlendRecord (const Record& record, const juce::String& name)
{
    setBlendOther (record, "Library  " + name.trim());
}

void ExplorePanel::setBlendOther (const Record& record, const juce::String& name)
{
    blendOther = record;
    blendOtherName = name;
    // Both the blend start and the last blend result become the current program, so the first drag
    // does not re-base.
    blendFrom = lastBlend = controller.getCurrentProgram();
    // Reset without notification, so no blend step runs.
    blendSlider.setValue (0.0, juce::dontSendNotification);
    blendSlider.setEnabled (true);
    blendChoiceButton.setText ("WITH " + name.toUpperCase());
    refreshDifferences();
    // The status gives the number of differing parameters computed from blendFrom.
    status = juce::String ((int) differenceList.size()) + " parameters differ; drag the slider to blend.";
    repaint();
}

void ExplorePanel::refreshDifferences()
{
    // Without a chosen program the list is empty.
    differenceList = blendOther ? Explore::differences (blendFrom, *blendOther) : std::vector<Explore::Difference> {};
    differenceBox.updateContent();
    differenceBox.repaint();
}

void ExplorePanel::blendDragStarted()
{
    if (! blendOther)
        return;
    // Edited since the last blend: the program as it is now is the new starting point.
    const auto current = controller.getCurrentProgram();
    // A differing program means it was edited since the last blend, so that edited program becomes
    // blendFrom and the differences are recomputed.
    if (current != lastBlend)
    {
        blendFrom = current;
        refreshDifferences();
    }
    // A fresh BlendDrag for each drag, from blendFrom towards the chosen program.
    drag = std::make_unique<ExploreSteps::BlendDrag> (controller, blendFrom, *blendOther);
}

void ExplorePanel::blendMoved()
{
    // Only moves while a drag is live; keyboard focus is off, so the mouse is the only way to move
    // it.
    if (drag != nullptr)
        drag->moveTo (blendSlider.getValue());
}

void ExplorePanel::blendDragEnded()
{
    if (drag == nullptr)
        return;
    const auto t = blendSlider.getValue();
    // The drag is released at its final value and discarded.
    drag->release (t);
    drag.reset();
    // Recorded so the next drag can tell whether the program was edited in between.
    lastBlend = controller.getCurrentProgram();
    // A value of 0.374 reads "Blend at 37 % towards ...".
    status = "Blend at " + juce::String (juce::roundToInt (t * 100)) + " % towards " + blendOtherName + ".";
    repaint();
}

// ---- Events ----------------------------------------------------------------------------------------

void ExplorePanel::categoryMenuChosen (int id)
{
    // 0 or less means the menu closed with nothing chosen.
    if (id <= 0)
        return;
    // The all-categories item maps to -1, any other item to its offset from kFirstCategoryItem.
    breedCategory = id == kAllCategoriesItem ? -1 : id - kFirstCategoryItem;
    categoryButton.setText (breedCategory < 0 ? juce::String ("FROM ALL CATEGORIES")
                                              : "FROM " + ParDes::categoryText (breedCategory).toUpperCase());
}

void ExplorePanel::stsButClicked (StsBut* button)
{
    // Both menus answer asynchronously, so their callbacks check that the panel still exists
    // before using it.
    const juce::Component::SafePointer<ExplorePanel> safe (this);
    if (button == &randomiseButton)
        randomise();
    else if (button == &breedButton)
        breed();
    else if (button == &varyButton)
        vary();
    else if (button == &keepButton)
        keep();
    else if (button == &backButton)
        back();
    else if (button == &closeButton)
        close(); // may delete the panel
    else if (button == &newSeedButton)
        nextSeed();
    else if (button == &pitchLockButton)
        pitchLockButton.setSelected (! pitchLockButton.isSelected());
    else if (button == &categoryButton)
    {
        lastMenu = {};
        // The current choice is ticked: all categories when breedCategory is negative.
        lastMenu.addItem (kAllCategoriesItem, "All Categories", true, breedCategory < 0);
        for (int c = 0; c < ParDes::kNumCategories; ++c)
            lastMenu.addItem (kFirstCategoryItem + c, ParDes::categoryText (c), true, breedCategory == c);
        lastMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&categoryButton), [safe] (int id) {
            if (safe != nullptr)
                safe->categoryMenuChosen (id);
        });
    }
    else if (button == &blendChoiceButton)
    {
        lastMenu = blendMenu();
        lastMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&blendChoiceButton), [safe] (int id) {
            if (safe != nullptr)
                safe->blendMenuChosen (id);
        });
    }
    else
    {
        for (size_t i = 0; i < layerButtons.size(); ++i)
            if (button == layerButtons[i].get())
            {
                // The layer buttons act as a radio group: the clicked one is selected and the
                // others cleared.
                layer = kLayers[i].layer;
                for (size_t j = 0; j < layerButtons.size(); ++j)
                    layerButtons[j]->setSelected (i == j);
            }
        for (auto& lock : groupLocks)
            if (button == lock.get())
                lock->setSelected (! lock->isSelected());
        for (size_t i = 0; i < variantButtons.size(); ++i)
            if (button == variantButtons[i].get())
                audition ((int) i);
    }
}

int ExplorePanel::getNumRows() { return (int) differenceList.size(); }

void ExplorePanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // Rows outside the list are left blank.
    if (! juce::isPositiveAndBelow (row, (int) differenceList.size()))
        return;
    const auto& d = differenceList[(size_t) row];
    const auto s = scale;
    g.setFont (kListFont * s);
    // The name takes 46 % of the width and the two values split the rest: at width 360 that is 166
    // for the name and 97 for each value.
    const int nameWidth = juce::roundToInt (width * 0.46f), valueWidth = (width - nameWidth) / 2;
    g.setColour (kLabel);
    g.drawText (d.name, juce::roundToInt (6 * s), 0, nameWidth, height, juce::Justification::centredLeft, true);
    g.setColour (kValueFrom);
    g.drawText (d.fromText, nameWidth, 0, valueWidth - 4, height, juce::Justification::centredLeft, true);
    g.setColour (kValueTo);
    // The to-value has a fixed prefix and its own colour, drawn in the last column.
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92 ")) + d.toText, nameWidth + valueWidth, 0,
                valueWidth - 4, height, juce::Justification::centredLeft, true);
}

// ---- Look ------------------------------------------------------------------------------------------

void ExplorePanel::setScale (float newScale)
{
    scale = newScale;
    // Relays out at once, so every bound and font follows the new scale.
    resized();
    repaint();
}

void ExplorePanel::resized()
{
    const auto s = scale;
    auto place = [s] (juce::Component& c, Box b, int dx = 0, int dy = 0) {
        // Each box is multiplied by the scale and rounded: at 1.5, kAmount's 110, 44, 280, 24
        // becomes 165, 66, 420, 36.
        c.setBounds (juce::roundToInt ((b.x + dx) * s), juce::roundToInt ((b.y + dy) * s), juce::roundToInt (b.w * s),
                     juce::roundToInt (b.h * s));
    };
    auto placeButton = [&] (StsBut& b, Box box, int dx = 0, int dy = 0) {
        place (b, box, dx, dy);
        // Dialog-style buttons get 13-pixel text and all others 12, both scaled, and setup then
        // takes the final bounds.
        b.setFontHeight ((b.getStyle() == StsBut::kDialogStyle ? 13.0f : 12.0f) * s);
        b.setup (b.getX(), b.getY(), b.getWidth(), b.getHeight());
    };

    place (amountSlider, kAmount);
    amountSlider.setTextBoxStyle (juce::Slider::TextBoxRight, true, juce::roundToInt (56 * s),
                                  juce::roundToInt (20 * s));
    for (size_t i = 0; i < layerButtons.size(); ++i)
    {
        placeButton (*layerButtons[i], kLayerButtons, (int) i * kLayerStep);
        // The selection is restored from layer on each layout.
        layerButtons[i]->setSelected (kLayers[i].layer == layer);
    }
    placeButton (pitchLockButton, kPitchLock);
    for (size_t i = 0; i < groupLocks.size(); ++i)
        placeButton (*groupLocks[i], kGroupLocks, (int) (i / kLockRows) * kLockColumnStep,
                     (int) (i % kLockRows) * kLockRowStep);
    place (seedField, kSeedField);
    seedField.setFont (juce::Font (kLabelFont * s));
    placeButton (newSeedButton, kNewSeed);
    placeButton (randomiseButton, kRandomise);
    placeButton (breedButton, kBreed);
    placeButton (categoryButton, kCategory);

    placeButton (blendChoiceButton, kBlendChoice);
    place (blendSlider, kBlendSlider);
    // At height 600 and scale 1 this gives 560, so the difference box gets 560 - 12 - 152 = 396
    // pixels, never less than 0.
    const int footY = juce::roundToInt (getHeight() / s) - kStatusFromBottom;
    place (differenceBox, { kBlendX, kDifferencesY, kColumnWidth, juce::jmax (0, footY - 12 - kDifferencesY) });
    differenceBox.setRowHeight (juce::roundToInt (kDifferenceRowHeight * s));

    for (size_t i = 0; i < variantButtons.size(); ++i)
        placeButton (*variantButtons[i], kVariants, (int) (i % 2) * kVariantColumnStep,
                     (int) (i / 2) * kVariantRowStep);
    placeButton (varyButton, kVary);
    placeButton (keepButton, kVary, kVaryButtonStep);
    placeButton (backButton, kVary, 2 * kVaryButtonStep);
    placeButton (closeButton, kClose, 0, footY);
    // Button states are refreshed after the layout.
    showVariants();

    // A notice open on the panel covers all of it.
    if (messageBox != nullptr)
        messageBox->setBounds (getLocalBounds());
}

void ExplorePanel::paint (juce::Graphics& g)
{
    const auto s = scale;
    auto area = [s] (Box b, int dy = 0) {
        return juce::Rectangle<int> (juce::roundToInt (b.x * s), juce::roundToInt ((b.y + dy) * s),
                                     juce::roundToInt (b.w * s), juce::roundToInt (b.h * s));
    };
    g.fillAll (kBackground);

    // Column titles with a rule under each, and a rule between the columns.
    g.setFont (juce::Font (kTitleFont * s, juce::Font::bold));
    const std::pair<const char*, Box> titles[] = {
        { "RANDOMISE", { kRandomiseX, kColumnY, kColumnWidth, kTitleHeight } },
        { "BLEND", { kBlendX, kColumnY, kColumnWidth, kTitleHeight } },
        { "VARY", { kVaryX, kColumnY, kVaryWidth, kTitleHeight } },
    };
    for (const auto& [text, box] : titles)
    {
        g.setColour (kTitle);
        g.drawText (text, area (box), juce::Justification::centredLeft);
        g.setColour (kRule);
        g.fillRect (area ({ box.x, box.y + box.h + 2, box.w, 1 }));
    }
    // Worked out exactly as in resized, so the rules and the status line meet the placed controls.
    const int footY = juce::roundToInt (getHeight() / s) - kStatusFromBottom;
    g.setColour (kRule);
    // Vertical rules sit 20 pixels left of the blend and vary columns, from the titles down to 12
    // above the foot.
    for (int x : { kBlendX - 20, kVaryX - 20 })
        g.fillRect (area ({ x, kColumnY, 1, footY - 12 - kColumnY }));
    g.fillRect (area ({ kRandomiseX, footY - 8, 1140, 1 }));

    g.setFont (juce::Font (kLabelFont * s));
    g.setColour (kLabel);
    g.drawText ("AMOUNT", area (kAmountLabel), juce::Justification::centredLeft);
    g.drawText ("LAYER", area (kLayerLabel), juce::Justification::centredLeft);
    g.drawText ("SEED", area (kSeedLabel), juce::Justification::centredLeft);
    g.setColour (kTitle);
    g.drawText ("LOCKS", area (kLocksTitle), juce::Justification::centredLeft);
    g.setColour (kLabel);
    g.drawText ("breed from", area ({ kRandomiseX, kCategory.y, 175, kCategory.h }), juce::Justification::centredRight);

    g.drawText ("THIS PROGRAM", area ({ kBlendX, kBlendEnds.y, kColumnWidth / 2, kBlendEnds.h }),
                juce::Justification::centredLeft);
    // "THE OTHER" marks the slider's right end only once a program to blend with is chosen.
    g.drawText (blendOther ? "THE OTHER" : "",
                area ({ kBlendX + kColumnWidth / 2, kBlendEnds.y, kColumnWidth / 2, kBlendEnds.h }),
                juce::Justification::centredRight);
    g.setColour (kTitle);
    // The title shows the difference count once a program to blend with is chosen.
    g.drawText (blendOther ? "WHAT DIFFERS (" + juce::String ((int) differenceList.size()) + ")" : "WHAT DIFFERS",
                area (kDifferencesTitle), juce::Justification::centredLeft);

    g.setColour (kLabel);
    g.drawFittedText ("VARY makes eight variants at the amount and locks. Click one to hear it, KEEP makes it "
                      "the program, BACK returns to the program before the last Keep.",
                      area (kVaryHelp), juce::Justification::topLeft, 4);

    g.setColour (kStatus);
    g.drawText (status, area (kStatusLine, footY), juce::Justification::centredLeft, true);
}
