#pragma once

#include <QString>
#include <QVariant>

namespace platform::component {

// The platform's error for a value that is not of the type it is given as.
inline constexpr int kTypeMismatch = 13;

// A value a host passes to a typed member (a property let, a method's argument),
// converted to the member's type. A value converts only when it does so exactly;
// any other raises ComError kTypeMismatch "Type mismatch", before the member runs.
//
// Long: an integer, a real without a fraction or a text of a whole number, within
// 32 bits; a Boolean is its 16-bit value (True -1).
qint32 toLong(const QVariant& value);
// OLE_COLOR: as Long, and also up to 0xFFFFFFFF; a negative Long gives the same bits.
quint32 toColor(const QVariant& value);
// Boolean: a Boolean, any number convertible to Long (non-zero is True), or the text
// "True" or "False" (in any case) or of such a number.
bool toBoolean(const QVariant& value);
// String: a text as it is, a number as its decimal text, a Boolean as "True" or
// "False".
QString toText(const QVariant& value);

}  // namespace platform::component
