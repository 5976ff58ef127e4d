#include "veltaro/fai/VoicePack.h"

#include <QDir>
#include <QFileInfo>

namespace veltaro::fai {

namespace {

QString packFolder(const QString& packsFolder, Language language) {
    return QDir(packsFolder)
        .filePath(language == Language::English ? QStringLiteral("en") : QStringLiteral("it"));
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
    return QDir(folders_.value(0)).filePath(fileName);
}

}  // namespace veltaro::fai
