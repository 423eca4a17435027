#pragma once

#include "midi/ExploreSteps.h"
#include "model/Explore.h"
#include "ui/look/MsgCont.h"
#include "ui/look/StsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class MidiCntrState;

// The Explore panel: ways to find a new sound from the current program. It lies over the editor page
// (the keyboard panel below stays playable) and has three columns:
//   RANDOMISE  the amount, the layer, the pitch lock and one lock per panel group, the seed, and
//              "RANDOMISE" and "BREED" (each unlocked group from a random library program, of one
//              category or of all);
//   BLEND      a second program (a bank slot or a library record, from a menu), the slider from the
//              current program to it, and the list of parameters in which the two differ;
//   VARY       eight variants of the program at the amount and locks; a click plays one, "KEEP"
//              makes it the program, "BACK" returns to the program before the last Keep.
// Every action is one undo step of the current program. Message thread only.
class ExplorePanel : public juce::Component, private stsbutChangeListener, private juce::ListBoxModel
{
public:
    using Record = ProgramDump::Record;

    // Where the library's programs come from; by default the library file in the settings folder.
    using LibrarySource = std::function<std::vector<Record>()>;
    ExplorePanel (MidiCntrState& controller, LibrarySource library = {});
    ~ExplorePanel() override;

    // Layout numbers are multiplied by this (the editor page's scale).
    void setScale (float scale);

    // Called when "CLOSE" is pressed; the owner removes the panel.
    std::function<void()> onClose;

    // ---- What the buttons do (tests call these too) --------------------------------------------
    void randomise();
    void breed();
    void vary();
    void audition (int variant);
    void keep();
    void back();
    void close();

    // The second program of the blend: bank 0..7 and slot, or a library record.
    void chooseBlendSlot (int bank, int slot);
    void chooseBlendRecord (const Record& record, const juce::String& name);
    // Menus open asynchronously; their results land here.
    // The blend menu: kBankMenuBase + bank * kBankMenuStride + slot for a bank's program,
    // kLibraryMenuBase + n for the library's n-th record.
    static constexpr int kBankMenuBase = 10000, kBankMenuStride = 100, kLibraryMenuBase = 20000;
    void blendMenuChosen (int id);
    // The breed category menu: "All Categories", then kFirstCategoryItem + category.
    static constexpr int kAllCategoriesItem = 1, kFirstCategoryItem = 2;
    void categoryMenuChosen (int id);

    Explore::Settings settings() const;
    int64_t getSeed() const;
    void setSeed (int64_t seed);
    int64_t getLastSeed() const noexcept { return lastSeed; }
    const juce::String& getStatus() const noexcept { return status; }
    const std::vector<Explore::Difference>& getDifferences() const noexcept { return differenceList; }
    int getNumVariants() const noexcept { return (int) variants.size(); }
    int getAuditioned() const noexcept { return auditioned; }

    StsBut& getRandomiseButton() noexcept { return randomiseButton; }
    StsBut& getBreedButton() noexcept { return breedButton; }
    StsBut& getCategoryButton() noexcept { return categoryButton; }
    StsBut& getBlendChoiceButton() noexcept { return blendChoiceButton; }
    StsBut& getVaryButton() noexcept { return varyButton; }
    StsBut& getKeepButton() noexcept { return keepButton; }
    StsBut& getBackButton() noexcept { return backButton; }
    StsBut& getCloseButton() noexcept { return closeButton; }
    StsBut& getNewSeedButton() noexcept { return newSeedButton; }
    StsBut& getPitchLockButton() noexcept { return pitchLockButton; }
    StsBut& getLayerButton (int index) noexcept { return *layerButtons[(size_t) index]; }
    StsBut& getGroupLock (int group) noexcept { return *groupLocks[(size_t) (group - Explore::kFirstGroup)]; }
    StsBut& getVariantButton (int index) noexcept { return *variantButtons[(size_t) index]; }
    juce::Slider& getAmountSlider() noexcept { return amountSlider; }
    juce::Slider& getBlendSlider() noexcept { return blendSlider; }
    juce::TextEditor& getSeedField() noexcept { return seedField; }
    juce::ListBox& getDifferenceList() noexcept { return differenceBox; }
    MsgCont* getMessageBox() noexcept { return messageBox.get(); }
    const juce::PopupMenu& getLastMenu() const noexcept { return lastMenu; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void stsButClicked (StsBut* button) override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

    // One action's end: the step went to the instrument, the seed moves on, the line says so.
    void finish (const juce::String& what, const Record& before, const Record& after);
    void nextSeed();
    void refuse (const juce::String& text);
    void showVariants();
    void setBlendOther (const Record& record, const juce::String& name);
    void refreshDifferences();
    void blendDragStarted();
    void blendMoved();
    void blendDragEnded();
    juce::PopupMenu blendMenu();
    std::vector<Record> libraryRecords() const;

    MidiCntrState& controller;
    LibrarySource library;
    float scale = 1.0f;

    // RANDOMISE
    juce::Slider amountSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    std::array<std::unique_ptr<StsBut>, 3> layerButtons;
    StsBut pitchLockButton { "PITCH LOCK", 0, StsBut::kFunctionStyle };
    std::array<std::unique_ptr<StsBut>, Explore::kLastGroup - Explore::kFirstGroup + 1> groupLocks;
    juce::TextEditor seedField;
    StsBut newSeedButton { "NEW SEED", 0, StsBut::kFunctionStyle };
    StsBut randomiseButton { "RANDOMISE", 0, StsBut::kDialogStyle };
    StsBut breedButton { "BREED", 0, StsBut::kDialogStyle };
    StsBut categoryButton { "FROM ALL CATEGORIES", 0, StsBut::kFunctionStyle };
    Explore::Layer layer = Explore::Layer::both;
    int breedCategory = -1;

    // BLEND
    StsBut blendChoiceButton { "CHOOSE A PROGRAM", 0, StsBut::kFunctionStyle };
    juce::Slider blendSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::ListBox differenceBox;
    std::optional<Record> blendOther;
    juce::String blendOtherName;
    Record blendFrom {}, lastBlend {};
    std::unique_ptr<ExploreSteps::BlendDrag> drag;
    std::vector<Explore::Difference> differenceList;

    // VARY
    std::array<std::unique_ptr<StsBut>, Explore::kVariants> variantButtons;
    StsBut varyButton { "VARY", 0, StsBut::kDialogStyle };
    StsBut keepButton { "KEEP", 0, StsBut::kDialogStyle };
    StsBut backButton { "BACK", 0, StsBut::kDialogStyle };
    std::vector<Record> variants;
    int auditioned = -1;
    std::vector<Record> beforeKeeps;

    StsBut closeButton { "CLOSE", 0, StsBut::kDialogStyle };
    juce::String status;
    int64_t lastSeed = 0;
    std::unique_ptr<MsgCont> messageBox;
    juce::PopupMenu lastMenu;
    std::vector<std::pair<Record, juce::String>> menuRecords; // the library records the last menu offered

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExplorePanel)
};
