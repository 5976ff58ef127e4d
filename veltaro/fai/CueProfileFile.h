#pragma once

#include <QString>

#include "platform/Status.h"
#include "veltaro/fai/CueProfile.h"

namespace veltaro::fai {

// A contest's own cue profile, read from a text file (standard-cue-profile.ini beside
// this file is the standard profile written out, as a start):
//
//   # One group per kind of phase; a kind not named is silent.
//   [working_time]
//   start = horn
//   end = horn
//   minutes_left = yes
//   calls = 30 seconds_30, 20 seconds_20, 10 count_10
//
// Kinds: preparation, test_window, no_fly, working_time, attempt_preparation, launch,
// attempt_window, landing_window. A cue name is lower-case letters, digits and "_"
// (it names a file of a voice pack, so it can name nothing else). A bad line refuses
// the whole file, with its line number.
platform::Result<CueProfile> readCueProfile(const QString& path);
platform::Result<CueProfile> parseCueProfile(const QString& text);

}  // namespace veltaro::fai
