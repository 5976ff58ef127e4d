#include "veltaro/fai/VoicePack.h"

#include <QDir>
#include <QFileInfo>

namespace veltaro::fai {

VoicePack::VoicePack(QString folder, QString fallbackFolder)
    : folder_(std::move(folder)), fallbackFolder_(std::move(fallbackFolder)) {}

QString VoicePack::fileFor(const QString& cue) const {
    const QString fileName = cue + QStringLiteral(".wav");
    const QString voiced = QDir(folder_).filePath(fileName);
    if (fallbackFolder_.isEmpty() || QFileInfo::exists(voiced)) {
        return voiced;
    }
    const QString fallback = QDir(fallbackFolder_).filePath(fileName);
    return QFileInfo::exists(fallback) ? fallback : voiced;
}

}  // namespace veltaro::fai
