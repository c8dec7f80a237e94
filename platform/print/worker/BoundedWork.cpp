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
#include <optional>
#include <thread>
#include <utility>

namespace bounded_work {

namespace {

// How often the waiting GUI thread looks whether the work is overdue.
constexpr auto kOverdueCheck = std::chrono::milliseconds(100);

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

namespace {

// What the worker shares with the job that started it, which may go before it.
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

}  // namespace

struct Job::State {
    std::shared_ptr<Task> task;
    Bounds bounds;
    Ended ended;
    QObject waker;  // the worker's wake-up is queued to it, and goes with it
    QTimer check;
    std::thread worker;
    bool over = false;
};

Job::Job(std::function<void(Watch&)> work, const Bounds& bounds, Ended ended) : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.bounds = bounds;
    state.ended = std::move(ended);
    state.task = std::make_shared<Task>(bounds.answer, bounds.now);
    state.task->work = std::move(work);
    state.task->wake = [this] {
        QMetaObject::invokeMethod(
            &m_state->waker, [this] { Poll(); }, Qt::QueuedConnection);
    };
    state.check.setInterval(kOverdueCheck);
    QObject::connect(&state.check, &QTimer::timeout, &state.waker, [this] { Poll(); });
    state.check.start();
    state.worker = std::thread([task = state.task] {
        std::exception_ptr error;
        try {
            task->work(task->watch);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(task->mutex);
        task->error = error;
        task->done = true;
        if (!task->abandoned && task->wake)
            task->wake();
        task->finished.notify_all();
    });
}

Job::~Job()
{
    State& state = *m_state;
    {
        std::lock_guard lock(state.task->mutex);
        state.task->wake = nullptr;
        state.task->abandoned = true;
    }
    // Stuck, or still going when nobody waits for it any more: it runs on by itself.
    if (state.worker.joinable())
        state.worker.detach();
}

void Job::ProgramEnding()
{
    m_state->task->watch.Limit(m_state->bounds.now() + m_state->bounds.graceWhenEnding);
}

void Job::Poll()
{
    State& state = *m_state;
    if (state.over)
        return;
    std::unique_lock lock(state.task->mutex);
    bool returned = true;
    if (state.task->done) {
        lock.unlock();
        state.worker.join();
    } else if (state.bounds.now() > state.task->watch.Deadline() + state.bounds.leeway) {
        // Stuck where no tick reaches it (a name lookup): leave it behind rather than hold
        // the program.
        state.task->abandoned = true;
        state.task->wake = nullptr;
        lock.unlock();
        state.worker.detach();
        returned = false;
    } else {
        return;
    }
    state.over = true;
    state.check.stop();
    const Ended ended = std::move(state.ended);
    ended(returned, returned ? state.task->error : nullptr);
}

void Job::WaitForReturn(std::chrono::milliseconds most)
{
    Task& task = *m_state->task;
    std::unique_lock lock(task.mutex);
    task.finished.wait_for(lock, most, [&task] { return task.done; });
}

bool Job::Over() const
{
    return m_state->over;
}

void WaitHandlingEvents(QEventLoop& loop, const std::function<bool()>& over, const std::function<void()>& ending,
                        const std::function<void()>& look)
{
    if (!over())
        loop.exec();
    if (over())
        return;
    // The program is ending: the work gets its grace, the events are still handled.
    ending();
    while (!over()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kGraceTurn.count()));
        look();
    }
}

bool Run(std::function<void(Watch&)> work, const Bounds& bounds)
{
    std::optional<bool> returned;
    std::exception_ptr error;
    QEventLoop loop;  // goes after the job, which takes any wake-up still queued with it
    Job job(std::move(work), bounds, [&](bool workReturned, std::exception_ptr workError) {
        returned = workReturned;
        error = std::move(workError);
        loop.quit();
    });
    WaitHandlingEvents(
        loop, [&returned] { return returned.has_value(); }, [&job] { job.ProgramEnding(); },
        [&] {
            job.Poll();
            if (!returned)
                job.WaitForReturn(kGraceTurn);
            job.Poll();
        });
    if (error)
        std::rethrow_exception(error);
    return *returned;
}

}  // namespace bounded_work
