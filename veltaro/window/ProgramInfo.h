#pragma once

#include <QIcon>
#include <QString>

namespace veltaro {

// What the program says about itself: in the title bars, the about box and the
// message boxes that carry the program's title.
QString programTitle();
QString programVersion();
// The release date, day-month-year.
QString releaseDate();
// A stopwatch face, drawn rather than shipped so it stays sharp at any size.
QIcon programIcon();

}  // namespace veltaro
