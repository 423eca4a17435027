// The Explore panel driven by synthesised mouse input on its buttons and sliders, end to end through
// the instrument stand-in.
#include "midi/Transfers.h"
#include "model/FactoryData.h"
#include "model/ParDes.h"
#include "tests/gui/GuiRig.h"
#include "ui/explore/ExplorePanel.h"

namespace
{
using Record = ProgramDump::Record;

struct ExploreRig : GuiRig
{
    explicit ExploreRig (ExplorePanel::LibrarySource library = {})
    {
        // The instrument plays what the editor shows, as after any load.
        Transfers::sendCurrentProgram (controller());
        settle();
        panelHolder = std::make_unique<ExplorePanel> (controller(), std::move (library));
        panelHolder->setSize (1200, 656);
        standIn.clearReceivedMessages();
    }

    ExplorePanel& panel() { return *panelHolder; }
    // A click in the middle of a button's face, as the mouse gives it.
    static void click (StsBut& button)
    {
        // The click goes to the inner button face, the component that takes the mouse, not to the
        // StsBut wrapper around it.
        auto& face = button.getButton();
        Mouse (face).click ((float) face.getWidth() / 2, (float) face.getHeight() / 2);
    }
    // Settles, pumps the message loop, then settles again, so work queued by callbacks during the
    // pump is also finished before a test checks state.
    void settleAll()
    {
        settle();
        pump (30);
        settle();
    }
    juce::String undoText()
    {
        // With an empty history the optional falls back to a default Action, so the test still
        // gets a description string to compare.
        return controller().describe (controller().nextUndo().value_or (ProgramHistory::Action {}));
    }
    size_t undoCount()
    {
        // Reads the undo depth through withHistory; tests compare it before and after an action to
        // count the steps added.
        return controller().withHistory ([] (const ProgramHistory& h) { return h.undoCount(); });
    }

    std::unique_ptr<ExplorePanel> panelHolder;
};

} // namespace

TEST (ExplorePanel, RandomiseWithClickedLocksAndATypedSeedIsOneStepTheInstrumentPlays)
{
    ExploreRig rig;
    auto& panel = rig.panel();
    // The lock keeps group 11 unchanged, and selecting only layer button 0 leaves the other layer
    // out, as the position loop below checks.
    ExploreRig::click (panel.getGroupLock (11));  // "MODULATION"
    ExploreRig::click (panel.getLayerButton (0)); // "LAYER A"
    EXPECT_TRUE (panel.getGroupLock (11).isSelected());
    EXPECT_TRUE (panel.getLayerButton (0).isSelected());
    EXPECT_FALSE (panel.getLayerButton (2).isSelected());

    // The amount slider dragged to its right end: everything may move.
    auto& amount = panel.getAmountSlider();
    Mouse slide (amount);
    slide.press (5.0f, (float) amount.getHeight() / 2);
    // Dragging 50 pixels past the right end must clamp the slider at its maximum, 100.
    slide.drag ((float) amount.getWidth() + 50, (float) amount.getHeight() / 2);
    slide.release ((float) amount.getWidth() + 50, (float) amount.getHeight() / 2);
    EXPECT_EQ (amount.getValue(), 100.0);

    panel.getSeedField().setText ("4242");
    const auto before = rig.controller().getCurrentProgram();
    const auto steps = rig.undoCount();
    // The expected program is computed before the click from the same settings, typed seed
    // included, so the click must reproduce it exactly.
    const auto expected = Explore::randomise (before, panel.settings());
    ExploreRig::click (panel.getRandomiseButton());
    rig.settleAll();

    const auto after = rig.controller().getCurrentProgram();
    EXPECT_EQ (after, expected);
    EXPECT_NE (after, before);
    EXPECT_EQ (rig.undoCount(), steps + 1);
    EXPECT_EQ (rig.undoText(), "Randomise");
    EXPECT_EQ (rig.standIn.getEditBuffer(), after);
    EXPECT_TRUE (rig.controller().isCurrentProgramEdited());
    for (int p = 0; p < ParameterTable::kProgramPositions; ++p)
    {
        // Layer B, the modulation matrix, pitch and tuning and the name are as they were.
        if (p >= ParameterTable::kLayerSize || ParameterTable::get().panelGroup (p) == 11 || p < 8 ||
            Explore::isKept (p))
        {
            // ASSERT stops at the first changed position, so one fault does not flood the output.
            ASSERT_EQ (after[(size_t) p], before[(size_t) p]) << p;
        }
    }
    // The seed that made it is shown, and a new one waits for the next press.
    EXPECT_EQ (panel.getLastSeed(), 4242);
    // The seed field is refilled after each press, while getLastSeed keeps the one used.
    EXPECT_NE (panel.getSeed(), 4242);
    EXPECT_TRUE (panel.getStatus().contains ("4242"));
}

TEST (ExplorePanel, TheBlendSliderDraggedToTheEndIsTheOtherProgramInOneStep)
{
    ExploreRig rig;
    auto& panel = rig.panel();
    const auto start = rig.controller().getCurrentProgram();

    // The second program from the menu of banks and library records.
    ExploreRig::click (panel.getBlendChoiceButton());
    // Menu ids in [kBankMenuBase, kLibraryMenuBase) are bank slots; counting them must give one
    // per program of every bank.
    int slots = 0;
    for (const auto& [id, text] : menuItems (panel.getLastMenu()))
        slots += id >= ExplorePanel::kBankMenuBase && id < ExplorePanel::kLibraryMenuBase ? 1 : 0;
    EXPECT_EQ (slots, ProgramDump::kBanks * ProgramDump::kProgramsPerBank);
    // The menu opened by the click is dismissed; the choice is then made by calling
    // blendMenuChosen directly.
    juce::PopupMenu::dismissAllActiveMenus();
    GuiRig::pump (30);
    // The id is base + 5 * stride + 10, i.e. bank index 5 and program index 10, the same slot read
    // back by getSlot (5, 10).
    panel.blendMenuChosen (ExplorePanel::kBankMenuBase + 5 * ExplorePanel::kBankMenuStride + 10); // F2 P 11
    const auto other = rig.controller().getSlot (5, 10);
    EXPECT_EQ (panel.getDifferences().size(), Explore::differences (start, other).size());
    EXPECT_EQ (panel.getDifferenceList().getModel()->getNumRows(), (int) panel.getDifferences().size());
    EXPECT_TRUE (panel.getBlendChoiceButton().getText().contains ("F2 P 11"));

    auto& slider = panel.getBlendSlider();
    const auto steps = rig.undoCount();
    Mouse drag (slider);
    const float y = (float) slider.getHeight() / 2;
    drag.press (2.0f, y);
    // Moves in 20-pixel steps from x 10 to 40 past the right end, so the slider passes through
    // many values and ends clamped at full blend.
    for (int x = 10; x <= slider.getWidth() + 40; x += 20)
        drag.drag ((float) x, y);
    rig.settleAll();
    EXPECT_EQ (rig.undoCount(), steps); // nothing kept while it moves
    drag.release ((float) slider.getWidth() + 40, y);
    rig.settleAll();

    // A blend at 1.0 is the expected result after release.
    const auto final = Explore::blend (start, other, 1.0);
    EXPECT_EQ (rig.controller().getCurrentProgram(), final);
    EXPECT_EQ (rig.standIn.getEditBuffer(), final);
    EXPECT_EQ (rig.undoCount(), steps + 1);
    EXPECT_EQ (rig.undoText(), "Blend");

    rig.processor->undoProgramEdit();
    rig.settleAll();
    EXPECT_EQ (rig.standIn.getEditBuffer(), start);
}

TEST (ExplorePanel, VaryPlaysAVariantKeepMakesItTheProgramAndBackReturns)
{
    ExploreRig rig;
    auto& panel = rig.panel();
    const auto start = rig.controller().getCurrentProgram();
    // Variant buttons stay disabled until Vary has made variants.
    EXPECT_FALSE (panel.getVariantButton (0).isEnabled());

    ExploreRig::click (panel.getVaryButton());
    ASSERT_EQ (panel.getNumVariants(), Explore::kVariants);
    for (int i = 0; i < Explore::kVariants; ++i)
        EXPECT_TRUE (panel.getVariantButton (i).isEnabled()) << i;

    // Two variants heard: the instrument plays each, the program stays.
    std::set<Record> heard;
    // Auditioning two different variants; the set below proves they differ from each other and
    // from the start program.
    for (int i : { 2, 5 })
    {
        ExploreRig::click (panel.getVariantButton (i));
        rig.settleAll();
        EXPECT_EQ (panel.getAuditioned(), i);
        EXPECT_TRUE (panel.getVariantButton (i).isSelected());
        heard.insert (rig.standIn.getEditBuffer());
        EXPECT_EQ (rig.controller().getCurrentProgram(), start);
    }
    EXPECT_EQ (heard.size(), 2u);
    EXPECT_EQ (heard.count (start), 0u);
    // The last variant auditioned, number 5, is the one Keep must make the program.
    const auto variant = rig.standIn.getEditBuffer();

    ExploreRig::click (panel.getKeepButton());
    rig.settleAll();
    EXPECT_EQ (rig.controller().getCurrentProgram(), variant);
    EXPECT_EQ (rig.undoText(), "Keep Variant");
    // Keeping clears the variants, so a new Vary is needed before auditioning again.
    EXPECT_EQ (panel.getNumVariants(), 0);

    ExploreRig::click (panel.getBackButton());
    rig.settleAll();
    EXPECT_EQ (rig.controller().getCurrentProgram(), start);
    EXPECT_EQ (rig.standIn.getEditBuffer(), start);
    // Back is recorded as its own undo step rather than undoing the Keep.
    EXPECT_EQ (rig.undoText(), "Back Before Keep");

    // A variant heard and the panel closed: the instrument plays the program again.
    ExploreRig::click (panel.getVaryButton());
    ExploreRig::click (panel.getVariantButton (0));
    rig.settleAll();
    bool closed = false;
    // The close callback is set before the click so the test can see the panel asked to close.
    panel.onClose = [&] { closed = true; };
    ExploreRig::click (panel.getCloseButton());
    rig.settleAll();
    EXPECT_TRUE (closed);
    EXPECT_EQ (rig.standIn.getEditBuffer(), start);
}

TEST (ExplorePanel, BreedComesFromTheLibraryAndAnEmptyOneIsRefusedWithAMessage)
{
    ExploreRig rig;
    // The default source: no library file in the settings folder yet.
    const auto start = rig.controller().getCurrentProgram();
    ExploreRig::click (rig.panel().getBreedButton());
    GuiRig::pump (30);
    ASSERT_NE (rig.panel().getMessageBox(), nullptr);
    EXPECT_TRUE (rig.panel().getMessageBox()->isVisible());
    EXPECT_EQ (rig.controller().getCurrentProgram(), start);

    std::vector<Record> library;
    // Twelve records copied from factory bank 1; the first six get category 4, the other six
    // category 9.
    for (int p = 0; p < 12; ++p)
    {
        Record r;
        std::memcpy (r.data(), FactoryData::bank (1) + p * ProgramDump::kRecordBytes, r.size());
        r[ProgramDump::kCategoryOffset] = (uint8_t) (p < 6 ? 4 : 9);
        library.push_back (r);
    }
    ExplorePanel panel (rig.controller(), [&] { return library; });
    panel.setSize (1200, 656);
    // Choosing category 9 means breeding draws only from the six records tagged 9.
    panel.categoryMenuChosen (ExplorePanel::kFirstCategoryItem + 9);
    EXPECT_TRUE (panel.getCategoryButton().getText().containsIgnoreCase (ParDes::categoryText (9)));
    // Expected is computed before the click from the filtered records and the panel's settings.
    const auto expected = Explore::breed (start, Explore::ofCategory (library, 9), panel.settings());
    ExploreRig::click (panel.getBreedButton());
    rig.settleAll();
    ASSERT_TRUE (expected.has_value());
    EXPECT_EQ (rig.controller().getCurrentProgram(), *expected);
    EXPECT_EQ (rig.standIn.getEditBuffer(), *expected);
    EXPECT_EQ (rig.undoText(), "Breed");

    // A category the library has nothing in is refused, and nothing changes.
    panel.categoryMenuChosen (ExplorePanel::kFirstCategoryItem + 20);
    ExploreRig::click (panel.getBreedButton());
    EXPECT_NE (panel.getMessageBox(), nullptr);
    EXPECT_TRUE (panel.getStatus().contains (ParDes::categoryText (20)));
    // The refused breed leaves the program as the earlier successful breed left it.
    EXPECT_EQ (rig.controller().getCurrentProgram(), *expected);
}
