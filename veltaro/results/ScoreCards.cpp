/*
 * Prints a contest's draw as a PDF of score cards and turns a card's round, group and pilot into a
 * QR text and back. writeScoreCards checks the rounds and measures one card layout for each before
 * it opens the PDF, so a refused request writes nothing. paintCard then draws card after card
 * through CardPainter, which converts millimetres to the writer's dots. Paging and drawing both
 * use the height kept in the layout, so they agree on where one card ends and the next begins.
 */
#include "veltaro/results/ScoreCards.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/qr/QrCode.h"
#include "veltaro/report/ReportPage.h"
#include "veltaro/results/ResultsReport.h"
#include "veltaro/scoring/TaskScore.h"

namespace veltaro::results {
namespace {

using platform::Status;
using scoring::Counting;
using scoring::TaskRules;

// The card's measures, in millimetres.
constexpr double kMarginMm = 10;
// Kept free on all four sides inside the cut lines; layoutFor counts it twice in the height.
constexpr double kPaddingMm = 4;
// Contest, round, task and pilot, and a millimetre under them.
constexpr double kHeaderMm = 22;
constexpr double kRowMm = 6.5;
// Width of the right-hand column with the QR code and the penalties; the flights table gets what
// is left, less a gap of 4 mm.
constexpr double kSideColumnMm = 56;
constexpr double kQrMm = 28;
constexpr double kQrCaptionMm = 3.5;
// The signature lines, under a gap of their own, with their labels.
constexpr double kSignaturesMm = 11;

// One box of the card's flights: its number, and the maximum or the target printed
// beside it.
struct FlightBox {
    int number = 0;
    scoring::Tenths limit = 0;
};

// One round's card, measured once and shared by all its cards. The rules and the task are
// borrowed, so both must outlive the layout.
struct CardLayout {
    const TaskRules* rules = nullptr;
    const fai::Task* task = nullptr;
    QList<FlightBox> boxes;
    double heightMm = 0;
};

// The height follows from the taller of the flights table and the side column, so tasks with few
// flights all get cards of the same height.
CardLayout layoutFor(const TaskRules& rules, const fai::Task& task) {
    CardLayout layout{&rules, &task, {}, 0};
    const int boxes = scoring::flightBoxes(rules);
    for (int i = 0; i < boxes; ++i) {
        const bool ladder = rules.counting == Counting::Ladder;
        // A ladder has a target of its own for each flight, in order; in other tasks the same
        // maximum stands beside every box.
        layout.boxes.append({i + 1, ladder ? rules.targets.value(i) : rules.most});
    }
    // One row more than the boxes, for the headings.
    const double table = (layout.boxes.size() + 1) * kRowMm;
    // The three rows are the "Penalties" heading, "Points" and "Reason"; a row added in paintCard
    // has to be added here too.
    const double side = kQrMm + kQrCaptionMm + 3 * kRowMm;
    // With 6 boxes the table takes 7 * 6.5 = 45.5 mm and the side column 28 + 3.5 + 19.5 = 51 mm,
    // so the card is 8 + 22 + 51 + 11 = 92 mm high. From 7 boxes on (52 mm) the table decides.
    layout.heightMm = 2 * kPaddingMm + kHeaderMm + std::max(table, side) + kSignaturesMm;
    return layout;
}

// Paints in millimetres from the top left of the page's printable area.
class CardPainter {
public:
    // Reads the resolution once, so the writer's resolution has to be set before the painter is
    // made; a later change would leave every measure at the old scale.
    explicit CardPainter(QPdfWriter& writer)
        : painter_(&writer), dotsPerMm_(writer.resolution() / 25.4) {}

    // At 600 dots per inch a millimetre is 600 / 25.4, about 23.6 dots, so a 0.3 mm line is about
    // 7 dots wide.
    double dots(double mm) const { return mm * dotsPerMm_; }
    QRectF rect(double x, double y, double width, double height) const {
        return {dots(x), dots(y), dots(width), dots(height)};
    }

    void text(const QRectF& mm, const QString& text, double points, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(points);
        font.setBold(bold);
        // No ligatures, so that "fl" is read back from the PDF as two letters.
        font.setStyleStrategy(QFont::PreferNoShaping);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const QRectF area = rect(mm.x(), mm.y(), mm.width(), mm.height());
        // Text too wide for its area ends in an ellipsis instead of running into the next box.
        painter_.drawText(area, static_cast<int>(alignment),
                          painter_.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(area.width())));
    }

    void box(const QRectF& mm, double lineMm = 0.3) {
        painter_.setPen(QPen(Qt::black, dots(lineMm)));
        // The painter keeps its brush between calls; without this, boxes drawn after a QR code
        // would be filled black.
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(rect(mm.x(), mm.y(), mm.width(), mm.height()));
    }

    void line(double x1, double y1, double x2, double y2, const QPen& pen) {
        painter_.setPen(pen);
        painter_.drawLine(QPointF(dots(x1), dots(y1)), QPointF(dots(x2), dots(y2)));
    }

    // Draws the code in a square of the given side, quiet zone included. A text that yields no
    // code (width 0) leaves the square empty, and the caption paintCard prints below still names
    // the card.
    void qrCode(const QString& text, double x, double y, double side) {
        const qr::QrModules code = qr::qrModules(text);
        if (code.width == 0) {
            return;
        }
        // The quiet zone lies on both sides, hence twice in the divisor; the modules shrink as the
        // code grows, so the square keeps its size on every card.
        const double module = side / (code.width + 2 * qr::kQuietModules);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::white);
        painter_.drawRect(rect(x, y, side, side));
        painter_.setBrush(Qt::black);
        for (int row = 0; row < code.width; ++row) {
            for (int column = 0; column < code.width; ++column) {
                // The modules are stored row by row, so row 2, column 5 is at 2 * width + 5.
                if (code.dark[row * code.width + column] != 0) {
                    // A hair wider than the module, so neighbours join without a seam.
                    painter_.drawRect(QRectF(dots(x + (column + qr::kQuietModules) * module),
                                             dots(y + (row + qr::kQuietModules) * module),
                                             dots(module) + 1, dots(module) + 1));
                }
            }
        }
    }

private:
    QPainter painter_;
    double dotsPerMm_;
};

// Joins what is known of the pilot and skips the rest, so no stray separators appear: bib 7,
// nation "ITA" and team "Blue" with no class or frequency give "bib 7 · ITA · Blue". A bib of 0
// counts as none.
QString pilotDetails(const contest::Pilot& pilot) {
    QStringList details;
    if (pilot.bib > 0) {
        details.append(QStringLiteral("bib %1").arg(pilot.bib));
    }
    for (const QString& field : {pilot.nation, pilot.pilotClass, pilot.team, pilot.frequency}) {
        if (!field.isEmpty()) {
            details.append(field);
        }
    }
    return details.join(QStringLiteral(" · "));
}

// Draws one card with its upper edge at `top`, working down from the header by fixed offsets. The
// sums here must match those in layoutFor, or the parts overlap or run past the cut line.
void paintCard(CardPainter& out, double top, double width, const CardLayout& layout, const QString& contestName,
               const CardId& card, bool reflight, const contest::Pilot& pilot) {
    const TaskRules& rules = *layout.rules;
    const double left = kPaddingMm;
    const double inner = width - 2 * kPaddingMm;
    double y = top + kPaddingMm;

    out.text({left, y, inner, 4}, contestName, 9);
    // The round goes in first, then the three texts in a single arg() call, which replaces them in
    // one pass; a group name holding "%3" is therefore printed as it is.
    out.text({left, y + 4, inner, 6.5},
             QStringLiteral("Round %1   Group %2   Task %3%4")
                 .arg(card.round)
                 .arg(card.group, rules.id, reflight ? QStringLiteral("   Re-flight") : QString()),
             13, true);
    out.text({left, y + 10.5, inner, 4},
             QStringLiteral("%1: %2").arg(layout.task->name.english, layout.task->rule.english), 8.5);
    const QString details = pilotDetails(pilot);
    // The name is put in last, so a '%' in it is not taken for a place marker.
    out.text({left, y + 14.5, inner, 6.5},
             QStringLiteral("Pilot %1   %2").arg(pilot.number).arg(pilot.name), 13, true);
    if (!details.isEmpty()) {
        out.text({left, y + 14.5, inner, 6.5}, details, 9, false, Qt::AlignRight | Qt::AlignVCenter);
    }
    y += kHeaderMm;

    // The flights: number, maximum or target, (task E: the target called), time.
    const bool poker = rules.counting == Counting::Poker;
    const bool ladder = rules.counting == Counting::Ladder;
    // On A4 with 10 mm margins the printable width is 190 mm, so inner is 182 and the table 182 -
    // 56 - 4 = 122 mm. That leaves 80 mm for the time, or 50 mm when the called target needs its
    // column.
    const double tableWidth = inner - kSideColumnMm - 4;
    const double numberWidth = 20;
    const double limitWidth = 22;
    const double calledWidth = poker ? 30 : 0;
    const double timeWidth = tableWidth - numberWidth - limitWidth - calledWidth;
    const QString numberHeading = rules.counting == Counting::AllUp ? QStringLiteral("Attempt")
                                                                    : QStringLiteral("Flight");
    // Row 0 is the headings and row n the nth flight. y must already stand below the header, since
    // it is captured by reference.
    const auto cell = [&](double x, double w, double row, const QString& text, bool bold = false) {
        const QRectF area{x, y + row * kRowMm, w, kRowMm};
        out.box(area);
        out.text(area.adjusted(1.5, 0, -1.5, 0), text, 9, bold);
    };
    const double xLimit = left + numberWidth;
    const double xCalled = xLimit + limitWidth;
    const double xTime = xCalled + calledWidth;
    cell(left, numberWidth, 0, numberHeading, true);
    cell(xLimit, limitWidth, 0, ladder ? QStringLiteral("Target") : QStringLiteral("Max"), true);
    if (poker) {
        cell(xCalled, calledWidth, 0, QStringLiteral("Target called"), true);
    }
    cell(xTime, timeWidth, 0, QStringLiteral("Time"), true);
    for (qsizetype i = 0; i < layout.boxes.size(); ++i) {
        const FlightBox& flight = layout.boxes[i];
        const double row = static_cast<double>(i) + 1;
        cell(left, numberWidth, row, QString::number(flight.number));
        cell(xLimit, limitWidth, row, QStringLiteral("%1 s").arg(scoring::formatTenths(flight.limit)));
        if (poker) {
            // Left empty, like the time, to be filled in by hand.
            cell(xCalled, calledWidth, row, {});
        }
        cell(xTime, timeWidth, row, {});
    }

    // The QR code and the penalties beside the flights.
    const double side = left + inner - kSideColumnMm;
    const QString code = cardCode(card);
    // Flush with the right edge of the side column, with the same text in small print beneath it.
    out.qrCode(code, side + kSideColumnMm - kQrMm, y, kQrMm);
    out.text({side, y + kQrMm, kSideColumnMm, kQrCaptionMm}, code, 6, false, Qt::AlignRight | Qt::AlignVCenter);
    const double penalties = y + kQrMm + kQrCaptionMm;
    const QRectF heading{side, penalties, kSideColumnMm, kRowMm};
    out.box(heading);
    out.text(heading.adjusted(1.5, 0, -1.5, 0), QStringLiteral("Penalties"), 9, true);
    for (int row = 1; row <= 2; ++row) {
        const QRectF label{side, penalties + row * kRowMm, 18, kRowMm};
        out.box(label);
        out.box({side + 18, penalties + row * kRowMm, kSideColumnMm - 18, kRowMm});
        out.text(label.adjusted(1.5, 0, -1.5, 0), row == 1 ? QStringLiteral("Points") : QStringLiteral("Reason"), 9);
    }

    // The signatures: the pilot's, which the rules require, and the timekeeper's.
    const double signatures = top + layout.heightMm - kPaddingMm - 4;
    const QPen ink(Qt::black, out.dots(0.3));
    const double half = inner / 2;
    out.line(left, signatures, left + half - 6, signatures, ink);
    out.line(left + half + 6, signatures, left + inner, signatures, ink);
    out.text({left, signatures, half - 6, 4}, QStringLiteral("Pilot's signature"), 8);
    out.text({left + half + 6, signatures, half - 6, 4}, QStringLiteral("Timekeeper: name and signature"), 8);
}

}  // namespace

// Round 3, group "B 2" and pilot 17 give "veltaro-card:R3:GB%202:P17". Encoding also hides any ':'
// in the group's name, so the separators stay unambiguous.
QString cardCode(const CardId& card) {
    // Put together piece by piece: the encoded group holds '%', which arg() would replace.
    return QLatin1String(kCardCodePrefix) + u'R' + QString::number(card.round) + QStringLiteral(":G") +
           QString::fromLatin1(QUrl::toPercentEncoding(card.group)) + QStringLiteral(":P") +
           QString::number(card.pilot);
}

// Takes rounds 1 to 99 and pilots 1 to 9999 without leading zeros, and only if the whole text
// matches. The prefix is spelled out in the pattern, so it must change together with
// kCardCodePrefix.
std::optional<CardId> parseCardCode(QStringView code) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("veltaro-card:R([1-9][0-9]?):G((?:[A-Za-z0-9._~-]|%[0-9A-Fa-f]{2})+):P([1-9][0-9]{0,3})")));
    const QRegularExpressionMatch match = form.match(code.toString());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString group = QUrl::fromPercentEncoding(match.captured(2).toLatin1());
    // A name of nothing but spaces ("%20") is no group, and bytes that are not UTF-8 ("%FF")
    // decode to the replacement character; both are refused.
    if (group.trimmed().isEmpty() || group.contains(QChar::ReplacementCharacter)) {
        return std::nullopt;
    }
    return CardId{match.captured(1).toInt(), group, match.captured(3).toInt()};
}

// A round of 0 or less means all rounds; undrawn ones are then skipped, and it fails only if none
// has a draw. An unknown task fails the whole request, even in a round without groups.
Status writeScoreCards(const QString& path, const contest::Contest& contest, int round) {
    const qsizetype rounds = contest.rounds().size();
    if (round > rounds) {
        return Status::failure(QStringLiteral("the contest has %1 rounds, not round %2").arg(rounds).arg(round));
    }
    struct Printed {
        int round;
        CardLayout layout;
    };
    // Filled completely before the PDF is begun, so the drawing below has no failure of its own to
    // report.
    QList<Printed> printed;
    for (int number = round > 0 ? round : 1; number <= (round > 0 ? round : rounds); ++number) {
        const contest::Round& drawn = contest.rounds()[number - 1];
        const TaskRules* rules = scoring::taskRules(drawn.taskId);
        const fai::Task* task = fai::TaskCatalogue::find(drawn.taskId);
        if (rules == nullptr || task == nullptr) {
            return Status::failure(QStringLiteral("round %1: \"%2\" is not a task").arg(number).arg(drawn.taskId));
        }
        if (!drawn.groups.isEmpty()) {
            printed.append({number, layoutFor(*rules, *task)});
        }
    }
    if (printed.isEmpty()) {
        return Status::failure(round > 0 ? QStringLiteral("round %1 has no draw yet").arg(round)
                                         : QStringLiteral("the contest has no draw yet"));
    }
    const QString title = contest.name().isEmpty() ? QStringLiteral("Score cards")
                                                   : QStringLiteral("%1: score cards").arg(contest.name());
    return report::writePdfFile(
        path, title,
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                    QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter),
        [&](QPdfWriter& writer) {
            // Has to come before CardPainter is made, which starts painting on the writer and
            // takes its scale from it.
            writer.setResolution(600);
            CardPainter out(writer);
            // The writer gives its printable area in dots; dividing by the dots of one millimetre
            // brings it back to the card's unit.
            const double pageWidth = writer.width() / out.dots(1);
            const double pageHeight = writer.height() / out.dots(1);
            const QPen cut(Qt::gray, out.dots(0.25), Qt::DashLine);
            bool firstPage = true;
            for (const Printed& one : printed) {
                // 277 mm of printable height holds three cards of 92 mm, but only two of 93 mm. A
                // card higher than the page still gets a page, as 0 would never match onPage
                // below.
                const int perPage = std::max(1, static_cast<int>(pageHeight / one.layout.heightMm));
                // Each round from a page of its own, its cards of the same height.
                int onPage = 0;
                for (const contest::Group& group : contest.rounds()[one.round - 1].groups) {
                    // onPage runs on from group to group, so a new group continues on the same
                    // page.
                    for (qsizetype i = 0; i < group.pilots.size(); ++i, ++onPage) {
                        if (onPage == perPage) {
                            onPage = 0;
                        }
                        // The writer starts with a page already open, so the very first card must
                        // not ask for one. With three cards a page, the fourth finds onPage at 3,
                        // resets it to 0 and opens the next page.
                        if (onPage == 0 && !firstPage) {
                            writer.newPage();
                        }
                        firstPage = false;
                        const double top = onPage * one.layout.heightMm;
                        // When the contest has no pilot of this number, a default one is printed,
                        // while the code still carries the number from the draw.
                        const contest::Pilot* pilot = contest.pilot(group.pilots[i]);
                        paintCard(out, top, pageWidth, one.layout, contest.name(),
                                  {one.round, group.name, group.pilots[i]}, !group.reflyers.isEmpty(),
                                  pilot != nullptr ? *pilot : contest::Pilot());
                        out.line(0, top + one.layout.heightMm, pageWidth, top + one.layout.heightMm, cut);
                    }
                }
            }
        });
}

}  // namespace veltaro::results
