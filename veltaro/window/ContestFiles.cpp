/*
 * Remembers, in one folder, which contest store was opened last and the settings its day was
 * started with, and finds free names for new stores. Both are small files, written by a remember
 * method and read back when the program offers to resume the day. Nothing here reports an error: a
 * missing or out-of-range entry reads as empty or as a default, and a folder that cannot be made
 * skips the write.
 */
#include "veltaro/window/ContestFiles.h"
#include "veltaro/window/StoredNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace veltaro {

namespace {

// The path of the store opened last, one line, in the folder.
constexpr auto kLastOpenedFile = "last-opened";
constexpr qint64 kMostPathBytes = 4096;
constexpr auto kDaySettingsFile = "last-day.ini";
constexpr int kMostGapSeconds = 60 * 60;
constexpr int kMostAudioLeadMs = 500;

// A number outside least to most gives the fallback, not the nearest bound: a stored gap of 4000
// seconds reads as the default gap, not as 3600.
int bounded(const QSettings& file, const char* key, int fallback, int least, int most) {
    return storedNumber(file, QLatin1String(key), least, most).value_or(fallback);
}

}  // namespace

QString ContestFiles::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/veltaro/contests");
}

ContestFiles::ContestFiles(QString folder) : folder_(std::move(folder)) {}

QString ContestFiles::newStorePath(const QString& name) const {
    QString safe;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') {
            safe.append(c);
        }
    }
    // Bounds the name before the number and suffix are added; names that differ after the 60th
    // character end up told apart by number.
    safe.truncate(60);
    if (safe.isEmpty()) {
        safe = QStringLiteral("gara");
    }
    const QDir dir(folder_);
    QString path = dir.filePath(safe + '.' + kSuffix);
    // Numbering starts at 2 because the plain name counts as the first: with gara.veltaro and
    // gara-2.veltaro present the result is gara-3.veltaro. The path is free when checked, not
    // reserved.
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1-%2.%3").arg(safe).arg(n).arg(kSuffix));
    }
    return path;
}

QString ContestFiles::lastOpened() const {
    if (folder_.isEmpty()) {
        return {};
    }
    QFile file(QDir(folder_).filePath(kLastOpenedFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString path = QString::fromUtf8(file.read(kMostPathBytes)).trimmed();
    // A store deleted or moved since then reads as none, so no resume is offered for it.
    return QFileInfo(path).isFile() ? path : QString();
}

void ContestFiles::remember(const QString& storePath) const {
    if (folder_.isEmpty() || !QDir().mkpath(folder_)) {
        return;
    }
    // QSaveFile replaces the old file at commit, so a failed write leaves the earlier path in
    // place.
    QSaveFile file(QDir(folder_).filePath(kLastOpenedFile));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QFileInfo(storePath).absoluteFilePath().toUtf8() + '\n');
        file.commit();
    }
}

day::DaySettings ContestFiles::lastDaySettings() const {
    day::DaySettings settings;
    if (folder_.isEmpty()) {
        return settings;
    }
    const QSettings file(QDir(folder_).filePath(kDaySettingsFile), QSettings::IniFormat);
    settings.gapSeconds = bounded(file, "gapSeconds", settings.gapSeconds, 0, kMostGapSeconds);
    settings.overlap = file.value(QStringLiteral("overlap"), settings.overlap).toBool();
    settings.preparationSeconds =
        bounded(file, "preparationSeconds", settings.preparationSeconds,
                fai::rules::kShortestPreparationSeconds, fai::rules::kLongestPreparationSeconds);
    settings.audioLeadMs = bounded(file, "audioLeadMs", settings.audioLeadMs, 0, kMostAudioLeadMs);
    // The bounds 0 to 1 keep the cast within the two languages the panel lists.
    settings.language = fai::Language(bounded(file, "language", 0, 0, 1));
    settings.shortening = day::CallUpShortening(bounded(file, "callUpShortening", 0, 0, 1));
    return settings;
}

void ContestFiles::rememberDaySettings(const day::DaySettings& settings) const {
    if (folder_.isEmpty() || !QDir().mkpath(folder_)) {
        return;
    }
    QSettings file(QDir(folder_).filePath(kDaySettingsFile), QSettings::IniFormat);
    file.setValue(QStringLiteral("gapSeconds"), settings.gapSeconds);
    file.setValue(QStringLiteral("overlap"), settings.overlap);
    file.setValue(QStringLiteral("preparationSeconds"), settings.preparationSeconds);
    file.setValue(QStringLiteral("audioLeadMs"), settings.audioLeadMs);
    file.setValue(QStringLiteral("language"), int(settings.language));
    file.setValue(QStringLiteral("callUpShortening"), int(settings.shortening));
    // On the disk before the day's first progress row, which a resume reads with them.
    file.sync();
}

}  // namespace veltaro
