// The real runtime's engine: a thread of its own, where posted work runs in order and a
// ticker made there ticks there, and whose call() returns once its work is done; the
// simulated runtime's engine and window are the caller's thread, at once.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QThread>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "platform/time/QtRuntime.h"
#include "platform/time/ThreadScheduling.h"
#include "platform/time/SimulatedRuntime.h"
#include "test_ui_application.h"

namespace platform {
namespace {

using QtRuntimeEngineTest = WithApplication;

TEST_F(QtRuntimeEngineTest, RunsWorkInOrderOnAThreadOfItsOwnAndSaysItsScheduling) {
    QtRuntime runtime;
    QThread* engineThread = nullptr;
    std::vector<int> done;
    for (int i = 0; i < 100; ++i) {
        runtime.engine().post([&done, i] { done.push_back(i); });
    }
    runtime.engine().call([&] { engineThread = QThread::currentThread(); });
    ASSERT_EQ(done.size(), 100u) << "call() comes after what was posted before it";
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(done[size_t(i)], i);
    }
    EXPECT_NE(engineThread, QThread::currentThread());
    EXPECT_TRUE(runtime.scheduling().startsWith("engine thread: "))
        << runtime.scheduling().toStdString();

    // A ticker made on the engine ticks there, while this thread only waits for it.
    std::unique_ptr<Ticker> ticker;
    QThread* tickedOn = nullptr;
    runtime.engine().call([&] {
        ticker = runtime.createPreciseTicker();
        ticker->setOnTick([&] {
            tickedOn = QThread::currentThread();
            ticker->setEnabled(false);
            runtime.window().post([] { QCoreApplication::exit(0); });
        });
        ticker->setInterval(5);
        ticker->setEnabled(true);
    });
    QCoreApplication::exec();
    EXPECT_EQ(tickedOn, engineThread);
    runtime.engine().call([&] { ticker.reset(); });
}

// A thread at normal priority asks a short time slice beside its nice level: the nice
// level it obtained stays, and the slice is said only where the kernel keeps it.
TEST(ThreadSchedulingTest, AShortSliceKeepsTheNiceLevelObtainedAndIsSaidOnlyWhereKept) {
    QString said;
    int niceAfter = 0;
    std::optional<std::uint64_t> slice;
    std::thread([&] {
        said = makeCurrentThreadHighPriority(QtRuntime::kWindowNiceLevel);
        errno = 0;
        niceAfter = getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
        // The kernel's sched_attr up to its runtime field (the slice of a fair thread).
        struct {
            std::uint32_t size, policy;
            std::uint64_t flags;
            std::int32_t nice;
            std::uint32_t priority;
            std::uint64_t runtime, deadline, period;
            std::uint32_t utilMin, utilMax;
        } attr{};
        if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0) {
            slice = attr.runtime;
        }
    }).join();
    const bool raised = said.startsWith("nice ");
    EXPECT_EQ(niceAfter, raised ? QtRuntime::kWindowNiceLevel : 0) << said.toStdString();
    ASSERT_TRUE(slice);
    if (*slice != 0) {
        EXPECT_EQ(*slice, 500'000u);
        EXPECT_TRUE(said.endsWith(", slice 0.5 ms")) << said.toStdString();
    } else {
        EXPECT_FALSE(said.contains("slice")) << said.toStdString();
    }
}

TEST(SimulatedRuntimeEngineTest, RunsWorkAtOnceInTheCallersThread) {
    SimulatedRuntime runtime;
    int done = 0;
    runtime.engine().post([&] { ++done; });
    EXPECT_EQ(done, 1);
    runtime.window().call([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(runtime.scheduling().isEmpty());
}

}  // namespace
}  // namespace platform
