// The bounded worker on its own: a work that waits past its bound is given up, one that
// makes progress is not, the program ending brings the bound forward to a short grace,
// and a work that never returns is left behind without holding the caller. The works
// here wait on the watch as libcups does (asking it at every tick) or ignore it.

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "WidgetTestEnvironment.h"
#include "platform/print/BoundedWork.h"

using namespace std::chrono_literals;
using bounded_work::Bounds;
using bounded_work::Watch;

namespace {

// A clock that stands still until the test moves it; the watch and the waiting caller
// read it from their threads. Shared, so that a work left behind may still read it.
class DrivenClock {
public:
    bounded_work::Now Now() const
    {
        return [time = m_time] { return bounded_work::Clock::time_point(bounded_work::Clock::duration(time->load())); };
    }
    bounded_work::Clock::time_point Read() const { return Now()(); }
    std::chrono::milliseconds Elapsed() const { return Since(Read()); }
    std::chrono::milliseconds Since(bounded_work::Clock::time_point at) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at - kStart);
    }
    void Advance(std::chrono::milliseconds by) { m_time->fetch_add(bounded_work::Clock::duration(by).count()); }

private:
    // Anywhere but the steady clock's epoch, which a zero left in a deadline would be.
    static constexpr bounded_work::Clock::time_point kStart{std::chrono::hours(1)};
    std::shared_ptr<std::atomic<bounded_work::Clock::rep>> m_time =
        std::make_shared<std::atomic<bounded_work::Clock::rep>>(kStart.time_since_epoch().count());
};

// Moves the clock by `step` at turns of the caller's event loop (so it moves only while
// the caller handles events), whenever `mayMove` allows it, and tells `moved` the time.
class ClockDriver {
public:
    ClockDriver(DrivenClock& clock, std::chrono::milliseconds step, std::function<bool()> mayMove,
                std::function<void(std::chrono::milliseconds)> moved = {})
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [&clock, step, mayMove = std::move(mayMove), moved = std::move(moved)] {
                             if (mayMove && !mayMove())
                                 return;
                             clock.Advance(step);
                             if (moved)
                                 moved(clock.Elapsed());
                         });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

// A work that waits as libcups does, on the driven clock, in step with the driver: the
// clock moves on only once the work has asked the watch at the time it shows, so that no
// time is skipped; the work returns the time at which the watch said no. Copies share the
// clock and what was seen, so that a copy left behind touches nothing of the test's.
struct LockstepWait {
    DrivenClock clock;
    std::shared_ptr<std::atomic<bounded_work::Clock::rep>> seen =
        std::make_shared<std::atomic<bounded_work::Clock::rep>>(-1);

    bounded_work::Clock::time_point operator()(Watch& watch) const
    {
        for (;;) {
            const bounded_work::Clock::time_point now = clock.Read();
            const bool goOn = watch.KeepWaiting();
            seen->store(now.time_since_epoch().count());
            if (!goOn)
                return now;
            std::this_thread::sleep_for(1ms);
        }
    }
    // For the driver: whether the work has asked at the time the clock shows.
    bool CaughtUp() const { return seen->load() == clock.Read().time_since_epoch().count(); }
};

}  // namespace

class TestBoundedWork : public QObject {
    Q_OBJECT

    // Runs `run` from inside the application's event loop, which is told to end meanwhile
    // (by the test's clock driver), as when the session ends.
    static void RunWhileTheProgramEnds(const std::function<void()>& run)
    {
        QTimer::singleShot(0, [&] { run(); });
        QCoreApplication::exec();  // and, once it has returned, the next loop runs again
    }

private slots:
    void aWorkThatWaitsPastItsBoundIsGivenUp()
    {
        DrivenClock clock;
        LockstepWait wait{clock};
        const ClockDriver driver(clock, 25ms, [&wait] { return wait.CaughtUp(); });
        const std::optional<bounded_work::Clock::time_point> givenUpAt =
            bounded_work::RunForResult<bounded_work::Clock::time_point>(wait, Bounds{300ms, 60s, 2s, clock.Now()});
        QVERIFY(givenUpAt);
        // At the bound exactly, not one step of the clock earlier or later. The clock moves
        // only at turns of the caller's event loop: that it got there shows the caller kept
        // handling events while it waited.
        QCOMPARE(clock.Since(*givenUpAt), 300ms);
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
        DrivenClock clock;
        Watch watch(60s, clock.Now());
        const auto limit = clock.Read() + 100ms;
        watch.Limit(limit);
        watch.Renew();
        QVERIFY(watch.Deadline() == limit);
        QCOMPARE(watch.RemainingMs(), 100);
        clock.Advance(99ms);
        QVERIFY(watch.KeepWaiting());
        QCOMPARE(watch.RemainingMs(), 1);
        clock.Advance(1ms);
        QVERIFY(!watch.KeepWaiting());
        QVERIFY(watch.Expired());
        QCOMPARE(watch.RemainingMs(), 1);  // never nothing, for a wait that takes a timeout
        watch.Renew();                     // and once expired, it stays so
        QVERIFY(watch.Expired());
    }

    void theProgramEndingGivesTheWorkItsGrace()
    {
        // A bound of a minute, cut to the grace of 300 ms when the program ends at 200 ms.
        DrivenClock clock;
        LockstepWait wait{clock};
        const ClockDriver driver(
            clock, 25ms, [&wait] { return wait.CaughtUp(); },
            [](std::chrono::milliseconds now) {
                if (now == 200ms)
                    QCoreApplication::exit(0);
            });
        std::optional<bounded_work::Clock::time_point> givenUpAt;
        RunWhileTheProgramEnds([&] {
            givenUpAt =
                bounded_work::RunForResult<bounded_work::Clock::time_point>(wait, Bounds{60s, 300ms, 2s, clock.Now()});
        });
        QVERIFY(givenUpAt);  // it returned, given up by its watch
        QCOMPARE(clock.Since(*givenUpAt), 500ms);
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
        // The work asks nothing, so the clock runs on its own, many times as fast as the
        // steady one: a caller that went by the steady clock would come back only after
        // the steady 800 ms that the bound (or the grace) and the leeway take.
        DrivenClock clock;
        const ClockDriver driver(clock, 100ms, nullptr, [programEnds](std::chrono::milliseconds now) {
            if (programEnds && now == 200ms)
                QCoreApplication::exit(0);
        });
        const Bounds bounds{programEnds ? 60s : 300ms, 300ms, 500ms, clock.Now()};
        std::optional<int> result;
        std::chrono::milliseconds back{-1};
        std::chrono::steady_clock::duration steadyBack{};
        const auto run = [&] {
            const auto start = std::chrono::steady_clock::now();
            result = bounded_work::RunForResult<int>(work, bounds);
            back = clock.Elapsed();
            steadyBack = std::chrono::steady_clock::now() - start;
        };
        if (programEnds)
            RunWhileTheProgramEnds(run);
        else
            run();
        QVERIFY(!result);
        // Given up once the deadline and the leeway have passed on the clock it was given,
        // and long before they would have passed on the steady one.
        QVERIFY2(back > std::chrono::milliseconds(expectedMs),
                 qPrintable(QStringLiteral("back at %1 ms").arg(back.count())));
        const auto steadyMs = std::chrono::duration_cast<std::chrono::milliseconds>(steadyBack).count();
        QVERIFY2(steadyMs < 800, qPrintable(QStringLiteral("back after %1 ms of the steady clock").arg(steadyMs)));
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
