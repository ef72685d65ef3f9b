/*
 * Checks the scroll panel. Children go into its Contents() widget and are docked with Vcl
 * alignment inside the border and bevel. Scroll bars appear once children no longer fit, including
 * a laid-out column that fills the panel and later grows. Other tests cover a focused field being
 * scrolled into sight, the region the static ResizeInvalidation repaints, and that no caption is
 * painted while OnResize is reported.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ScPanel.h"

using namespace Vcl;

namespace {

TEST(ScPanel, DockedChildrenKeepClearOfTheBorder)
{
    TScrollPanel panel;
    panel.resize(200, 100);
    panel.SetBorderWidth(2); // plus the raised outer bevel of 1
    // Children are parented to Contents(), not to the panel. Their position is therefore mapped
    // back to panel coordinates before comparing.
    auto* child = new QWidget(panel.Contents());
    Vcl::SetAlign(child, alClient);
    panel.show();
    const QRect placed(child->mapTo(&panel, QPoint(0, 0)), child->size());
    // 3 on each side is the 2-pixel border plus the 1-pixel bevel: 200 - 6 = 194 and 100 - 6 = 94.
    EXPECT_EQ(placed, QRect(3, 3, 194, 94));
}

TEST(ScPanel, ChildrenThatDoNotFitScroll)
{
    TScrollPanel panel;
    panel.resize(200, 100);
    panel.SetBevelOuter(bvNone);
    panel.show();
    auto* field = new QLabel(QStringLiteral("Note"), panel.Contents());
    field->setGeometry(10, 10, 80, 20);
    field->show();
    // The scroll bar is checked only after pending events have run, so the panel has reacted to
    // the child's geometry.
    QApplication::processEvents();
    EXPECT_FALSE(panel.verticalScrollBar()->isVisible());
    field->move(10, 300);
    QApplication::processEvents();
    EXPECT_TRUE(panel.verticalScrollBar()->isVisible());
    // The label now ends at 300 + 20 = 320. Less the 100-pixel viewport, that leaves at least 220
    // to scroll.
    EXPECT_GE(panel.verticalScrollBar()->maximum(), 220);
}

// A flat panel 200 x 100 filled by a laid-out column.
QVBoxLayout* Colonna(TScrollPanel& panel, QWidget*& colonna)
{
    // With no bevel the viewport is the whole 200 x 100, which the column tests rely on.
    panel.resize(200, 100);
    panel.SetBevelOuter(bvNone);
    colonna = new QWidget(panel.Contents());
    Vcl::SetAlign(colonna, alClient);
    return new QVBoxLayout(colonna);
}

// A laid-out column that fills the panel keeps its minimum height and scrolls, also when it
// grows after being shown.
TEST(ScPanel, AFillingColumnScrollsOnceTallerThanThePanel)
{
    TScrollPanel panel;
    QWidget* colonna = nullptr;
    QVBoxLayout* righe = Colonna(panel, colonna);
    auto* prima = new QLabel(QStringLiteral("Prima"), colonna);
    righe->addWidget(prima);
    panel.show();
    QApplication::processEvents();
    EXPECT_FALSE(panel.verticalScrollBar()->isVisible());
    EXPECT_EQ(colonna->width(), 200) << "the column follows the panel's width";

    auto* alta = new QLabel(QStringLiteral("Alta"), colonna);
    alta->setMinimumHeight(300);
    righe->addWidget(alta);
    // Events run twice, so changes queued while the first pass runs are also handled before the
    // checks.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(panel.verticalScrollBar()->isVisible());
    EXPECT_GE(colonna->height(), 300);
    // The taller row must start at or below the bottom of the first row. A column squeezed to the
    // viewport would fail this.
    EXPECT_GT(alta->y(), prima->y() + prima->height() - 1) << "the rows do not overlap";
}

// Enter moves the focus from field to field: the field it reaches below the panel's edge scrolls
// into sight, and so does the first one again.
TEST(ScPanel, AFieldTakingTheFocusComesIntoSight)
{
    TScrollPanel panel;
    QWidget* colonna = nullptr;
    QVBoxLayout* righe = Colonna(panel, colonna);
    QList<QLineEdit*> campi;
    for (int i = 0; i < 10; ++i) {
        campi << new QLineEdit(colonna);
        righe->addWidget(campi.last());
    }
    panel.show();
    // Focus changes depend on an active window. The test stops if the window never becomes active,
    // rather than failing later for an unrelated reason.
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    // True only when the whole field, in viewport coordinates, lies inside the viewport.
    const auto inVista = [&](const QWidget* campo) {
        const QRect dove(campo->mapTo(panel.viewport(), QPoint(0, 0)), campo->size());
        return panel.viewport()->rect().contains(dove);
    };
    // Ten line edits in a 100-pixel panel: the last one must start out of sight for the check that
    // follows to mean anything.
    ASSERT_FALSE(inVista(campi.last()));
    campi.last()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(inVista(campi.last()));
    campi.first()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(inVista(campi.first()));
}

TEST(ScPanel, ResizeInvalidation)
{
    const QSize from(100, 50);
    const QSize to(120, 50);
    // With either of the two flags set, the whole new area is repainted. With neither and a last
    // argument of 0, nothing is.
    EXPECT_EQ(TCustomScrollPanel::ResizeInvalidation(from, to, true, false, 0), QRegion(0, 0, 120, 50));
    EXPECT_EQ(TCustomScrollPanel::ResizeInvalidation(from, to, false, true, 0), QRegion(0, 0, 120, 50));
    EXPECT_TRUE(TCustomScrollPanel::ResizeInvalidation(from, to, false, false, 0).isEmpty());
    const QRegion strips = TCustomScrollPanel::ResizeInvalidation(from, QSize(120, 60), false, false, 1);
    // With a last argument of 1, the region is 2-pixel strips at the old and new right edges (100
    // - 2 = 98, 120 - 2 = 118) and bottom edges (48, 58). Each spans the new size.
    EXPECT_EQ(strips, QRegion(98, 0, 2, 60) + QRegion(118, 0, 2, 60) + QRegion(0, 48, 120, 2) + QRegion(0, 58, 120, 2));
}

TEST(ScPanel, ShowsNoCaptionAndReportsResizes)
{
    TScrollPanel panel;
    QSignalSpy resized(&panel, &TCustomScrollPanel::OnResize);
    panel.SetBevelOuter(bvNone);
    panel.SetCaption(QStringLiteral("Dettagli"));
    panel.resize(120, 40);
    // Grabbed before showing. Every pixel must be clBtnFace, so neither the caption text nor a
    // bevel is painted.
    const QImage image = panel.grab().toImage();
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(image.pixelColor(x, y), toQColor(clBtnFace)) << x << "," << y;
    panel.show();
    EXPECT_GE(resized.count(), 1);
    const int before = resized.count();
    // Both the move and the resize are expected to emit OnResize, hence before + 2.
    panel.move(5, 5);
    panel.resize(130, 40);
    EXPECT_EQ(resized.count(), before + 2);
}

} // namespace
