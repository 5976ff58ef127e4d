#pragma once

#include <QString>

namespace veltaro::fai {

// The languages the program speaks to the operator and the pilots.
enum class Language { Italian, English };

// A text for the operator in both languages the program speaks.
struct LocalText {
    QString italian;
    QString english;

    const QString& in(Language language) const {
        return language == Language::English ? english : italian;
    }
};

}  // namespace veltaro::fai
