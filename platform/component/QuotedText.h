#pragma once

#include <QString>

namespace platform::component {

// A text in double quotes with \" \\ \n and \r escaped: the form in which both the saved
// property sets and the component registry file (as QSettings reads it) hold texts.
QString quotedText(const QString& text);

}  // namespace platform::component
