#pragma once

#include <QString>

class QTranslator;

namespace veltaro {

// Installs Qt's own Italian texts (the standard buttons of message boxes read "Sì" and
// "No") from folder, whatever the system's language, since the program speaks only
// Italian. Returns the translator, owned by the application, or null when folder holds
// no such translations: Qt's English texts then stay.
QTranslator* installQtItalianTranslations(const QString& folder);

}  // namespace veltaro
