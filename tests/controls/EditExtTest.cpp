/*
 * Tests the edit's key filter by data type, its focus colour and the group box caption. Each key
 * case builds its own ScriptedUi, which counts beeps, so counts start at zero, and FormatSettings
 * supplies the decimal separator that float edits accept. Caption position is checked as a pure
 * function; the embossed caption by counting painted pixels.
 */
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "EditExt.h"
#include "GroupBoxExt.h"
#include "core/ScriptedUi.h"

using namespace Vcl;

namespace {

// One typing case: data type and separator set before typing, the characters typed, the text that
// must remain and the beeps expected.
struct KeyCase {
    const char* name;
    TDataType type;
    QChar decimalSeparator;
    QString typed;
    QString shown;
    int beeps;
};

TEST(EditExt, KeyFilterByDataType)
{
    // Integer edits take digits and either sign at any position; float edits also take 'e' but
    // only the configured separator, so the other one beeps and is dropped.
    const KeyCase cases[] = {
        {"integer: letters and points beep", dtInteger, u',', QStringLiteral("1a.2"), QStringLiteral("12"), 2},
        {"integer: signs anywhere", dtInteger, u',', QStringLiteral("-1+2-"), QStringLiteral("-1+2-"), 0},
        {"float with comma", dtFloat, u',', QStringLiteral("1,5.3e2"), QStringLiteral("1,53e2"), 1},
        {"float with point", dtFloat, u'.', QStringLiteral("1,5.3"), QStringLiteral("15.3"), 1},
        {"string takes everything", dtString, u',', QStringLiteral("a.,;!"), QStringLiteral("a.,;!"), 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        TEditExt edit;
        FormatSettings formats;
        formats.decimalSeparator = c.decimalSeparator;
        edit.SetDataType(c.type, formats);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(ui.beeps(), c.beeps);
    }
}

// A paste, typed as a character, beeps in a number edit; the keys that type nothing keep their
// meaning: select all selects, Enter and Esc reach the dialog's buttons.
TEST(EditExt, ControlCharactersBeepInNumericEditsButSelectAllAndTheDialogKeysPass)
{
    ScriptedUi ui;
    QDialog dialogo;
    auto* edit = new TEditExt(&dialogo);
    edit->SetDataType(dtInteger);
    QTest::keyClicks(edit, QStringLiteral("123"));
    // Backspace edits without a beep.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(ui.beeps(), 0);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui.beeps(), 1);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(ui.beeps(), 1);

    dialogo.show();
    // Esc is not swallowed by the edit: the dialog closes as rejected, with no beep.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
}

TEST(EditExt, ChangingTheDataTypeClearsSilently)
{
    TEditExt edit;
    edit.setText(QStringLiteral("abc"));
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    // Switching the type empties the text without emitting textChanged; setting the same type
    // again empties it too.
    edit.SetDataType(dtFloat);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    edit.setText(QStringLiteral("1"));
    edit.SetDataType(dtFloat);
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(EditExt, EnterColourWhileFocused)
{
    QWidget form;
    auto* first = new TEditExt(&form);
    auto* other = new QLineEdit(&form);
    other->move(0, 40);
    form.show();
    QApplication::setActiveWindow(&form);
    other->setFocus();
    first->SetColor(clAqua); // changed while unfocused
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    // While focused the edit shows RGB(255, 255, 221); the colour set while unfocused comes back
    // on leaving.
    EXPECT_EQ(first->Color(), RGB(255, 255, 221));
    other->setFocus();
    EXPECT_EQ(first->Color(), clAqua);
}

TEST(GroupBoxExt, CaptionPositions)
{
    // Width 200, caption 50: left gives 8, right 200 − 50 − 8 = 142, centre (200 − 51) / 2 = 74.5
    // cut to 74. With the last flag true, both centre and left give 142.
    EXPECT_EQ(TGroupBoxExt::CaptionLeft(taLeftJustify, 200, 50, false), 8);
    EXPECT_EQ(TGroupBoxExt::CaptionLeft(taRightJustify, 200, 50, false), 142);
    EXPECT_EQ(TGroupBoxExt::CaptionLeft(taCenter, 200, 51, false), 74);
    EXPECT_EQ(TGroupBoxExt::CaptionLeft(taCenter, 200, 50, true), 142);
    EXPECT_EQ(TGroupBoxExt::CaptionLeft(taLeftJustify, 200, 50, true), 142);
}

TEST(GroupBoxExt, DisabledCaptionIsEmbossed)
{
    TGroupBoxExt box;
    box.setTitle(QStringLiteral("Strumenti esterni"));
    box.resize(200, 80);
    // Counts pixels of exactly one colour in x 20..99 and in the rows above the frame line, where
    // the caption text is drawn.
    const auto count = [&box](TColor color) {
        const QImage image = box.grab().toImage();
        int n = 0;
        for (int x = 20; x < 100; ++x)
            for (int y = 0; y < 5 + QFontMetrics(box.font()).height() / 2 - 2; ++y)
                n += image.pixelColor(x, y) == toQColor(color);
        return n;
    };
    EXPECT_GT(count(clWindowText), 0);
    box.setEnabled(false);
    // Disabled, the caption has no window-text pixels but both shadow and highlight ones.
    EXPECT_EQ(count(clWindowText), 0);
    EXPECT_GT(count(clBtnShadow), 0);
    EXPECT_GT(count(clBtnHighlight), 0);
}

} // namespace
