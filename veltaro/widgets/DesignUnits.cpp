#include "veltaro/widgets/DesignUnits.h"

namespace veltaro {

QFont designFont(double points, bool bold, bool italic) {
    // DejaVu Sans comes with fontconfig on every desktop the program runs on.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(points * 96.0 / 72.0 + 0.5));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace veltaro
