// The bounded worker on its own: a work that waits past its bound is given up, one that
// makes progress is not, the program ending brings the bound forward to a short grace,
// and a work that never returns is left behind without holding the caller. The works
// here wait on the watch as libcups does (asking it at every tick) or ignore it.

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "WidgetTestEnvironment.h"
#include "platform/print/BoundedWork.h"

using namespace std::chrono_literals;
using bounded_work::Bounds;
using bounded_work::Watch;

namespace {

// How much later than its bound a wait may end on a loaded machine (a sanitizer build on
// two busy cores); far below the long bounds that the quick ends are told apart from.
constexpr qint64 kSlackMs = 4000;

// Waits as libcups does: asks the watch at every tick, gives up when it says so.
bool WaitUntilGivenUp(Watch& watch)
{
    while (watch.KeepWaiting())
        std::this_thread::sleep_for(10ms);
    return watch.Expired();
}

// Counts the turns of the event loop while the caller waits.
class Heartbeat {
public:
    Heartbeat()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_beats; });
        m_timer.start(20);
    }
    int beats() const { return m_beats; }

private:
    QTimer m_timer;
    int m_beats = 0;
};

}  // namespace

class TestBoundedWork : public QObject {
    Q_OBJECT

    // Runs `run` from inside the application's event loop, which `endAfterMs` later is
    // told to end, as when the session ends; returns how long `run` took.
    static qint64 RunWhileTheProgramEnds(const std::function<void()>& run, int endAfterMs)
    {
        qint64 took = -1;
        QTimer::singleShot(0, [&] {
            QElapsedTimer clock;
            clock.start();
            run();
            took = clock.elapsed();
        });
        QTimer::singleShot(endAfterMs, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();  // and, once it has returned, the next loop runs again
        return took;
    }

private slots:
    void aWorkThatWaitsPastItsBoundIsGivenUp()
    {
        Heartbeat heartbeat;
        QElapsedTimer clock;
        clock.start();
        const std::optional<bool> expired = bounded_work::RunForResult<bool>(WaitUntilGivenUp, Bounds{300ms, 60s, 2s});
        const qint64 took = clock.elapsed();
        QCOMPARE(expired, std::optional<bool>(true));
        QVERIFY2(took >= 300 && took < 300 + kSlackMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY2(heartbeat.beats() >= 5,
                 qPrintable(QStringLiteral("only %1 turns of the event loop").arg(heartbeat.beats())));
    }

    void progressRenewsTheBound()
    {
        // Ten steps of 100 ms, each renewing a bound of 300 ms: a second in all.
        QElapsedTimer clock;
        clock.start();
        const std::optional<bool> expired = bounded_work::RunForResult<bool>(
            [](Watch& watch) {
                for (int step = 0; step < 10; ++step) {
                    for (int tick = 0; tick < 10; ++tick) {
                        if (!watch.KeepWaiting())
                            return true;
                        std::this_thread::sleep_for(10ms);
                    }
                    watch.Renew();
                }
                return watch.Expired();
            },
            Bounds{300ms, 60s, 2s});
        QCOMPARE(expired, std::optional<bool>(false));
        QVERIFY(clock.elapsed() >= 1000);
    }

    void aLimitHoldsAgainstRenewal()
    {
        Watch watch(60s);
        const auto limit = bounded_work::Clock::now() + 100ms;
        watch.Limit(limit);
        watch.Renew();
        QVERIFY(watch.Deadline() <= limit);
        QVERIFY(watch.RemainingMs() <= 100);
        QTRY_VERIFY_WITH_TIMEOUT(!watch.KeepWaiting(), 5000);
        QVERIFY(watch.Expired());
        QCOMPARE(watch.RemainingMs(), 1);  // never nothing, for a wait that takes a timeout
    }

    void theProgramEndingGivesTheWorkItsGrace()
    {
        // A bound of a minute, cut to the grace when the program ends after 200 ms.
        std::optional<bool> expired;
        const qint64 took = RunWhileTheProgramEnds(
            [&] {
                expired = bounded_work::RunForResult<bool>(WaitUntilGivenUp, Bounds{60s, 300ms, 2s});
            },
            200);
        QCOMPARE(expired, std::optional<bool>(true));  // it returned, given up by its watch
        QVERIFY2(took >= 500 && took < 500 + kSlackMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    }

    void aWorkThatNeverReturnsIsLeftBehind_data()
    {
        QTest::addColumn<bool>("programEnds");
        QTest::addColumn<int>("expectedMs");  // when the caller gets control back
        // Past its bound and the leeway: 300 + 500 ms.
        QTest::newRow("past its deadline") << false << 800;
        // The program ends at 200 ms: the grace of 300 ms and the leeway.
        QTest::newRow("when the program ends") << true << 1000;
    }

    void aWorkThatNeverReturnsIsLeftBehind()
    {
        QFETCH(bool, programEnds);
        QFETCH(int, expectedMs);
        // Stuck where no tick reaches it, as in a name lookup, until the test lets it go.
        auto release = std::make_shared<std::promise<void>>();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        const auto work = [stuck = release->get_future().share(), finished](Watch&) {
            stuck.wait();
            finished->store(true);
            return 42;
        };
        const Bounds bounds{programEnds ? 60s : 300ms, 300ms, 500ms};
        std::optional<int> result;
        qint64 took = 0;
        if (programEnds) {
            took = RunWhileTheProgramEnds([&] { result = bounded_work::RunForResult<int>(work, bounds); }, 200);
        } else {
            QElapsedTimer clock;
            clock.start();
            result = bounded_work::RunForResult<int>(work, bounds);
            took = clock.elapsed();
        }
        QVERIFY(!result);
        QVERIFY2(took >= expectedMs - 100 && took < expectedMs + kSlackMs,
                 qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY(!finished->load());

        // Let go, it runs to its end on its own: its result goes nowhere.
        release->set_value();
        QTRY_VERIFY_WITH_TIMEOUT(finished->load(), 5000);
    }

    void anErrorOfTheWorkReachesTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 bounded_work::Run([](Watch&) { throw std::runtime_error("no"); }, Bounds{1s, 1s, 1s}));
    }
};

int main(int argc, char** argv)
{
    testsupport::UseWidgetTestEnvironment(argc, argv);
    QCoreApplication app(argc, argv);
    TestBoundedWork test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boundedwork.moc"
