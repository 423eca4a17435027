// EDIT's "Explore...": the Explore panel over the editor page, with the keyboard panel below it free.
#include "tests/gui/GuiRig.h"
#include "ui/main/EditorMenus.h"
#include "ui/main/MainComp.h"

TEST (ExploreMenu, OpensThePanelOverTheEditorPageAndLeavesTheKeyboardFree)
{
    GuiRig rig;
    rig.processor->getEditorState().aboutShown = true;
    MainComp main (*rig.processor);
    main.setSize (1200, 882);
    rig.settle();
    GuiRig::pump (30);
    auto& editor = main.getEditorPanel();

    // "Explore..." follows the undo items and compare, and every other item keeps its id.
    main.openMenu (MainComp::Menu::edit, &editor);
    const auto edit = menuItems (main.getLastMenu());
    ASSERT_GE (edit.size(), 4u);
    EXPECT_EQ (edit[edit.size() - 4].first, EditorMenus::EditItem::undo);
    EXPECT_EQ (edit[edit.size() - 2].first, EditorMenus::EditItem::compare);
    EXPECT_EQ (edit.back(), std::make_pair ((int) EditorMenus::EditItem::explore, juce::String ("Explore...")));
    juce::PopupMenu::dismissAllActiveMenus();
    GuiRig::pump (30);

    main.menuChosen (MainComp::Menu::edit, EditorMenus::EditItem::explore);
    auto* panel = main.getExplorePanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getY(), EditorPanel::kTopBand);
    EXPECT_EQ (panel->getBottom(), editor.getBottom());
    EXPECT_GE (main.getKeyboard().getY(), panel->getBottom());
    EXPECT_TRUE (main.getKeyboard().isVisible());

    // The amount, the layer, the pitch lock and the seed are on show with their defaults.
    EXPECT_EQ (panel->getAmountSlider().getValue(), 25.0);
    EXPECT_TRUE (panel->getLayerButton (2).isSelected());
    EXPECT_TRUE (panel->getPitchLockButton().isSelected());
    EXPECT_GT (panel->getSeed(), 0);

    // "CLOSE" takes it away once its click is over.
    auto& face = panel->getCloseButton().getButton();
    Mouse (face).click ((float) face.getWidth() / 2, (float) face.getHeight() / 2);
    ASSERT_TRUE (GuiRig::pumpUntil ([&] { return main.getExplorePanel() == nullptr; }));
}
