#pragma once

#include <QString>

class DbGrid;

// The user's arrangement of each on-screen grid, kept between runs in Griglie/<name>.grd, and the
// striped look every grid shares.
//
// Layout file: UTF-8 text, one shown column a line in display order, "FIELD=width" with the field
// name and the column's width in pixels (a line with only "FIELD" keeps the grid's own width).
// Blank lines are ignored. A file with no column, or with any line that does not read so, or whose
// columns the open query has none of, leaves the grid as its form designed it.

// The folder of the layout files; empty (the default): the program's Griglie folder.
void ImpostaCartellaGriglie(const QString& Cartella);
QString CartellaGriglie();

// Applies the layout file NomeFile to the grid, when there is a usable one.
void CaricaGriglia(DbGrid& Griglia, const QString& NomeFile);
// Writes the grid's shown columns to NomeFile, replacing it whole or not at all. A grid without
// columns leaves the file as it is. A failure is shown to the user and answers false: the caller's
// form closes anyway, as losing a column arrangement is no reason to keep a window open.
bool SalvaGriglia(const DbGrid& Griglia, const QString& NomeFile);

// Gives the grid white odd rows and button-face even rows (the first row is row 1); the current
// row keeps the grid's own highlight while its record is being edited.
void ColoreRigheAlterne(DbGrid& Griglia);
