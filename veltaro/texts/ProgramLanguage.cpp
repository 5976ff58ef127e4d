/*
 * Switches the language of the program's texts by swapping Qt translators, and keeps the
 * operator's choice in an INI file. useLanguage() first removes both translators, then records the
 * language and installs the single catalogue that language needs, so at most one of the two slots
 * is filled. The recorded language and the slots are shared by the whole process.
 */
#include "veltaro/texts/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace veltaro::texts {
namespace {

constexpr auto kKey = "console/language";

fai::Language inUse = fai::Language::Italian;

// Replaced whenever the language changes; owned by the application.
QTranslator* programTexts = nullptr;
QTranslator* qtTexts = nullptr;

// Taking the slot by reference lets it be nulled after the delete, so a second call on the same
// slot does nothing.
void uninstall(QTranslator*& translator) {
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
}

bool install(QTranslator*& slot, const QString& name, const QString& folder,
             QLocale::Language language) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // QTranslator joins name, underscore and locale, so "qtbase" with Italian can find
    // qtbase_it.qm in the folder.
    if (!translator->load(QLocale(language), name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    // Filled once loading and installing have both succeeded, so a slot holds either null or an
    // installed translator.
    slot = translator;
    return true;
}

}  // namespace

fai::Language chosenLanguage(const QString& settingsFile) {
    const QString kept = settingsFile.isEmpty()
                             ? QString()
                             : QSettings(settingsFile, QSettings::IniFormat).value(kKey).toString();
    if (kept == QLatin1String("en")) {
        return fai::Language::English;
    }
    if (kept == QLatin1String("it")) {
        return fai::Language::Italian;
    }
    // Reached for a missing value and for one that is neither "en" nor "it"; a German system, for
    // example, gets Italian.
    return QLocale::system().language() == QLocale::English ? fai::Language::English
                                                            : fai::Language::Italian;
}

void rememberLanguage(const QString& settingsFile, fai::Language language) {
    if (!settingsFile.isEmpty()) {
        QSettings(settingsFile, QSettings::IniFormat)
            .setValue(kKey, language == fai::Language::English ? QStringLiteral("en")
                                                               : QStringLiteral("it"));
    }
}

bool useLanguage(fai::Language language, const QString& qtFolder) {
    uninstall(programTexts);
    uninstall(qtTexts);
    // Recorded before the catalogue is loaded, so programLanguage() gives the new language even
    // when this returns false.
    inUse = language;
    if (language == fai::Language::Italian) {
        // The program's texts are written in Italian: only Qt's own need a translation.
        return install(qtTexts, QStringLiteral("qtbase"), qtFolder, QLocale::Italian);
    }
    // Qt's own texts are written in English.
    return install(programTexts, QStringLiteral("veltaro"), QStringLiteral(":/veltaro/i18n"),
                   QLocale::English);
}

bool useLanguage(fai::Language language) {
    return useLanguage(language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

fai::Language programLanguage() {
    return inUse;
}

}  // namespace veltaro::texts
