// The real runtime's engine: a thread of its own, where posted work runs in order and a
// ticker made there ticks there, and whose call() returns once its work is done; the
// simulated runtime's engine and window are the caller's thread, at once.
#include <gtest/gtest.h>

#include <QThread>
#include <vector>

#include "platform/time/QtRuntime.h"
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
