#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "platform/Status.h"
#include "veltaro/scoring/Ranking.h"

namespace veltaro::console {

// What the score sheet's fields take, as the director types them from the card.
//
// A flight's box: the time as "83.4", "1:23.4" or "1.23.4" (cut to the tenth); for task E
// the target announced before the launch, a slash, then the time ("60/61.4"); a "*" after
// the time for a launch after the end of the working time ("45.2*"), which scores 0.
platform::Result<scoring::Flight> parseFlightBox(const scoring::TaskRules& task, QStringView typed);
QString flightBoxText(const scoring::TaskRules& task, const scoring::Flight& flight);

// The card's marks beside the flights: penalties and the card's verdict, separated by
// spaces or commas, each a letter with its points before it where they are not 100:
//   G      flying outside one's own group's times (test, no-fly)
//   A      task C: landing after the last attempt's landing window
//   S2     a contact in the safety area at flight 2; "300S2" for the 300-point one
//   C      launching outside the field while retrieving
//   150P   a penalty known by its points only
//   NF     the card is not signed: the round scores 0
//   SQ     a round disqualification: 0
struct CardMarks {
    QList<scoring::Penalty> penalties;
    scoring::Verdict verdict = scoring::Verdict::Scored;
    friend bool operator==(const CardMarks&, const CardMarks&) = default;
};
platform::Result<CardMarks> parseCardMarks(QStringView typed);
QString cardMarksText(const CardMarks& marks);
// The marks in words, for the pilot's sheet and a protest: "300 area di sicurezza, volo 2".
QString cardMarksWords(const CardMarks& marks);

// An entry as its fields show it: the boxes, then the marks after a bar ("83.4 45 | S2").
QString entryFieldsText(const scoring::TaskRules* task, const scoring::PilotEntry& entry);

}  // namespace veltaro::console
