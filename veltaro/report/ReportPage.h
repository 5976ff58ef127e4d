#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Status.h"

namespace veltaro::report {

// A table of a published page: its title, its column headers and its rows of cells.
struct Table {
    QString title;
    QStringList headers;
    QList<QStringList> rows;
};

// The table's headers and rows as CSV with commas (no title).
QByteArray tableCsv(const Table& table);

// A page of its own: the title, plain lines, notes in red (warnings), then the tables,
// numbers to the right and text to the left, with a style sheet for the screen and one
// for print (A4 landscape, headers repeated on each page).
QString htmlPage(const QString& title, const QStringList& lines, const QStringList& notes,
                 const QList<Table>& tables);

// Written whole or not at all: into a file beside it, renamed over it once complete.
platform::Status writeAtomically(const QString& path, const QByteArray& bytes);
// A PDF by Qt's own writer (needs a QGuiApplication), atomically, the application's name
// as its creator: paint draws its pages.
platform::Status writePdfFile(const QString& path, const QString& title, const QPageLayout& layout,
                              const std::function<void(QPdfWriter&)>& paint);
// The HTML page as an A4 landscape PDF, atomically.
platform::Status writePdf(const QString& path, const QString& html, const QString& title);

// The application a tool runs in: a QGuiApplication on the offscreen platform (unless
// one is set) when it writes a PDF, which needs Qt Gui but no display; otherwise a
// QCoreApplication. The tools speak English, whatever the system's language: their own
// words and the catalogue's (a CSV refused, a store that does not open) in one language,
// the same for every director and script that reads them.
std::unique_ptr<QCoreApplication> toolApplication(int& argc, char** argv, bool pdf);

}  // namespace veltaro::report
