#include "core/DatePicker.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The picker's edit, reachable from outside as a user sees it: the text with its cursor.
class Picker : public DatePicker {
public:
    using DatePicker::lineEdit;
};

} // namespace

// A click into a part of the date and the digits typed replace that part, as in the program's
// other date edits.
TEST(DatePicker, DigitsTypedAfterAClickReplaceThePartClicked)
{
    const struct {
        int posizione; // where the click lands, between two characters of "17/12/2026"
        const char* cifre;
        QDate attesa;
    } casi[] = {
        {1, "05", QDate(2026, 12, 5)},
        {4, "03", QDate(2026, 3, 17)},
        {8, "2027", QDate(2027, 12, 17)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.posizione);
        Picker data;
        data.setDate(QDate(2026, 12, 17));
        data.show();
        QApplication::setActiveWindow(&data);
        QLineEdit* edit = data.lineEdit();
        edit->setCursorPosition(caso.posizione);
        const QPoint punto = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        edit->setCursorPosition(0);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, punto);
        ASSERT_TRUE(data.hasFocus());
        QTest::keyClicks(edit, QString::fromLatin1(caso.cifre));
        EXPECT_EQ(data.date(), caso.attesa) << data.text().toStdString();
    }
}
