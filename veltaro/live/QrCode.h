#pragma once

#include <QImage>
#include <QString>

namespace veltaro::live {

// The QR code of a text (the page's address), black modules on white with the quiet
// zone of four modules around them, each module `moduleSize` pixels square; a null
// image when the text cannot be encoded.
QImage qrCode(const QString& text, int moduleSize);

}  // namespace veltaro::live
