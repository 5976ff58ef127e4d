#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace veltaro::qr {

// The modules of a text's QR code, row by row, without the quiet zone: `dark[y * width
// + x]` is 1 for a dark module. Empty (width 0) when the text cannot be encoded.
struct QrModules {
    int width = 0;
    QByteArray dark;
};
QrModules qrModules(const QString& text);

// The modules a QR code needs clear around it, each side, to be read.
inline constexpr int kQuietModules = 4;

// The QR code of a text (the live page's address), black modules on white with the quiet
// zone around them, each module `moduleSize` pixels square; a null image when the text
// cannot be encoded.
QImage qrCode(const QString& text, int moduleSize);

}  // namespace veltaro::qr
