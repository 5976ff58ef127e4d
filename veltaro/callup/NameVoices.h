#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "ProcessStarter.h"
#include "platform/time/Runtime.h"
#include "veltaro/fai/LocalText.h"

namespace veltaro::callup {

// espeak-ng's name of the language's voice: "it", "en".
QString voiceName(fai::Language language);

// Spoken texts (pilots' names or their pronunciations, "Round 2, group 3") rendered once
// into a cache folder, one WAV file each, named by a hash of language and text so that a
// name never becomes a path. Renders run one at a time in the background through the
// render script (tools/voicepack/render-text.sh), each killed when it takes longer than
// the bound. A text that cannot be rendered is reported and left out; nothing waits for
// it.
class NameVoices {
public:
    struct Settings {
        QString cacheFolder = defaultCacheFolder();
        QString renderScript;
        int renderBoundMs = 20000;
    };
    // Called once per failed render, with the text and why.
    using RenderFailed = std::function<void(const QString& text, const QString& reason)>;

    // A longer text is refused: a name is far shorter.
    static constexpr int kMaxTextLength = 80;

    // $XDG_CACHE_HOME/veltaro/voices (~/.cache/veltaro/voices without it).
    static QString defaultCacheFolder();

    NameVoices(platform::Runtime& runtime, ProcessStarter& processes, Settings settings);
    ~NameVoices();

    NameVoices(const NameVoices&) = delete;
    NameVoices& operator=(const NameVoices&) = delete;

    void setOnRenderFailed(RenderFailed onRenderFailed);

    // Queues every text that is neither cached nor queued yet; returns at once.
    void renderAll(fai::Language language, const QStringList& texts);
    // The rendered file of the text, or nothing (not rendered yet, or failed).
    std::optional<QString> fileFor(fai::Language language, const QString& text) const;
    // Where the text's file is or will be.
    QString cachePath(fai::Language language, const QString& text) const;
    // Whether renders are queued or running.
    bool isBusy() const;

private:
    struct Render {
        fai::Language language;
        QString text;
    };

    void startNext();
    // Ends the running render (killing it if it still runs) and hands it back.
    Render takeCurrent();
    void finishCurrent(bool succeeded, const QString& errors);
    void fail(const Render& render, const QString& reason);

    ProcessStarter& processes_;
    Settings settings_;
    RenderFailed onRenderFailed_;
    std::deque<Render> queue_;
    QSet<QString> queued_;  // the cache paths of queue_ and the running render
    std::optional<Render> current_;
    std::unique_ptr<StartedProcess> process_;
    std::unique_ptr<platform::Ticker> bound_;
};

}  // namespace veltaro::callup
