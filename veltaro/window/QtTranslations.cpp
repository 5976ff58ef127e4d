/*
 * Loads Qt's base translations for Italian and installs them for the whole application.
 */
#include "veltaro/window/QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace veltaro {

QTranslator* installQtItalianTranslations(const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Installing is tried only after a successful load; if either fails, the translator is
    // deleted.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_", folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace veltaro
