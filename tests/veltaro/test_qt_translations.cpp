// Qt's own texts, such as the standard buttons of the close prompt, in Italian.
#include <gtest/gtest.h>

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "veltaro/window/QtTranslations.h"

namespace veltaro::testing {
namespace {

QString yesButtonText() {
    QMessageBox box(QMessageBox::NoIcon, "Veltaro ", "Vuoi uscire da programma?",
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text().remove('&');
}

// Whatever the system's language: the tests run with the C locale's.
class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(QtTranslationsTest, StandardButtonsReadItalian) {
    const std::unique_ptr<QTranslator> translator(
        installQtItalianTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    ASSERT_NE(translator, nullptr) << "Qt's Italian translations are not installed";
    EXPECT_EQ(yesButtonText(), QString::fromUtf8("Sì"));
}

TEST_F(QtTranslationsTest, WithoutTheTranslationsQtKeepsItsOwnTexts) {
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const std::unique_ptr<QTranslator> translator(installQtItalianTranslations(empty.path()));
    EXPECT_EQ(translator, nullptr);
    EXPECT_EQ(yesButtonText(), "Yes");
}

}  // namespace
}  // namespace veltaro::testing
