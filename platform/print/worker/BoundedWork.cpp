#include "platform/print/BoundedWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace bounded_work {

namespace {

// How often the waiting GUI thread looks whether the work is overdue.
constexpr auto kOverdueCheck = std::chrono::milliseconds(100);
// How long the GUI thread sleeps between two rounds of events while the work has its grace.
constexpr auto kGraceTurn = std::chrono::milliseconds(20);

}  // namespace

Clock::time_point SteadyNow()
{
    return Clock::now();
}

Watch::Watch(std::chrono::milliseconds bound, Now now)
    : m_bound(bound), m_now(std::move(now)), m_limit(Clock::time_point::max().time_since_epoch().count())
{
    Renew();
}

void Watch::Renew()
{
    const Clock::rep next = (m_now() + m_bound).time_since_epoch().count();
    m_deadline.store(std::min(next, m_limit.load()));
}

void Watch::Limit(Clock::time_point until)
{
    const Clock::rep limit = until.time_since_epoch().count();
    m_limit.store(limit);
    // A renewal on the worker may race with this: whichever stores last, neither leaves
    // the deadline beyond the limit.
    Clock::rep current = m_deadline.load();
    while (current > limit && !m_deadline.compare_exchange_weak(current, limit)) {
    }
}

bool Watch::KeepWaiting()
{
    if (m_now().time_since_epoch().count() < m_deadline.load())
        return true;
    m_expired.store(true);
    return false;
}

int Watch::RemainingMs() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline() - m_now()).count();
    return static_cast<int>(std::clamp<long long>(left, 1, std::numeric_limits<int>::max()));
}

Clock::time_point Watch::Deadline() const
{
    return Clock::time_point(Clock::duration(m_deadline.load()));
}

bool Run(std::function<void(Watch&)> work, const Bounds& bounds)
{
    struct Task {
        Task(std::chrono::milliseconds bound, const Now& now) : watch(bound, now) {}
        Watch watch;
        std::function<void(Watch&)> work;
        std::mutex mutex;
        std::condition_variable finished;
        std::exception_ptr error;    // under mutex
        bool done = false;           // under mutex
        bool abandoned = false;      // under mutex: nobody waits any more
        std::function<void()> wake;  // under mutex, while somebody waits
    };
    auto task = std::make_shared<Task>(bounds.answer, bounds.now);
    task->work = std::move(work);

    QEventLoop loop;
    QObject waker;  // goes before the loop, taking any wake-up still queued with it
    task->wake = [&waker, &loop] {
        QMetaObject::invokeMethod(
            &waker, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    };
    std::thread worker([task] {
        std::exception_ptr error;
        try {
            task->work(task->watch);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(task->mutex);
        task->error = error;
        task->done = true;
        if (!task->abandoned)
            task->wake();
        task->finished.notify_all();
    });
    const auto isDone = [&task] {
        std::lock_guard lock(task->mutex);
        return task->done;
    };
    const auto overdue = [&task, &bounds] { return bounds.now() > task->watch.Deadline() + bounds.leeway; };

    // Until the work returns, is overdue, or the program is asked to end (which ends
    // every event loop, this one at once).
    bool gaveUp = false;
    QTimer check;
    check.setInterval(kOverdueCheck);
    QObject::connect(&check, &QTimer::timeout, &waker, [&] {
        if (overdue()) {
            gaveUp = true;
            loop.quit();
        }
    });
    check.start();
    if (!isDone())
        loop.exec();
    check.stop();

    if (!isDone() && !gaveUp) {
        // The program is ending: the work gets its grace, the events are still handled.
        task->watch.Limit(bounds.now() + bounds.graceWhenEnding);
        std::unique_lock lock(task->mutex);
        while (!task->done && !overdue()) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kGraceTurn.count()));
            lock.lock();
            task->finished.wait_for(lock, kGraceTurn, [&task] { return task->done; });
        }
    }

    std::unique_lock lock(task->mutex);
    task->wake = nullptr;
    if (task->done) {
        const std::exception_ptr error = task->error;
        lock.unlock();
        worker.join();
        if (error)
            std::rethrow_exception(error);
        return true;
    }
    // Stuck where no tick reaches it: leave it behind rather than hold the program.
    task->abandoned = true;
    lock.unlock();
    worker.detach();
    return false;
}

}  // namespace bounded_work
