#pragma once

#include <QCursor>
#include <QPixmap>
#include <array>

#include "kronel/core/ClockMembers.h"

namespace kronel {

// The pictures of the glyph set, loaded once. A face repaints cells on every tick of a
// running clock, and loading a picture from the resources each time (a file-time lookup
// and a decode) costs more than all the rest of the tick.
class GlyphSet {
public:
    GlyphSet();
    // The picture of a glyph; a null pixmap for 0 or an index outside the set.
    const QPixmap& picture(int glyph) const;

private:
    std::array<QPixmap, kGlyphCount + 1> pictures_;  // index 0 stays null
};

// The mouse pointer shown over a Clock while its digits can be edited.
QCursor editPointer();

}  // namespace kronel
