#include "veltaro/qr/QrCode.h"

#include <qrencode.h>
#include <QPainter>
#include <memory>

namespace veltaro::qr {

namespace {

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QrModules qrModules(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Version 0: the smallest that holds the text; medium error correction, which a
    // phone's camera reads off a screen at an angle, or off a creased card.
    const std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!code) {
        return {};
    }
    QrModules modules{code->width, QByteArray(code->width * code->width, '\0')};
    for (int i = 0; i < modules.dark.size(); ++i) {
        // Bit 0 of each module's byte is its colour: 1 dark.
        modules.dark[i] = static_cast<char>(code->data[i] & 1);
    }
    return modules;
}

QImage qrCode(const QString& text, int moduleSize) {
    const QrModules code = qrModules(text);
    if (code.width == 0) {
        return {};
    }
    const int modules = code.width + 2 * kQuietModules;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code.width; ++y) {
        for (int x = 0; x < code.width; ++x) {
            if (code.dark[y * code.width + x] != 0) {
                painter.fillRect((x + kQuietModules) * moduleSize, (y + kQuietModules) * moduleSize,
                                 moduleSize, moduleSize, Qt::black);
            }
        }
    }
    return image;
}

}  // namespace veltaro::qr
