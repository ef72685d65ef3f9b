/*
 * Checks the Vcl layer against Qt: BGR colour values, system colours read from the application
 * palette, rectangles that exclude their right and bottom edges, bevel drawing and border widths,
 * and docking of child widgets by their alignment.
 */
#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include "core/Vcl.h"

using namespace Vcl;

namespace {

TEST(Vcl, ColoursAreBgrWithSystemColoursFromThePalette)
{
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(clBlue), QColor(0, 0, 255));
    // The value is BGR: the low byte FF is red, the next FF green and the high DD blue, so the
    // colour is 255, 255, 221.
    EXPECT_EQ(toQColor(0xDDFFFF), QColor(255, 255, 221));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);

    const QPalette pal = QApplication::palette();
    EXPECT_EQ(toQColor(clBtnFace), pal.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(toQColor(clHighlight), pal.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(toQColor(clInfoBk), pal.color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(toQColor(clGrayText), pal.color(QPalette::Disabled, QPalette::Text));
    // Palette-relative colours keep their RGB; unknown system indexes and clNone do not fail.
    EXPECT_EQ(ColorToRGB(0x02000000u | RGB(9, 8, 7)), RGB(9, 8, 7));
    // Index 200 is not a known system colour and resolves to the active button colour; clNone
    // resolves to a fully transparent colour.
    EXPECT_EQ(toQColor(clSystemColor | 200), pal.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(toQColor(clNone).alpha(), 0);
}

TEST(Vcl, RectanglesExcludeRightAndBottom)
{
    // QRect(10, 20, 30, 40) is left, top, width and height, so right is 10 + 30 = 40 and bottom is
    // 20 + 40 = 60.
    const TRect r = TRect::fromQRect(QRect(10, 20, 30, 40));
    EXPECT_EQ(r, (TRect{10, 20, 40, 60}));
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.toQRect(), QRect(10, 20, 30, 40));
    EXPECT_TRUE(r.containsStrictly(QPoint(11, 21)));
    // A point on the left edge (x 10) is outside, as is one on the bottom edge (y 60).
    EXPECT_FALSE(r.containsStrictly(QPoint(10, 30)));
    EXPECT_FALSE(r.containsStrictly(QPoint(39, 60)));
}

TEST(Vcl, BevelsShrinkAndColourTheirSides)
{
    QImage image(6, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter p(&image);
    TRect r{0, 0, 6, 5};
    // A one-pixel frame paints the top row and left column white and the right column and bottom
    // row black, then shrinks r by one on each side: 0, 0, 6, 5 becomes 1, 1, 5, 4.
    Frame3D(p, r, clWhite, clBlack, 1);
    p.end();
    EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 0), QColor(Qt::black)); // top-right corner belongs to the shadow
    EXPECT_EQ(image.pixelColor(0, 4), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::green));

    // Each bevel other than bvNone adds the bevel width, and the last argument is added once: 1 +
    // 2 = 3, 2 + 2 + 0 = 4, and no bevels give 0.
    EXPECT_EQ(PanelBorder(bvRaised, bvNone, 1, 2), 3);
    EXPECT_EQ(PanelBorder(bvLowered, bvSpace, 2, 0), 4);
    EXPECT_EQ(PanelBorder(bvNone, bvNone, 5, 0), 0);
}

TEST(Vcl, ChildrenDockByAlignInOrder)
{
    QWidget form;
    form.resize(300, 200);
    QWidget top(&form), bottom(&form), left(&form), right(&form), client(&form), loose(&form), top2(&form);
    top.resize(10, 20);
    top2.resize(10, 15);
    bottom.resize(10, 30);
    left.resize(40, 10);
    right.resize(50, 10);
    loose.setGeometry(7, 8, 9, 10);
    // Aligned out of pass order on purpose: each pass keeps the order of alignment.
    SetAlign(&client, alClient);
    SetAlign(&right, alRight);
    SetAlign(&top, alTop);
    SetAlign(&bottom, alBottom);
    SetAlign(&left, alLeft);
    SetAlign(&top2, alTop);
    // The tops stack from y 0 in the order they were aligned. The bottom child sits at 200 - 30 =
    // 170, and left and right take the 170 - 35 = 135 pixels between. The client gets the 300 - 40
    // - 50 = 210 pixels left over.
    EXPECT_EQ(top.geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(top2.geometry(), QRect(0, 20, 300, 15));
    EXPECT_EQ(bottom.geometry(), QRect(0, 170, 300, 30));
    EXPECT_EQ(left.geometry(), QRect(0, 35, 40, 135));
    EXPECT_EQ(right.geometry(), QRect(250, 35, 50, 135));
    EXPECT_EQ(client.geometry(), QRect(40, 35, 210, 135));
    EXPECT_EQ(loose.geometry(), QRect(7, 8, 9, 10));

    top.hide(); // hidden children take no room
    Realign(&form);
    EXPECT_EQ(top2.geometry(), QRect(0, 0, 300, 15));
    form.resize(400, 200);
    form.show();
    // After the form's resize, the client widens with it: 400 - 40 - 50 = 310.
    EXPECT_EQ(client.width(), 310);
}

} // namespace
