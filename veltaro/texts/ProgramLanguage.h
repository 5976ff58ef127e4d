#pragma once

#include <QString>

#include "veltaro/fai/LocalText.h"

namespace veltaro::texts {

// The language the program speaks to the operator: Italian, its own, unless English is
// chosen. Its texts are written in Italian (the catalogue, the widgets' tr() sources);
// translations/veltaro_en.ts gives them in English, compiled into the program at build.
// A call-up's language is not this one: it stays the day's own setting.

// The language chosen in the console, kept in settingsFile's [console] group; with none
// kept, English on a system whose language is English, else Italian.
fai::Language chosenLanguage(const QString& settingsFile);
void rememberLanguage(const QString& settingsFile, fai::Language language);

// Speaks language from now on: the program's texts and Qt's own (the standard buttons of
// a box read "Sì" and "No" in Italian), from qtFolder, Qt's translations. Widgets built
// before are told by a QEvent::LanguageChange. False when a translation is missing (Qt's
// own not installed, say): the texts that have none stay as they are written.
bool useLanguage(fai::Language language, const QString& qtFolder);
// From the folder Qt was installed with.
bool useLanguage(fai::Language language);
// The one in use: Italian until useLanguage() chooses another.
fai::Language programLanguage();

}  // namespace veltaro::texts
