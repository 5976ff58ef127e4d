#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// Reports a broken rule and stops the run, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* rule, const QString& detail = QString()) {
    std::fprintf(stderr, "broken rule: %s %s\n", rule, detail.toUtf8().constData());
    std::abort();
}

}  // namespace fuzzing
