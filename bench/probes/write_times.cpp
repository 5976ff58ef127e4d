// Preloaded into the program by the bench (LD_PRELOAD, bench/roundbench/run.py): each
// display message the program writes to a terminal (a serial port; the bench's are
// pseudo-terminals) is logged with the moment the program handed it to the kernel, so the
// bench can tell the program's own lateness from the serial line's (the kernel's
// pseudo-terminal work and the relay) on the way to the recorder. Lines
// "<CLOCK_REALTIME seconds> <bytes in hex>" go to $VELTARO_WRITE_LOG.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

using Write = ssize_t (*)(int, const void*, size_t);

Write realWrite() {
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    return real;
}

// A display message is short and ends in a carriage return; only such writes are asked
// whether they go to a terminal, so the program's other writes cost no more than a look.
bool looksLikeMessage(const void* bytes, size_t count) {
    return count > 0 && count <= 64 && static_cast<const char*>(bytes)[count - 1] == '\r';
}

void logWrite(const timespec& at, const void* bytes, size_t count) {
    static std::mutex logMutex;
    static int log = [] {
        const char* path = std::getenv("VELTARO_WRITE_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    if (log < 0) {
        return;
    }
    char line[256];
    int length = std::snprintf(line, sizeof line, "%lld.%09ld ", static_cast<long long>(at.tv_sec),
                               at.tv_nsec);
    for (size_t i = 0; i < count; ++i) {
        length += std::snprintf(line + length, sizeof line - size_t(length), "%02x",
                                static_cast<const unsigned char*>(bytes)[i]);
    }
    line[length++] = '\n';
    const std::lock_guard lock(logMutex);
    [[maybe_unused]] const ssize_t written = realWrite()(log, line, size_t(length));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    timespec at{};
    const bool message = looksLikeMessage(bytes, count);
    if (message) {
        clock_gettime(CLOCK_REALTIME, &at);
    }
    const ssize_t written = realWrite()(fd, bytes, count);
    if (message && written == static_cast<ssize_t>(count) && isatty(fd)) {
        logWrite(at, bytes, count);
    }
    return written;
}
