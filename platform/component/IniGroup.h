#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform::component {

using IniKeys = QList<QPair<QString, QString>>;

// Edits one group of an INI file's text and keeps every other byte as it was: other
// groups, comments, line endings and bytes that are not UTF-8. Group names are
// matched without regard to case. The comment and blank lines at the end of a
// group are left in place, as they usually introduce the group after it.
//
// withIniGroup replaces the first group of that name (and drops any later one) or,
// without one, appends it; new lines take the file's line ending. Values are written
// in the form QSettings reads back: quoted when they hold anything but plain path
// characters.
QByteArray withIniGroup(const QByteArray& ini, const QString& group, const IniKeys& keys);
QByteArray withoutIniGroup(const QByteArray& ini, const QString& group);

}  // namespace platform::component
