#include "veltaro/live/SecurityHeaders.h"

#include <QCryptographicHash>
#include <QFile>

namespace veltaro::live {

namespace {

// The hash of the page's one inline script, the text between its <script> and
// </script> exactly as the browser hashes it.
QByteArray inlineScriptHash() {
    QFile page(QStringLiteral(":/veltaro/live/index.html"));
    const QByteArray html = page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
    const QByteArray open = "<script>";
    const qsizetype start = html.indexOf(open);
    const qsizetype end = html.indexOf("</script>", start);
    if (start < 0 || end < 0) {
        return {};
    }
    const QByteArray script = html.mid(start + open.size(), end - start - open.size());
    return "'sha256-" + QCryptographicHash::hash(script, QCryptographicHash::Sha256).toBase64() +
           "'";
}

}  // namespace

QList<std::pair<QByteArray, QByteArray>> securityHeaders() {
    static const QByteArray policy = "default-src 'none'; script-src 'self' " +
                                     inlineScriptHash() +
                                     "; style-src 'self'; connect-src 'self'; img-src 'self'; "
                                     "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
    return {
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", policy},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
    };
}

}  // namespace veltaro::live
