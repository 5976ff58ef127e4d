// Arbitrary saved property sets in their text form, read into a Clock the way a host
// loads a window, then run for a moment: the reader stores what the set holds
// unchecked, nothing crashes, and a set written back reads back the same.
//
// Input: one byte of flags (bit 0 UserMode, bit 1 run the clock for a moment after
// loading, with a count started), then the text of the set.

#include <cstddef>
#include <cstdint>

#include "FuzzClock.h"

namespace {

using namespace kronel::fuzzing;
using platform::component::PropertyBag;
namespace member = kronel::member;

// The text form keeps every entry with its type.
void expectTextRoundTrip(const PropertyBag& bag, const char* rule) {
    const QString text = bag.toText();
    if (PropertyBag::fromText(text).entries() != bag.entries()) {
        fail(rule, text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzClock& clock = fuzzClock();
    const uint8_t flags = data[0];
    clock.proxy->setUserMode((flags & 1) != 0);
    const PropertyBag saved = PropertyBag::fromText(QString::fromUtf8(
        reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    expectTextRoundTrip(saved, "a set read from text reads back the same");

    clock.proxy->control().readProperties(saved);
    const QString alarm =
        saved.read(QStringLiteral("ImpostaSveglia"), QString::fromLatin1(kronel::kUnsetAlarmText))
            .toString();
    const QString preset =
        saved.read(QStringLiteral("ImpostaCountReverse"), QString::fromLatin1(kronel::kZeroClockText))
            .toString();
    if (clock.text(member::ImpostaSveglia) != alarm ||
        clock.text(member::ImpostaCountReverse) != preset) {
        fail("the reader stores the saved texts unchecked", alarm + QLatin1Char(' ') + preset);
    }

    // The loaded mode and texts drive the counting and the time of day for a moment:
    // a countdown or stopwatch from an unchecked preset, the time of day with any offset.
    if (flags & 2) {
        clock.call(member::CronoStart);
        clock.runtime.advance(200);
        clock.call(member::CronoStop);
    }
    clock.put(member::EnableClock, false);

    PropertyBag written;
    clock.proxy->control().writeProperties(written);
    expectTextRoundTrip(written, "a written set reads back the same");
    return 0;
}
