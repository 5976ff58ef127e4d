#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "platform/Status.h"
#include "veltaro/contest/Contest.h"

namespace veltaro::results {

// Which card a printed score card is: the round (from 1), the group's name and the
// pilot's number.
struct CardId {
    int round = 0;
    QString group;
    int pilot = 0;
    friend bool operator==(const CardId&, const CardId&) = default;
};

// How every card's QR code begins.
inline constexpr char kCardCodePrefix[] = "veltaro-card:";

// The text of a card's QR code, for the console to jump to the card:
// "veltaro-card:R3:GB:P17", the group's name percent-encoded beyond letters, digits
// and "-._~" (group "B 2" is "GB%202").
QString cardCode(const CardId& card);
// The card a code names, or none for a text that is not a card's code.
std::optional<CardId> parseCardCode(QStringView code);

// The score cards of round `round` (from 1), or of every round when 0, as an A4 PDF
// written whole or not at all: round by round (each from a new page) and group by group
// in the draw's order, as many cards a page as fit, cut lines between them.
// A card has the contest, round, group, task (and "Re-flight" on a re-flight group's) and pilot, a box for each flight (each
// launch or attempt the task allows; the counted flights and spare boxes where the
// launches are not limited) with the task's maximum or target beside it, a box for
// penalties, the pilot's and the timekeeper's signature lines, and its QR code. Needs a
// QGuiApplication.
platform::Status writeScoreCards(const QString& path, const contest::Contest& contest, int round);

}  // namespace veltaro::results
