/*
 * Tests the slider that stacks one button per added form and opens a form under its button. The
 * fixture adds three parentless 150 x 200 forms; AddForm takes each in as a hidden child with a
 * bold button captioned by its window title. Opening a form pushes the following buttons down by
 * its height and scrolls the view to its button; glyphs and captions follow the forms only when
 * asked.
 */
#include <QScrollBar>
#include <QWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "FormSlider.h"

#include <algorithm>

namespace {

struct SliderFixture : ::testing::Test {
    TFormSlider FormSliderBase;
    // Created without a parent; after AddForm they are no longer windows.
    QWidget* forms[3];

    SliderFixture()
    {
        FormSliderBase.resize(200, 120);
        const char* titles[] = {"Comuni", "Mansioni", "Rischi"};
        for (int i = 0; i < 3; ++i) {
            forms[i] = new QWidget;
            forms[i]->setWindowTitle(QString::fromLatin1(titles[i]));
            forms[i]->resize(150, 200);
            FormSliderBase.AddForm(forms[i]);
        }
        FormSliderBase.show();
    }
    TFormButton* button(int i) const { return FormSliderBase.Buttons().at(i); }
    // The buttons' height: 20, or what the caption needs.
    int altezza() const { return button(0)->height(); }
    int scroll() const { return FormSliderBase.verticalScrollBar()->value(); }
};

using FormSliderTest = SliderFixture;

TEST_F(FormSliderTest, FormsStartClosedBelowTheirButtons)
{
    ASSERT_EQ(FormSliderBase.Buttons().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Stacked from y 1 with no gaps: with height 20 the buttons sit at 1, 21 and 41.
        EXPECT_EQ(button(i)->y(), 1 + altezza() * i);
        EXPECT_EQ(button(i)->height(), std::max(20, button(i)->sizeHint().height()));
        EXPECT_TRUE(button(i)->font().bold());
        EXPECT_FALSE(button(i)->Open());
        EXPECT_TRUE(forms[i]->isHidden());
        EXPECT_FALSE(forms[i]->isWindow());
    }
    EXPECT_EQ(button(1)->text(), QStringLiteral("Mansioni"));
}

TEST_F(FormSliderTest, OpeningTheSecondPushesTheThirdBelowItsForm)
{
    QTest::mouseClick(button(1), Qt::LeftButton);
    EXPECT_TRUE(button(1)->Open());
    EXPECT_TRUE(forms[1]->isVisible());
    // The form fills the space right under its button, so the third button moves down by the
    // form's height, 200.
    EXPECT_EQ(forms[1]->y(), 1 + 2 * altezza());
    EXPECT_EQ(forms[1]->width(), button(1)->width());
    EXPECT_EQ(button(2)->y(), 1 + 2 * altezza() + 200);
    // Scrolled so that the opened form's button, at 1 + altezza, is at the top of the view.
    EXPECT_EQ(scroll(), 1 + altezza()); // the opened form's button

    QTest::mouseClick(button(1), Qt::LeftButton);
    EXPECT_TRUE(forms[1]->isHidden());
    EXPECT_EQ(button(2)->y(), 1 + 2 * altezza());
    EXPECT_LE(scroll(), 1); // back to the top
}

TEST_F(FormSliderTest, GlyphsFollowEachFormsState)
{
    for (TFormButton* b : FormSliderBase.Buttons())
        EXPECT_TRUE(b->icon().isNull());
    // The first form is opened before glyphs are switched on, so the glyphs must reflect state set
    // earlier.
    FormSliderBase.ButtonClick(button(0));
    FormSliderBase.SetShowGlyphs(true);
    const QImage open = TFormSlider::FolderGlyph(true).toImage();
    const QImage closed = TFormSlider::FolderGlyph(false).toImage();
    ASSERT_NE(open, closed);
    EXPECT_EQ(button(0)->icon().pixmap(16, 16).toImage(), open);
    EXPECT_EQ(button(1)->icon().pixmap(16, 16).toImage(), closed);
    FormSliderBase.SetShowGlyphs(false);
    for (TFormButton* b : FormSliderBase.Buttons())
        EXPECT_TRUE(b->icon().isNull());
}

TEST_F(FormSliderTest, CaptionChangesWaitForUpdateButtonCaption)
{
    forms[2]->setWindowTitle(QStringLiteral("Rischi e accertamenti"));
    // A changed window title does not reach the button until UpdateButtonCaption.
    EXPECT_EQ(button(2)->text(), QStringLiteral("Rischi"));
    FormSliderBase.UpdateButtonCaption(forms[2]);
    EXPECT_EQ(button(2)->text(), QStringLiteral("Rischi e accertamenti"));
}

// The caption of a larger font is never cut: the buttons grow, with their glyphs too.
TEST(FormSlider, AButtonIsAsHighAsItsCaptionNeeds)
{
    TFormSlider slider;
    QFont grande = slider.font();
    grande.setPixelSize(24);
    slider.setFont(grande);
    slider.resize(200, 120);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Mansioni"));
    slider.AddForm(&form);
    slider.SetShowGlyphs(true);
    const TFormButton* b = slider.Buttons().at(0);
    EXPECT_GT(b->sizeHint().height(), 20);
    EXPECT_EQ(b->height(), b->sizeHint().height());
}

TEST(FormSlider, EmptySliderRestacksToNothing)
{
    TFormSlider slider;
    // Called with no button on an empty slider, it restacks nothing and leaves the scroll at 0.
    slider.ButtonClick();
    EXPECT_TRUE(slider.Buttons().isEmpty());
    EXPECT_EQ(slider.verticalScrollBar()->value(), 0);
}

} // namespace
