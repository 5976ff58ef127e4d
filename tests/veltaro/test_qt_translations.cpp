// The language the program speaks: Qt's own texts, such as the standard buttons of the
// close prompt, in Italian; the program's and Qt's in English once English is chosen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "veltaro/texts/ProgramLanguage.h"

namespace veltaro::testing {
namespace {

using fai::Language;

QString yesButtonText() {
    QMessageBox box(QMessageBox::NoIcon, "Veltaro ", "Vuoi uscire da programma?",
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text().remove('&');
}

QString consoleStart() {
    return QCoreApplication::translate("veltaro::console::ConsoleWindow", "INIZIA");
}

// Whatever the system's language: the tests run with the C locale's.
class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override {
        texts::useLanguage(Language::Italian);
        QLocale::setDefault(QLocale::system());
    }
};

TEST_F(QtTranslationsTest, StandardButtonsReadItalian) {
    ASSERT_TRUE(
        texts::useLanguage(Language::Italian, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's Italian translations are not installed";
    EXPECT_EQ(yesButtonText(), QString::fromUtf8("Sì"));
    EXPECT_EQ(consoleStart(), "INIZIA");
    EXPECT_EQ(texts::programLanguage(), Language::Italian);
}

TEST_F(QtTranslationsTest, WithoutTheTranslationsQtKeepsItsOwnTexts) {
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(texts::useLanguage(Language::Italian, empty.path()));
    EXPECT_EQ(yesButtonText(), "Yes");
}

// Chosen after Italian: Qt's Italian texts go, the program's English ones come.
TEST_F(QtTranslationsTest, EnglishReplacesItalian) {
    ASSERT_TRUE(texts::useLanguage(Language::Italian));
    ASSERT_TRUE(texts::useLanguage(Language::English));
    EXPECT_EQ(yesButtonText(), "Yes");
    EXPECT_EQ(consoleStart(), "START");
    EXPECT_EQ(texts::programLanguage(), Language::English);
}

// Kept in the settings file's [console] group; with none kept, the system's language
// decides: English for English, Italian for any other (the C locale's included).
TEST_F(QtTranslationsTest, TheChoiceIsKeptElseTheSystemsLanguageDecides) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath("settings.ini");
    EXPECT_EQ(texts::chosenLanguage(settings), QLocale::system().language() == QLocale::English
                                                   ? Language::English
                                                   : Language::Italian);
    texts::rememberLanguage(settings, Language::English);
    EXPECT_EQ(texts::chosenLanguage(settings), Language::English);
    texts::rememberLanguage(settings, Language::Italian);
    EXPECT_EQ(texts::chosenLanguage(settings), Language::Italian);
}

}  // namespace
}  // namespace veltaro::testing
