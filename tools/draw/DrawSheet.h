#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "DrawnContest.h"
#include "PilotList.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/draw/Draw.h"
#include "veltaro/report/ReportPage.h"

namespace veltaro::drawtool {

// The draw as it is printed and exchanged: the facts that show it fair (the field, the
// seed and method, its quality against the bound), the warnings for rules it bends,
// each round's groups with names, teams and frequencies, each pilot's group round by
// round (the pilots by name), the pair meetings counted against the even spread, and
// who met whom.
struct DrawSheet {
    QString title;
    // ("Seed", "42"), ("Method", ...), ("Pair meetings", ...), in order.
    QList<Fact> facts;
    // Each naming the rule: "F3K.9.1: groups of at least 5 pilots, but ...".
    QStringList warnings;
    // The rounds' groups, each pilot's groups, the meeting counts.
    QList<report::Table> tables;
    // Who met whom: a row a pilot, by number, a column a pilot, "-" for the pilot itself.
    report::Table meetings;
};

// The sheet of the contest drawn from the pilots (in the list's order, as the contest
// numbers them) and the draw made for the request.
DrawSheet drawSheet(const QList<contest::Pilot>& pilots, const contest::Contest& contest,
                    const draw::DrawRequest& request, const draw::Draw& draw);

// As CSV with commas: a row a fact ("Seed,42") and a warning ("Warning,F3K.9.1: ..."),
// then each table after an empty row: its title alone, its headers, its rows; who met
// whom last, whole.
QByteArray drawSheetCsv(const DrawSheet& sheet);
// As a page to print (the same as PDF): who met whom cut into blocks of columns that fit
// the page's width.
QString drawSheetHtml(const DrawSheet& sheet);

}  // namespace veltaro::drawtool
