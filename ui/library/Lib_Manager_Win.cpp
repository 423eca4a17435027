/*
 * Builds the library window's content: two tabs switch between a preset bank page and a library
 * page, each created the first time it is shown and kept afterwards, while the hidden one is
 * parked off to the left. The title strip and the play panel both drag the whole top-level window
 * through startMove and moveTo, which share the moving flag and the press point. The close control
 * and the DONE buttons go through closeWindow, which tells the close listeners, hides the window
 * and sends a change message. While a bank transfer runs, setWaitingForTransfer disables the tabs
 * and pages and shows a cover over them.
 */
#include "ui/library/Lib_Manager_Win.h"

#include "plugin/OstrelAudioProcessor.h"
#include "ui/library/LibClass.h"
#include "ui/library/PresetBankPage.h"

namespace
{
// A page's bounds come from kPageTop and kPageBottomMargin: in the 620-high window a page sits at
// y 50 and is 620 - 92 = 528 high.
constexpr int kTabWidth = 100, kTabHeight = 34, kPageTop = 50, kPageBottomMargin = 92;
} // namespace

Lib_Manager_Comp::Lib_Manager_Comp (OstrelAudioProcessor& p, std::shared_ptr<FileDialogs> d)
    : processor (p), dialogs (std::move (d)), playPanel (p.getController(), KeyPlayClass::kLibraryWindow)
{
    setLookAndFeel (&lookAndFeel.get());

    // Both tabs report to libButClicked, which tells them apart by kPresetTabId and kLibraryTabId.
    for (auto* tab : { &presetTab, &libraryTab })
    {
        addAndMakeVisible (*tab);
        tab->addListener (this);
    }
    addAndMakeVisible (closeControl);
    closeControl.addListener (this);

    playPanel.setFillColour (juce::Colours::transparentBlack);
    playPanel.setTextColour (juce::Colours::white);
    playPanel.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    playPanel.addListener (this);
    addAndMakeVisible (playPanel);

    statusLabel.setTextColour (juce::Colour (0xffcebdbd));
    addAndMakeVisible (statusLabel);

    // The wait cover starts hidden and is shown only by setWaitingForTransfer.
    addChildComponent (waitCover);

    setSize (Lib_Manager_Win::kWidth, Lib_Manager_Win::kHeight);
    // This also creates the preset bank page, so getPresetBankPage is non-null once construction
    // ends.
    showPresetBankPage();
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    playPanel.removeListener (this);
    closeControl.removeListener (this);
    // The LIBRARY page writes the default library file as it goes.
    libraryPage.reset();
    presetPage.reset();
    // Cleared while the lookAndFeel member still holds the shared look and feel, so no component
    // is left pointing at it once that member is destroyed.
    setLookAndFeel (nullptr);
}

void Lib_Manager_Comp::addCloseListener (winToolListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    closeListeners.add (listener);
}

void Lib_Manager_Comp::removeCloseListener (winToolListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    closeListeners.remove (listener);
}

// ---- Pages -----------------------------------------------------------------------------------------

void Lib_Manager_Comp::park (juce::Component* page)
{
    // A page not created yet has nothing to park.
    if (page == nullptr)
        return;
    page->setVisible (false);
    // Moves the page left of the content by twice its own width plus 100, keeping its y, so a
    // hidden page also lies outside the content's bounds.
    page->setTopLeftPosition (-2 * page->getWidth() - 100, page->getY());
}

void Lib_Manager_Comp::showPresetBankPage()
{
    park (libraryPage.get());
    pageName = "PRESET BANK";
    presetTab.setSelected (true);
    libraryTab.setSelected (false);
    if (presetPage == nullptr)
    {
        presetPage = std::make_unique<Plugin_Bank> (processor, dialogs);
        presetPage->getDoneButton().addListener (this);
        addChildComponent (*presetPage, 0); // under the tabs, which reach into the page's top
    }
    presetPage->setVisible (true);
    // resized gives bounds only to visible pages, so it must come after setVisible or the page
    // would keep its parked position.
    resized();
    presetPage->showCurrentSlot();
    repaint();
}

void Lib_Manager_Comp::showLibraryPage()
{
    park (presetPage.get());
    pageName = "LIBRARY";
    presetTab.setSelected (false);
    libraryTab.setSelected (true);
    if (libraryPage == nullptr)
    {
        libraryPage = std::make_unique<LibClass> (processor, dialogs);
        libraryPage->getDoneButton().addListener (this);
        // Hands the keyboard back to the play panel, so computer keys play the instrument again
        // once the search field is done.
        libraryPage->giveKeyboardBack = [this] { playPanel.grabKeyboardFocus(); };
        addChildComponent (*libraryPage, 0);
        // The default library is read only here, when the page is first created; later showings
        // keep what the page already holds.
        libraryPage->readDefaultLibrary();
    }
    libraryPage->setVisible (true);
    resized();
    repaint();
}

// ---- Waiting for a bank transfer --------------------------------------------------------------------

const char* const Lib_Manager_Comp::kWaitMessage = "A bank transfer is running: the library waits until it ends.";

void Lib_Manager_Comp::setWaitingForTransfer (bool waiting)
{
    // The casts give the initializer list one element type; pages not yet created are null and are
    // skipped.
    for (juce::Component* c : { (juce::Component*) &presetTab, (juce::Component*) &libraryTab,
                                (juce::Component*) presetPage.get(), (juce::Component*) libraryPage.get() })
        if (c != nullptr)
            c->setEnabled (! waiting);
    waitCover.setVisible (waiting);
    // Raises the cover above the pages without taking keyboard focus.
    if (waiting)
        waitCover.toFront (false);
    resized();
}

void Lib_Manager_Comp::WaitCover::paint (juce::Graphics& g)
{
    // A translucent fill, so the disabled page stays visible, dimmed, under the message.
    g.fillAll (juce::Colour (0xAA000000));
    g.setColour (juce::Colour (0xFFFCF5F5));
    g.setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    g.drawText (kWaitMessage, getLocalBounds(), juce::Justification::centred, true);
}

// ---- Layout ----------------------------------------------------------------------------------------

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackground));
    g.setColour (juce::Colour (kStrip));
    g.fillRect (0, 4, getWidth(), kMoveStripHeight);
    g.setFont (titleFont);
    g.setColour (juce::Colour (kTitleText));
    g.drawText ("PROPHET 12 : " + pageName, 0, 4, getWidth(), kMoveStripHeight, juce::Justification::centred, false);
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();
    presetTab.setBounds (20, 22, kTabWidth, kTabHeight);
    libraryTab.setBounds (130, 22, kTabWidth, kTabHeight);
    closeControl.setBounds (w - 20, 6, 18, 22);
    playPanel.setBounds (100, 4, 200, 20);
    statusLabel.setBounds (w - 400, h - 30, 400, 24);
    waitCover.setBounds (0, kMoveStripHeight + 4, w, h - kMoveStripHeight - 4); // below the title strip
    // Only the visible page is laid out; the parked one keeps its position off to the left.
    for (juce::Component* page : { (juce::Component*) presetPage.get(), (juce::Component*) libraryPage.get() })
        if (page != nullptr && page->isVisible())
            page->setBounds (0, kPageTop, w, h - kPageBottomMargin);
}

// ---- Buttons ---------------------------------------------------------------------------------------

void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    // LibClass's DONE carries the same id (1201) as kDoneId, and the page's DONE button reports
    // here, so that DONE closes the window.
    if (id == kPresetTabId)
        showPresetBankPage();
    else if (id == kLibraryTabId)
        showLibraryPage();
    else if (id == kDoneId)
        closeWindow();
}

void Lib_Manager_Comp::winToolClicked (WinMovCan*, int code)
{
    if (code == WinMovCan::kClose)
        closeWindow();
}

void Lib_Manager_Comp::closeWindow()
{
    // A close listener may delete the window: then there is nothing left to hide.
    const juce::Component::BailOutChecker checker (this);
    // callChecked stops going through the listeners as soon as the checker sees this component
    // deleted.
    closeListeners.callChecked (checker,
                                [this] (winToolListener& l) { l.winToolClicked (&closeControl, WinMovCan::kClose); });
    if (checker.shouldBailOut())
        return;
    // Hides only when the parent is a Lib_Manager_Win; content placed anywhere else stays as it
    // is.
    if (auto* window = dynamic_cast<Lib_Manager_Win*> (getParentComponent()))
        window->hide();
    // Lets change listeners know that the window was closed.
    sendChangeMessage();
}

// ---- Moving the window by its title strip or the play panel -----------------------------------------

void Lib_Manager_Comp::startMove (juce::Point<int> at)
{
    moving = true;
    movePressPoint = at;
}

// Presses outside the title strip and the play panel never set moving, so their drags move
// nothing.
void Lib_Manager_Comp::moveTo (juce::Point<int> at)
{
    if (! moving)
        return;
    auto* window = getTopLevelComponent();
    // When this component is its own top-level component there is no window around it to move.
    if (window == nullptr || window == this)
        return;
    // Moves the window by the drag's offset from the press point. For example, a press at (50, 10)
    // dragged to (60, 12) moves it by (10, 2). Because this component moves with the window, the
    // next event is again measured from the press point.
    window->setTopLeftPosition (window->getPosition() + (at - movePressPoint));
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    // The drag-hand cursor marks the band that mouseDown treats as the move strip.
    setMouseCursor (e.y < kMoveStripHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    // Cleared on every press, so a press below the strip can never continue an earlier move.
    moving = false;
    if (e.y < kMoveStripHeight)
        startMove (e.getPosition());
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e) { moveTo (e.getPosition()); }

void Lib_Manager_Comp::mouseUp (const juce::MouseEvent&) { moving = false; }

// A press on the play panel starts a move, just as a press on the title strip does.
void Lib_Manager_Comp::keyPlayPressed (int x, int y) { startMove ({ x, y }); }

void Lib_Manager_Comp::keyPlayDragged (int x, int y) { moveTo ({ x, y }); }

// ---- Window ----------------------------------------------------------------------------------------

Lib_Manager_Win::Lib_Manager_Win (OstrelAudioProcessor& processor, std::shared_ptr<FileDialogs> dialogs)
    : juce::DocumentWindow ("Prophet 12 Library", juce::Colours::black, 0, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setResizable (false, false);
    // The window does nothing with keys itself. Wanting them, it would take them from the play panel
    // (or the search field) whenever the display tells it again that it is focused, as X does after
    // the window is raised by a click.
    setWantsKeyboardFocus (false);
    content = new Lib_Manager_Comp (processor, std::move (dialogs));
    // The window takes ownership of content and does not resize itself to follow it.
    setContentOwned (content, false);
    setSize (kWidth, kHeight);
    centreWithSize (kWidth, kHeight);
}

// Deletes the owned content, and the pages with it, before the window itself goes.
Lib_Manager_Win::~Lib_Manager_Win() { clearContentComponent(); }

void Lib_Manager_Win::show()
{
    // RENAME and SAVE act on the current preset: its row is the one shown selected.
    if (auto* presets = content->getPresetBankPage(); presets != nullptr && presets->isVisible())
        presets->showCurrentSlot();
    setVisible (true);
    setAlwaysOnTop (true);
    toFront (true);
}

void Lib_Manager_Win::hide()
{
    // Keys held on the play panel would never be seen released.
    content->getPlayPanel().releaseHeldNotes();
    setVisible (false);
}
