#include <gtest/gtest.h>

#include "veltaro/day/CueFitting.h"

namespace {

using veltaro::day::fitSounds;
using veltaro::day::FixedSound;
using veltaro::day::kSoundGuardMs;
using veltaro::day::MovableSound;

struct FittingCase {
    const char* what;
    QList<FixedSound> fixed;
    QList<MovableSound> movable;
    QList<std::optional<qint64>> placed;
};

class CueFitting : public ::testing::TestWithParam<FittingCase> {};

TEST_P(CueFitting, EachSoundTakesTheNearestFreeMomentInItsWindowOrIsLeftOut) {
    EXPECT_EQ(fitSounds(GetParam().fixed, GetParam().movable), GetParam().placed);
}

constexpr qint64 g = kSoundGuardMs;

INSTANTIATE_TEST_SUITE_P(
    Table, CueFitting,
    ::testing::Values(FittingCase{"free: kept", {{0, 500}}, {{2000, 500, 1600, 2400}}, {2000}},
                      FittingCase{"touching within the guard: moved clear of it",
                                  {{0, 1000}},
                                  {{1000, 300, 600, 1400}},
                                  {1000 + g}},
                      FittingCase{"over a sound: after it, the nearer side",
                                  {{1000, 500}},
                                  {{1300, 200, 900, 1700}},
                                  {1500 + g}},
                      FittingCase{"over a sound: before it, the nearer side",
                                  {{1000, 500}},
                                  {{1000, 300, 500, 1300}},
                                  {1000 - g - 300}},
                      FittingCase{"as near on both sides: the earlier",
                                  {{1000, 200}},
                                  {{1000, 200, 0, 2000}},
                                  {1000 - g - 200}},
                      FittingCase{"no room in its window: left out",
                                  {{0, 900}, {1000, 900}},
                                  {{500, 300, 100, 1200}},
                                  {std::nullopt}},
                      FittingCase{"a gap too short between two sounds: past the second",
                                  {{1000, 500}, {1700, 500}},
                                  {{1500, 400, 1500, 5000}},
                                  {2200 + g}},
                      FittingCase{"the first movable has the first choice",
                                  {},
                                  {{1000, 500, 1000, 3000}, {1000, 500, 1000, 3000}},
                                  {1000, 1500 + g}},
                      FittingCase{"a sound left out takes no room",
                                  {{1000, 1000}},
                                  {{1200, 300, 1100, 1300}, {1200, 300, 0, 3000}},
                                  {std::nullopt, 1000 - g - 300}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
