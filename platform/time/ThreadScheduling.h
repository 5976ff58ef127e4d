#pragma once

#include <QString>

namespace platform {

// Asks real-time scheduling for the calling thread: SCHED_FIFO at `priority` directly
// where the process may (RLIMIT_RTPRIO, CAP_SYS_NICE), else through rtkit's
// MakeThreadRealtime on the system bus at the highest priority it grants up to
// `priority`, else none. RLIMIT_RTTIME is set first (rtkit refuses a process without
// it): a real-time thread that runs that long without blocking is signalled, so a
// runaway one cannot freeze the desktop. Returns what was obtained, in a few words.
QString makeCurrentThreadRealtime(int priority);

// Asks a raised priority (a negative nice level, at most `niceLevel`) for the calling
// thread: directly where RLIMIT_NICE allows, else through rtkit's MakeThreadHighPriority.
// Returns what was obtained, in a few words.
QString makeCurrentThreadHighPriority(int niceLevel);

}  // namespace platform
