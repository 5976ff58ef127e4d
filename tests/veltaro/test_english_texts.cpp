// The program's English: every text the sources mark has its English in the .ts, and
// the classic window shows its captions in English once English is chosen, at start or
// while it is open, and its own Italian ones again when Italian is chosen back.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTableWidget>
#include <QXmlStreamReader>

#include "tests/veltaro/VeltaroFixture.h"
#include "veltaro/texts/ProgramLanguage.h"
#include "veltaro/window/ContestTable.h"

#ifndef VELTARO_LUPDATE_RUN
#error "VELTARO_LUPDATE_RUN must name how lupdate is run on the program's texts"
#endif

namespace veltaro::testing {
namespace {

using fai::Language;

struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete", or empty when finished
};

QList<Message> readMessages(const QString& tsFile) {
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << tsFile.toStdString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.append({context, {}, {}, {}});
        } else if (xml.name() == u"source") {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            messages.last().type = xml.attributes().value(QStringLiteral("type")).toString();
            messages.last().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QString described(const Message& message) {
    return message.context + QStringLiteral(": \"") + message.source + '"';
}

// How veltaro_texts_lupdate runs lupdate on the .ts.
struct LupdateRun {
    QString program;
    QStringList options;
    QString tsFile;
    QStringList sources;  // and the folder their includes are found in, as -I...
};

LupdateRun lupdateRun() {
    QFile run(QStringLiteral(VELTARO_LUPDATE_RUN));
    EXPECT_TRUE(run.open(QIODevice::ReadOnly | QIODevice::Text)) << VELTARO_LUPDATE_RUN;
    QStringList lines = QString::fromUtf8(run.readAll()).split('\n', Qt::SkipEmptyParts);
    if (lines.size() < 4) {
        ADD_FAILURE() << "too short: " << VELTARO_LUPDATE_RUN;
        return {};
    }
    return {lines[0], lines[1].split(' ', Qt::SkipEmptyParts), lines[2], lines.mid(3)};
}

// lupdate, run on a copy of the .ts as veltaro_texts_lupdate runs it on the .ts itself,
// leaves the copy as it is when every text of the sources has its English there and
// the .ts holds no text the sources no longer have.
TEST(EnglishTextsTest, EveryTextOfTheSourcesHasItsEnglish) {
    const LupdateRun run = lupdateRun();
    ASSERT_FALSE(run.sources.isEmpty());
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath("veltaro_en.ts");
    ASSERT_TRUE(QFile::copy(run.tsFile, copy));
    QFile sources(dir.filePath("sources.lst"));
    ASSERT_TRUE(sources.open(QIODevice::WriteOnly | QIODevice::Text));
    sources.write(run.sources.join('\n').toUtf8());
    sources.close();
    QProcess process;
    process.start(run.program, QStringList{'@' + sources.fileName(), "-ts", copy} + run.options);
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    QStringList faults;
    QSet<std::pair<QString, QString>> kept;
    for (const Message& message : readMessages(copy)) {
        kept.insert({message.context, message.source});
        if (!message.type.isEmpty() || message.translation.isEmpty()) {
            faults.append(QStringLiteral("no English for ") + described(message));
        }
    }
    for (const Message& message : readMessages(run.tsFile)) {
        if (!kept.contains({message.context, message.source})) {
            faults.append(QStringLiteral("no longer in the sources: ") + described(message));
        }
    }
    EXPECT_TRUE(faults.isEmpty())
        << "run `cmake --build build --target veltaro_texts_lupdate`, then give each text its "
           "English in veltaro/texts/translations/veltaro_en.ts:\n"
        << faults.join('\n').toStdString();
}

// Every text a window shows: captions, list items, table headings, its title.
QHash<QString, QString> shownTexts(const QWidget& window) {
    QHash<QString, QString> shown;
    const auto add = [&shown](const QObject& control, const QString& part, const QString& text) {
        if (!text.isEmpty()) {
            shown.insert(control.objectName() + part, text);
        }
    };
    add(window, QStringLiteral(" title"), window.windowTitle());
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            add(*label, {}, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            add(*button, {}, button->text());
        } else if (const auto* choice = qobject_cast<const QComboBox*>(control)) {
            for (int i = 0; i < choice->count(); ++i) {
                add(*choice, QStringLiteral(" item %1").arg(i), choice->itemText(i));
            }
        } else if (const auto* table = qobject_cast<const QTableWidget*>(control)) {
            for (int i = 0; i < table->columnCount(); ++i) {
                if (const QTableWidgetItem* heading = table->horizontalHeaderItem(i)) {
                    add(*table, QStringLiteral(" heading %1").arg(i), heading->text());
                }
            }
        }
    }
    return shown;
}

class EnglishWindowTest : public VeltaroFixture {
protected:
    void TearDown() override {
        VeltaroFixture::TearDown();
        texts::useLanguage(Language::Italian);
    }

    // Told as Qt tells a running program: the language change is posted to the
    // application, which posts it to every window.
    static void choose(Language language) {
        ASSERT_TRUE(texts::useLanguage(language));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    // No text of the window is an Italian source the .ts gives another English for.
    static void expectEnglish(const QWidget& window) {
        QHash<QString, QString> english;
        for (const Message& message : readMessages(lupdateRun().tsFile)) {
            if (message.translation != message.source) {
                english.insert(message.source, message.translation);
            }
        }
        ASSERT_FALSE(english.isEmpty());
        const QHash<QString, QString> shown = shownTexts(window);
        for (auto text = shown.begin(); text != shown.end(); ++text) {
            EXPECT_FALSE(english.contains(*text))
                << text.key().toStdString() << " shows \"" << text->toStdString()
                << "\", not \"" << english.value(*text).toStdString() << '"';
        }
    }
};

TEST_F(EnglishWindowTest, ChosenBeforeTheWindowOpens) {
    choose(Language::English);
    restartProgram();
    expectEnglish(mainWindow());
    EXPECT_EQ(button("landingButton")->text(), "LANDING");
    EXPECT_EQ(checkBox("nineMinutesBox")->text(), "WT 9 MIN");
    const ContestTable table(nullptr, [](const ContestTable::Edit&) {});
    expectEnglish(table);
}

// Chosen while the window is open (from the console), and Italian again: each of the
// window's own texts back as it was, byte for byte.
TEST_F(EnglishWindowTest, ChosenWhileTheWindowIsOpenAndBack) {
    const QHash<QString, QString> italian = shownTexts(mainWindow());
    const ContestTable table(nullptr, [](const ContestTable::Edit&) {});
    const QHash<QString, QString> italianTable = shownTexts(table);
    choose(Language::English);
    expectEnglish(mainWindow());
    expectEnglish(table);
    EXPECT_EQ(control<QLabel>("workingTimeHeading")->text(), "WORKING TIME");
    choose(Language::Italian);
    EXPECT_EQ(shownTexts(mainWindow()), italian);
    EXPECT_EQ(shownTexts(table), italianTable);
}

}  // namespace
}  // namespace veltaro::testing
