/*
 * Checks the section tree. Sections are stacked in its layout with 20-pixel headers, and each
 * shows its content panel only while expanded. The tree's height is the sum of its sections plus
 * its border, and this also holds inside a resizable scroll area. A section with children counts
 * only those children. Clicking any part of a header toggles the section and swaps its glyph.
 * SetShowHeaders restyles every header, child sections included.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "ThunderbirdTreeMain.h"

using namespace Vcl;

namespace {

// What the tree's border takes of its height, above and below its sections.
int BorderOf(const TThunderbirdTree& tree)
{
    // The border is the widget's own margins plus those of its layout, top and bottom together.
    const QMargins m = tree.contentsMargins() + tree.Layout()->contentsMargins();
    return m.top() + m.bottom();
}

// An unparented widget whose height is the content height SetSectionPanel should then show.
QWidget* ContentOf(int height)
{
    auto* w = new QWidget;
    w->resize(200, height);
    return w;
}

TEST(ThunderbirdTree, HeightIsTheSumOfTheSections)
{
    TThunderbirdTree thTree;
    const int bordo = BorderOf(thTree);
    thTree.UpdateHeight();
    EXPECT_EQ(thTree.height(), bordo);

    TThunderbirdSection* generali = thTree.AddSection(QStringLiteral("Opzioni generali"));
    TThunderbirdSection* copie = thTree.AddSection(QStringLiteral("Copie di sicurezza"));
    // Two collapsed sections give 2 x 20 = 40.
    EXPECT_EQ(thTree.height(), 40 + bordo);
    EXPECT_FALSE(generali->Expanded());

    thTree.SetSectionPanel(generali, ContentOf(105), true);
    // The first section expanded: 20 + 105 = 125. Adding the second header gives 145.
    EXPECT_EQ(thTree.height(), 145 + bordo);
    EXPECT_EQ(generali->OuterPanel()->height(), 125);
    // Sections are stacked with no gap: the second starts where the first ends.
    EXPECT_EQ(copie->OuterPanel()->y(), generali->OuterPanel()->y() + 125);

    // Passing false leaves the section collapsed, so the height stays 145 until the toggle adds
    // its 30 (175).
    thTree.SetSectionPanel(copie, ContentOf(30), false);
    EXPECT_EQ(thTree.height(), 145 + bordo);
    copie->Toggle();
    EXPECT_EQ(thTree.height(), 175 + bordo);
    // The last section whole inside the border.
    EXPECT_LE(copie->OuterPanel()->geometry().bottom(), thTree.Layout()->contentsRect().bottom());
    generali->Collapse();
    // Both headers (40) plus the second section's content (30) give 70.
    EXPECT_EQ(thTree.height(), 70 + bordo);
}

TEST(ThunderbirdTree, InAScrollAreaShorterThanItsSectionsItScrollsInsteadOfCuttingThem)
{
    QScrollArea area;
    // A resizable area sizes the tree itself. The tree must still keep its own height so the area
    // scrolls instead of squeezing the sections.
    area.setWidgetResizable(true);
    auto* thTree = new TThunderbirdTree;
    area.setWidget(thTree);
    area.resize(300, 100);
    area.show();
    TThunderbirdSection* generali = thTree->AddSection(QStringLiteral("Opzioni generali"));
    TThunderbirdSection* copie = thTree->AddSection(QStringLiteral("Copie di sicurezza"));
    thTree->SetSectionPanel(generali, ContentOf(105), true);
    thTree->SetSectionPanel(copie, ContentOf(30), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(thTree->height(), 145 + BorderOf(*thTree));
    // The scroll range is the tree's height minus what the viewport shows.
    EXPECT_EQ(area.verticalScrollBar()->maximum(), 145 + BorderOf(*thTree) - area.viewport()->height());
    generali->Collapse();
    QCoreApplication::processEvents();
    // At 70 plus the border, the tree is shorter than the viewport, so the area stretches it to
    // the viewport's height.
    EXPECT_EQ(thTree->height(), area.viewport()->height()) << "a shorter tree fills the area";
}

TEST(ThunderbirdTree, ASectionWithChildrenCountsOnlyThem)
{
    TThunderbirdTree thTree;
    TThunderbirdSection* top = thTree.AddSection(QStringLiteral("Gruppo"));
    thTree.SetSectionPanel(top, ContentOf(50), false);
    TThunderbirdSection* child = top->AddChild(QStringLiteral("Dettaglio"));
    thTree.SetSectionPanel(child, ContentOf(30), false);
    // A child section lives inside its parent's content panel.
    EXPECT_EQ(child->OuterPanel()->parentWidget(), top->ContentPanel());

    top->Expand();
    // The parent's own 50-pixel content is not counted: header 20 plus the collapsed child's 20
    // gives 40, and expanding the child adds its 30 (70).
    EXPECT_EQ(top->CalcHeight(), 40);
    child->Expand();
    EXPECT_EQ(top->CalcHeight(), 70);
    EXPECT_EQ(top->OuterPanel()->height(), 70); // the parent follows its child
    EXPECT_EQ(thTree.height(), 70 + BorderOf(thTree));
}

TEST(ThunderbirdTree, EveryPartOfTheHeaderToggles)
{
    TThunderbirdTree thTree;
    // 300 wide, so the click at x 250 lands on the header panel past the label and glyph. The tree
    // sets its own height afterwards.
    thTree.resize(300, 0);
    TThunderbirdSection* s = thTree.AddSection(QStringLiteral("Opzioni generali"));
    thTree.SetSectionPanel(s, ContentOf(60), false);
    thTree.show();
    // Glyph 0 is the one shown while collapsed. After the three toggles below, the section is
    // expanded and shows glyph 1.
    const QImage plus = thTree.GlyphImage(0).toImage();
    EXPECT_EQ(s->Glyph()->pixmap().toImage(), plus);

    QWidget* parts[] = {s->Label(), s->Glyph(), s->HeaderPanel()};
    bool expanded = false;
    for (QWidget* part : parts) {
        // The three clicks alternate the state: expanded (20 + 60 = 80), collapsed (20), expanded
        // again.
        QTest::mouseClick(part, Qt::LeftButton, {}, part == s->HeaderPanel() ? QPoint(250, 10) : QPoint(2, 2));
        expanded = !expanded;
        EXPECT_EQ(s->Expanded(), expanded) << part->metaObject()->className();
        EXPECT_EQ(thTree.height(), (expanded ? 80 : 20) + BorderOf(thTree));
    }
    EXPECT_EQ(s->Glyph()->pixmap().toImage(), thTree.GlyphImage(1).toImage());
}

TEST(ThunderbirdTree, ShowHeadersStylesEveryHeader)
{
    TThunderbirdTree thTree;
    TThunderbirdSection* a = thTree.AddSection(QStringLiteral("A"));
    TThunderbirdSection* b = a->AddChild(QStringLiteral("B"));
    for (TThunderbirdSection* s : {a, b}) {
        EXPECT_EQ(s->HeaderPanel()->BevelOuter(), bvNone);
        EXPECT_EQ(s->HeaderPanel()->Color(), clWhite);
    }
    thTree.SetShowHeaders(true);
    for (TThunderbirdSection* s : {a, b}) {
        EXPECT_EQ(s->HeaderPanel()->BevelOuter(), bvRaised);
        EXPECT_EQ(s->HeaderPanel()->Color(), clBtnFace);
    }
    a->HeaderPanel()->SetColor(clRed);
    // Setting the current value again leaves the headers alone, so the red set by hand survives.
    // Switching back off restores bvNone and white on every header.
    thTree.SetShowHeaders(true); // the same value again changes nothing
    EXPECT_EQ(a->HeaderPanel()->Color(), clRed);
    thTree.SetShowHeaders(false);
    EXPECT_EQ(b->HeaderPanel()->BevelOuter(), bvNone);
    EXPECT_EQ(b->HeaderPanel()->Color(), clWhite);
}

} // namespace
