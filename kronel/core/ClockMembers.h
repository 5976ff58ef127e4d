#pragma once

#include <QColor>
#include <QtGlobal>

#include "platform/component/TypeLibrary.h"

// The Clock's contract with its hosts: how a host names the class, the ids it calls
// and hears by, and the values those carry. Hosts, forms and saved property sets rely
// on every value here, so none of them ever changes.
namespace kronel {

inline constexpr auto kClockProgId = "Kronel.Clock";
inline constexpr auto kClockClassId = "{8C4B2E61-3F0A-4D7B-9E15-6A2C1D0F4B37}";

// The modes of a Clock, the values of its Tipo property.
enum Tipox : qint32 { ora = 1, Ora24 = 2, Cronometro = 3, CountDown = 4 };

// The Fuso enumeration, the values of FusoOrario: local time, then "OraAdd + 1" to
// "OraAdd + 12" hours ahead, then "OraAdd - 1" to "OraAdd - 11" hours behind.
inline constexpr qint32 kFusoLocal = 0;
inline constexpr int kFusoMostHoursAhead = 12;
inline constexpr int kFusoMostHoursBehind = 11;
constexpr qint32 fusoAhead(int hours) {
    return hours;
}
constexpr qint32 fusoBehind(int hours) {
    return kFusoMostHoursAhead + hours;
}

// The clock text of zero time, and the alarm text that matches no time.
inline constexpr auto kZeroClockText = "00.00.00";
inline constexpr auto kUnsetAlarmText = "hh.mm.ss";

// BorderColor is an OLE_COLOR: red in the low byte, then green, then blue.
inline quint32 toOleColor(const QColor& color) {
    return static_cast<quint32>(color.red()) | static_cast<quint32>(color.green()) << 8 |
           static_cast<quint32>(color.blue()) << 16;
}
inline QColor fromOleColor(quint32 color) {
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

// The face as the control's invokable methods show it (cellGlyph, notifyCell): a row
// of twelve cells, each showing one of fourteen glyphs by 1-based index, 0 for none.
inline constexpr int kCellCount = 12;
inline constexpr int kGlyphCount = 14;
inline constexpr int kAmGlyph = 11;
inline constexpr int kColonGlyph = 13;
inline constexpr int kPmGlyph = 14;

// The glyph that shows the digit value (0 to 9).
constexpr int glyphForDigit(int value) {
    return value + 1;
}

// What a cell reports of the mouse (notifyCell's kind).
enum class CellNotificationKind {
    Click = 0,
    DblClick = 1,
    MouseDown = 2,
    MouseMove = 3,
    MouseUp = 4
};

}  // namespace kronel

// The member ids of the _Clock dispatch interface.
namespace kronel::member {

using platform::component::DispId;

constexpr DispId BorderColor = 0x68030009;
constexpr DispId ImpostaSveglia = 0x68030008;
constexpr DispId Tipo = 0x68030007;
constexpr DispId Azzera = 0x60030018;
constexpr DispId CronoStart = 0x60030019;
constexpr DispId CronoStop = 0x6003001a;
constexpr DispId CronoPause = 0x6003001b;
constexpr DispId ImpostaCountReverse = 0x68030006;
constexpr DispId ClockToString = 0x68030005;
constexpr DispId EnableEdit = 0x68030004;
constexpr DispId StringToClock = 0x68030003;
constexpr DispId hWnd = 0x68030002;
constexpr DispId EnableClock = 0x68030001;
constexpr DispId FusoOrario = 0x68030000;
constexpr DispId SetLocalTime = 0x60030023;

}  // namespace kronel::member

// The event ids of the __Clock event interface. The mouse events carry Button, Shift,
// X and Y; the others carry nothing.
namespace kronel::event {

constexpr int EndContDown = 1;
constexpr int Sveglia = 2;
constexpr int Click = 3;
constexpr int DblClick = 4;
constexpr int MouseDown = 5;
constexpr int MouseMove = 6;
constexpr int MouseUp = 7;

}  // namespace kronel::event
