#pragma once
// Work that may wait on something outside the program (the print service) runs on a
// thread of its own while the calling GUI thread goes on handling the program's events.
// Each wait has a bound: the work renews its watch at every step that made progress and
// asks the watch, at every tick of a wait, whether to go on. The caller gets control back
// once the work has returned, or once it has been left behind: stuck past its deadline
// where no tick reaches it (a name lookup), or past a short grace when the program is
// asked to end.

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;

namespace bounded_work {

using Clock = std::chrono::steady_clock;

// Where the watch and the waiting caller read the time: the steady clock in the program; a
// test passes a clock of its own, so that bounds are checked on time it drives. Called
// from the worker and the GUI thread alike.
using Now = std::function<Clock::time_point()>;
Clock::time_point SteadyNow();

// The deadline of one piece of work, shared by the worker (which renews it and asks it)
// and the waiting GUI thread (which may bring it forward).
class Watch {
public:
    explicit Watch(std::chrono::milliseconds bound, Now now = SteadyNow);

    // Progress: the whole bound starts again, but never beyond a limit that was set.
    void Renew();
    // The deadline is at `until` at the latest, from now on and at every renewal.
    void Limit(Clock::time_point until);
    // Whether to go on waiting; once it says no, the watch stays expired.
    bool KeepWaiting();
    bool Expired() const { return m_expired.load(); }
    // What is left of the bound, at least 1 ms (for a wait that takes a timeout).
    int RemainingMs() const;
    Clock::time_point Deadline() const;

private:
    const std::chrono::milliseconds m_bound;
    const Now m_now;
    std::atomic<Clock::rep> m_deadline{0};
    std::atomic<Clock::rep> m_limit;
    std::atomic<bool> m_expired{false};
};

struct Bounds {
    // How long the work may go without progress.
    std::chrono::milliseconds answer;
    // When the program is asked to end meanwhile (the session ends), the work has this
    // much longer at most.
    std::chrono::milliseconds graceWhenEnding;
    // How long past its deadline a work that did not return is waited for before it is
    // left behind.
    std::chrono::milliseconds leeway;
    // The clock that all three are measured on.
    Now now = SteadyNow;
};

// Work started on a worker thread whose end is told on the GUI thread, from whichever of
// its event loops is turning then: a loop that something else nested in the caller's (a
// modal box) delays nothing. `ended` is called once, with true and whatever the work threw
// when it returned, or with false when it was left behind (stuck past its deadline and
// the leeway); it must not destroy the job. A job destroyed before it has ended leaves
// the work behind. Made, used and destroyed on the GUI thread.
class Job {
public:
    using Ended = std::function<void(bool returned, std::exception_ptr error)>;
    Job(std::function<void(Watch&)> work, const Bounds& bounds, Ended ended);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // The program is asked to end: the work has the grace from now on at most.
    void ProgramEnding();
    // Looks now, not at the next check, whether the work has returned or is overdue.
    void Poll();
    // Sleeps until the work returns, for `most` at most (for a caller that turns the
    // event loop by hand).
    void WaitForReturn(std::chrono::milliseconds most);
    bool Over() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// How long the GUI thread sleeps between two rounds of events while work has its grace.
inline constexpr std::chrono::milliseconds kGraceTurn{20};

// The GUI thread's wait for work under way, for every caller that must not return before
// it is over: `loop` (made before the work, which may still wake it) runs until over(),
// or until the program is asked to end, which ends every event loop. Then ending() is
// called once, and the events are handled by hand, look() between two rounds (it looks
// whether the work is over and sleeps a moment on it if not), until over().
void WaitHandlingEvents(QEventLoop& loop, const std::function<bool()>& over, const std::function<void()>& ending,
                        const std::function<void()>& look);

// Runs work(watch) on a worker thread and handles the program's events until it has
// returned; true then (an exception it threw is thrown on here). False when the work was
// left behind: its thread runs on, detached, and touches nothing but what work holds.
bool Run(std::function<void(Watch&)> work, const Bounds& bounds);

// The same for work with a result: none when the work was left behind.
template <class Result> std::optional<Result> RunForResult(std::function<Result(Watch&)> work, const Bounds& bounds)
{
    // The slot is shared with the work, which may outlive this call.
    auto slot = std::make_shared<std::optional<Result>>();
    if (!Run([slot, work = std::move(work)](Watch& watch) { slot->emplace(work(watch)); }, bounds))
        return std::nullopt;
    return std::move(*slot);
}

}  // namespace bounded_work
