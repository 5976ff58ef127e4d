#include "veltaro/fai/VoicePack.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <mutex>

namespace veltaro::fai {

namespace {

QString packFolder(const QString& packsFolder, Language language) {
    return QDir(packsFolder)
        .filePath(language == Language::English ? QStringLiteral("en") : QStringLiteral("it"));
}

// Says once per run, on standard error, that no folder has a cue's file, naming every
// folder searched: the player's own report names only the path it was given.
void reportMissing(const QString& fileName, const QStringList& folders) {
    static std::mutex mutex;
    static QSet<QString> reported;
    const QString message = QStringLiteral("sound: no %1 in %2; the alert tone sounds instead")
                                .arg(fileName, folders.join(QStringLiteral(", ")));
    const std::scoped_lock lock(mutex);
    if (!reported.contains(message)) {
        reported.insert(message);
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

}  // namespace

VoicePack::VoicePack(QStringList folders) : folders_(std::move(folders)) {
    folders_.removeAll(QString());
}

VoicePack::VoicePack(QString folder, QString fallbackFolder)
    : VoicePack(QStringList{std::move(folder), std::move(fallbackFolder)}) {}

VoicePack VoicePack::forLanguage(Language language, const QString& packsFolder,
                                 const QString& recordedFolder) {
    const Language other = language == Language::English ? Language::Italian : Language::English;
    return VoicePack(
        {recordedFolder, packFolder(packsFolder, language), packFolder(packsFolder, other)});
}

QString VoicePack::fileFor(const QString& cue) const {
    const QString fileName = cue + QStringLiteral(".wav");
    for (const QString& folder : folders_) {
        const QString file = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(file)) {
            return file;
        }
    }
    reportMissing(fileName, folders_);
    return QDir(folders_.value(0)).filePath(fileName);
}

}  // namespace veltaro::fai
