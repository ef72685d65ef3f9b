#pragma once

#include <QStringList>

class QWidget;

// What a user sees wrong at once in a shown window, one line a fault, each naming the widget by the
// object names down from the window. Widgets of the window only: its pop-ups and tool windows are
// windows of their own.

// A window not whole inside the available area of its screen (without panels and docks): its
// bottom, with its buttons and status, or its right side out of reach.
QStringList FinestraFuoriSchermo(const QWidget& Finestra);

// Controls placed smaller than their minimum size hint: text cut, edits too low to read. Left out:
// what is not on the screen (hidden, or in a widget fixed to a line or to nothing on purpose), the
// parts a Qt control arranges inside itself (a combo's edit, a scroll area's bars), page controls
// themselves (they need the room of their largest page, shown or not; the page shown is checked)
// and a direction the control's size policy ignores.
QStringList ControlliSchiacciati(const QWidget& Finestra);

// Controls reaching beyond the left or right edge of what holds them: a page made wider than its
// window, what it shows at its right cut off or reached only by scrolling sideways.
QStringList ControlliOltreIlBordo(const QWidget& Finestra);

// Controls the user cannot bring into sight: outside what holds them on the way up to the window,
// where no scroll area between can scroll them in.
QStringList ControlliFuoriPortata(const QWidget& Finestra);

// Grids of the archive too low to show four rows.
QStringList GriglieBasse(const QWidget& Finestra);

// Grid columns narrower than their titles (with the ordering arrow where it shows).
QStringList TitoliTagliati(const QWidget& Finestra);

// Grid cells whose value the column cuts, in the rows shown: a date or a number always (its column
// is made for it), a text while the grid has the room to show it whole or a character more of it:
// beyond its last column, in text columns wider than their titles and values, in the grids beside
// it in the same layout beyond their least width. Columns of numbers or dates may be given widths
// wider than their values.
QStringList ValoriTagliati(const QWidget& Finestra);

// Grids too narrow to show even their first column whole: no title can be read.
QStringList GriglieStrette(const QWidget& Finestra);

// Columns of the archive's grids out of sight: a column that ends beyond the grid's right edge while
// the grid has the width for every title (and for the dates and numbers shown).
QStringList ColonneFuoriVista(const QWidget& Finestra);

// Grids of the archive whose columns end short of the grid's right edge by more than a scroll bar:
// part of the title row left empty.
QStringList ColonneCorte(const QWidget& Finestra);

// Bands left empty: a status or tool bar in its window's layout taller by a line of text than the
// tallest of what it shows, holding the room of something hidden.
QStringList BandeVuote(const QWidget& Finestra);

// Tool bars that hide buttons behind their extension arrow, tab bars that hide tabs behind theirs.
QStringList BarreTroncate(const QWidget& Finestra);

// Grid titles that are column names: a field shown without a caption, or a title written like a
// name (upper-case words joined by underscores).
QStringList TitoliGrezzi(const QWidget& Finestra);

// Steps of Enter that go back on the page: from a control to one above it (not in a column to its
// right) or to its left on the same line, walking each shown form from its first control until
// the focus comes round, leaves the form or stays. Forms are the widgets Enter moves through (a
// "TastoInvio" child); the focus goes back where it was.
QStringList InvioAllIndietro(QWidget& Finestra);
