#include "NameVoices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/sound/SoundFile.h"

namespace veltaro::callup {

QString voiceName(fai::Language language) {
    return language == fai::Language::Italian ? QStringLiteral("it") : QStringLiteral("en");
}

QString NameVoices::defaultCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/veltaro/voices");
}

NameVoices::NameVoices(platform::Runtime& runtime, ProcessStarter& processes, Settings settings)
    : processes_(processes), settings_(std::move(settings)),
      bound_(runtime.createTicker()) {
    bound_->setInterval(settings_.renderBoundMs);
    bound_->setOnTick([this] {
        fail(takeCurrent(),  // kills it
             QStringLiteral("took longer than %1 s").arg(settings_.renderBoundMs / 1000.0));
        startNext();
    });
}

NameVoices::~NameVoices() = default;

void NameVoices::setOnRenderFailed(RenderFailed onRenderFailed) {
    onRenderFailed_ = std::move(onRenderFailed);
}

QString NameVoices::cachePath(fai::Language language, const QString& text) const {
    const QByteArray key = (voiceName(language) + QLatin1Char('\n') + text).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return settings_.cacheFolder + QLatin1Char('/') + QString::fromLatin1(hash) +
           QStringLiteral(".wav");
}

std::optional<QString> NameVoices::fileFor(fai::Language language, const QString& text) const {
    QString path = cachePath(language, text);
    if (QFileInfo(path).size() > 0) {
        return path;
    }
    return std::nullopt;
}

bool NameVoices::isBusy() const {
    return current_.has_value() || !queue_.empty();
}

void NameVoices::renderAll(fai::Language language, const QStringList& texts) {
    for (const QString& text : texts) {
        const QString path = cachePath(language, text);
        if (queued_.contains(path) || fileFor(language, text)) {
            continue;
        }
        if (text.trimmed().isEmpty()) {
            fail({language, text}, QStringLiteral("nothing to say"));
        } else if (text.size() > kMaxTextLength) {
            fail({language, text},
                 QStringLiteral("longer than %1 characters").arg(kMaxTextLength));
        } else {
            queued_.insert(path);
            queue_.push_back({language, text});
        }
    }
    startNext();
}

void NameVoices::startNext() {
    if (current_ || queue_.empty()) {
        return;
    }
    if (!QDir().mkpath(settings_.cacheFolder)) {
        for (const Render& render : queue_) {
            fail(render, QStringLiteral("cannot create the folder %1").arg(settings_.cacheFolder));
        }
        queue_.clear();
        queued_.clear();
        return;
    }
    current_ = queue_.front();
    queue_.pop_front();
    bound_->setEnabled(true);
    process_ = processes_.start(
        QStringLiteral("bash"),
        {settings_.renderScript, voiceName(current_->language), current_->text,
         cachePath(current_->language, current_->text)},
        [this](bool succeeded, const QString& errors) { finishCurrent(succeeded, errors); });
}

NameVoices::Render NameVoices::takeCurrent() {
    bound_->setEnabled(false);
    process_.reset();
    const Render render = *current_;
    current_.reset();
    queued_.remove(cachePath(render.language, render.text));
    return render;
}

void NameVoices::finishCurrent(bool succeeded, const QString& errors) {
    const Render render = takeCurrent();
    const QString path = cachePath(render.language, render.text);
    QString whyNot;
    if (!succeeded) {
        fail(render, errors.trimmed().isEmpty() ? QStringLiteral("the render failed")
                                                : errors.trimmed());
    } else if (!platform::loadSoundFile(path, &whyNot)) {
        QFile::remove(path);  // so that fileFor() never hands it out
        fail(render, QStringLiteral("no usable sound: %1").arg(whyNot));
    }
    startNext();
}

void NameVoices::fail(const Render& render, const QString& reason) {
    if (onRenderFailed_) {
        onRenderFailed_(render.text, reason);
    }
}

}  // namespace veltaro::callup
