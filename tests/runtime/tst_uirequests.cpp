#include "uirequestpump.h"
#include "uirequests.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

// The hand-over to the UI thread on its own, where the window's suites cannot time it: the
// pump going while workers still post, as when a window is closed in the middle of a run.
class UiRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void postAfterThePumpIsGoneRunsNothing();
    void pumpGoesWhileAWorkerKeepsPosting();
};

void UiRequestsTest::postAfterThePumpIsGoneRunsNothing()
{
    std::atomic<int> ran{0};
    const auto requests = std::make_shared<UiRequests>();
    auto pump = std::make_unique<UiRequestPump>(requests);
    const auto postFromAWorker = [&] { std::thread([&] { requests->post([&ran] { ++ran; }); }).join(); };

    postFromAWorker();
    QTRY_COMPARE(ran.load(), 1);
    // With the queue drained and no turn outstanding, the next post is the one that wakes.
    pump.reset();
    postFromAWorker();
    QTest::qWait(20);
    QCOMPARE(ran.load(), 1);
}

void UiRequestsTest::pumpGoesWhileAWorkerKeepsPosting()
{
    // The rounds end the pump at different moments of the worker's posting: inside a wake,
    // just before one, or with a turn waiting in the event loop.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ran{0};
        std::atomic<bool> stop{false};
        const auto requests = std::make_shared<UiRequests>();
        auto pump = std::make_unique<UiRequestPump>(requests);
        // Each job waits for the one before to have run, so that every post may be the one
        // that wakes the UI thread.
        std::thread worker([&] {
            for (int posted = 1; !stop; ++posted) {
                requests->post([&ran] { ++ran; });
                while (ran < posted && !stop)
                    std::this_thread::yield();
            }
        });
        QTRY_VERIFY(ran > 0);

        pump.reset();
        const int ranWhenGone = ran;
        QTest::qWait(5);
        QCOMPARE(ran.load(), ranWhenGone);

        stop = true;
        worker.join();
    }
}

QTEST_MAIN(UiRequestsTest)
#include "tst_uirequests.moc"
