/*
 * Runs the reusable request overlay. showRequest stores the code and value, then decides which of
 * the field, the category box and the three buttons show. It covers the parent, lays the children
 * out and focuses the field. A press in the category box opens the category menu, whose choice
 * changes the shown category. A button press reports the stored code and value to listeners as OK,
 * NO or Cancel. close only hides and parks the overlay, so the next showRequest must set
 * everything again.
 */
#include "ui/library/TextInputCont.h"

#include "model/ParDes.h"

namespace
{
// Rows of 100-pixel buttons 120 apart: three buttons span 100 + 2 * 120 = 340 pixels and two span
// 220, the widths resized centres.
constexpr int kButtonWidth = 100, kButtonHeight = 34, kButtonStep = 120;
// The buttons sit 20 pixels lower when the category box (y 94..124) is shown.
constexpr int kButtonsWithBox = 136, kButtonsWithoutBox = 116;
} // namespace

TextInputCont::TextInputCont()
{
    title.setFont (juce::Font ("Arial", 24.0f, juce::Font::plain));
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centred);
    // Clicks on the title fall through to the overlay's own mouseDown.
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);

    field.setMultiLine (false);
    field.setFont (OstrelLookAndFeel::fieldFont (16.0f));
    field.setJustification (juce::Justification::centredLeft);
    // Added hidden; each request decides whether it shows.
    addChildComponent (field);

    for (auto* button : { &okButton, &noButton, &cancelButton })
    {
        addChildComponent (*button);
        button->addListener (this);
    }
    setVisible (false);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::showRequest (const juce::String& titleText, const juce::String& text,
                                 const juce::String& cancelCaption, const juce::String& okCaption,
                                 const juce::String& noCaption, int categoryOrNone, int code, int value)
{
    title.setText (titleText.trimEnd(), juce::dontSendNotification);
    requestCode = code;
    requestValue = value;

    categoryShown = categoryOrNone >= 0;
    // kNoCategory (-1) clamps to category 0 while categoryShown stays false, so getCategory stays
    // in range 0..kNumCategories - 1.
    category = juce::jlimit (0, ParDes::kNumCategories - 1, categoryOrNone);
    categoryText = ParDes::categoryText (category).toUpperCase();

    field.setText (text, false);
    field.setVisible (text.isNotEmpty() || categoryShown);

    okButton.setCaption (okCaption);
    noButton.setCaption (noCaption);
    cancelButton.setCaption (cancelCaption);
    for (auto* button : { &okButton, &noButton, &cancelButton })
        button->setVisible (button->getCaption().isNotEmpty());

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    setVisible (true);
    toFront (false);
    // Called directly because the layout depends on categoryShown and on which buttons show, and
    // setBounds to an unchanged size does not call resized.
    resized();
    repaint();
    // Focus is taken only when the field is visible and on screen, which also needs the overlay's
    // parents to be showing.
    if (field.isVisible() && field.isShowing())
        field.grabKeyboardFocus();
}

void TextInputCont::close()
{
    setVisible (false);
    setBounds (-100, -100, 50, 50);
}

void TextInputCont::addListener (textmsgListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.add (listener);
}

void TextInputCont::removeListener (textmsgListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    listeners.remove (listener);
}

juce::Rectangle<int> TextInputCont::getCategoryBoxBounds() const
{
    // Centred like the field, 6 pixels below the field's bottom edge at y 88.
    return { (getWidth() - kFieldWidth) / 2, kBoxY, kFieldWidth, kBoxHeight };
}

juce::PopupMenu TextInputCont::buildCategoryMenu()
{
    juce::PopupMenu menu;
    // Item ids start at kFirstCategoryItem because a popup menu's result of 0 means dismissed.
    for (int c = 0; c < ParDes::kNumCategories; ++c)
        menu.addItem (kFirstCategoryItem + c, ParDes::categoryText (c));
    return menu;
}

void TextInputCont::categoryMenuChosen (int result)
{
    // A dismissal (0) gives -1 and an unknown id gives a value outside the range; both keep the
    // current category.
    const int chosen = result - kFirstCategoryItem;
    if (chosen < 0 || chosen >= ParDes::kNumCategories)
        return;
    category = chosen;
    categoryText = ParDes::categoryText (category).toUpperCase();
    repaint();
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (kBackground));
    if (! categoryShown)
        return;
    const auto box = getCategoryBoxBounds();
    g.setColour (juce::Colour (kBoxFill));
    g.fillRect (box);
    g.setFont (boxFont);
    g.setColour (juce::Colour (kBoxText));
    g.drawText (categoryText, box, juce::Justification::centred, false);
}

void TextInputCont::resized()
{
    const int w = getWidth();
    title.setBounds (20, 24, w - 40, 30);
    field.setBounds ((w - kFieldWidth) / 2, kFieldY, kFieldWidth, kFieldHeight);

    const int y = categoryShown ? kButtonsWithBox : kButtonsWithoutBox;
    if (noButton.isVisible())
    {
        // With a width of 500: x = 80, so OK is at 80, NO at 200 and Cancel at 320.
        const int x = (w - 340) / 2;
        okButton.setBounds (x, y, kButtonWidth, kButtonHeight);
        noButton.setBounds (x + kButtonStep, y, kButtonWidth, kButtonHeight);
        cancelButton.setBounds (x + 2 * kButtonStep, y, kButtonWidth, kButtonHeight);
    }
    else
    {
        // Without NO, OK and Cancel are centred as a pair of buttons.
        const int x = (w - 220) / 2;
        okButton.setBounds (x, y, kButtonWidth, kButtonHeight);
        cancelButton.setBounds (x + kButtonStep, y, kButtonWidth, kButtonHeight);
    }
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    if (! categoryShown || ! getCategoryBoxBounds().contains (e.getPosition()))
        return;
    auto menu = buildCategoryMenu();
    menu.setLookAndFeel (&lookAndFeel.get());
    // The menu answers asynchronously, so the SafePointer drops the choice if the overlay was
    // deleted before it came.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (getCategoryBoxBounds())),
                        [safe = juce::Component::SafePointer<TextInputCont> (this)] (int result) {
                            if (safe != nullptr)
                                safe->categoryMenuChosen (result);
                        });
}

void TextInputCont::libButClicked (LibBut* button, int)
{
    // Every listener hears the request that was answered, even after an earlier one asked the next
    // question in this same overlay.
    const int code = requestCode, value = requestValue;
    // Any button that is neither OK nor NO is reported as Cancel.
    const bool ok = button == &okButton, no = button == &noButton;
    listeners.callChecked (juce::Component::BailOutChecker (this), [code, value, ok, no] (textmsgListener& l) {
        if (ok)
            l.textOkPressed (code, value);
        else if (no)
            l.textNoPressed (code, value);
        else
            l.textCancelPressed (code, value);
    });
}
