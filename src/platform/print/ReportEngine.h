#pragma once

#include "PreparedReport.h"

struct Report;

// Lays a report out into pages: runs through the rows of its data bands (moving their data sets),
// evaluates the texts, breaks them into lines, grows the stretching rows and breaks the pages. A
// row that fits on a page is never split between two; only a row taller than a whole page is
// continued on the next, line by line. The page numbers are filled in once the count is known.
PreparedReport prepareReport(Report& report);
