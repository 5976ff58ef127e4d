#include "veltaro/day/DayResume.h"

namespace veltaro::day {

std::optional<DayPosition> resumePosition(const contest::Contest&, const QList<contest::Progress>&,
                                          const DaySettings&, qint64) {
    return std::nullopt;
}

}  // namespace veltaro::day
