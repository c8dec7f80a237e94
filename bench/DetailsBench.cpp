// The details window as a person waits for it: its first opening, following a later
// Compute while it is open, and switching the choice, each measured until the window is
// settled (every event handled: laid out and painted), beside the same measurement of the
// floor of bench/detailsfloor (a plain window of the same charts, tables, sentences and
// fonts). Run offscreen.
//
// Before any opening the program has shown its main window: the platform, the style and
// the font database are loaded, and the desktop's default font. The benchmark does the
// same with a window in the main window's place before it measures.
//
// The first opening happens once per process (the module and Qt Charts stay loaded), so
// each of its measurements runs in a fresh process: this program started again with
// --first-open. The same modes count instructions under callgrind, which collects only
// inside the function named Measured (scripts/details-bench.sh):
//   --first-open program|floor              the first opening
//   --switch program|floor PAGE YEARS99 N   N switches of the choice, after the opening and
//                                           as many not counted
//   --follow program|floor PAGE EVERY N     N Computes followed, the same way
//   --grab program|floor PREFIX             the three pages as PNG files (see Grab)
// TALLIMER_DETAILS_MODULE names another build of the module, to compare with.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "details/loader/DetailsLoader.h"

namespace {

using fields::Input;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Counts the events delivered, and the paints of the window measured.
class EventCount final : public QObject {
public:
    int Events = 0;
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ++Events;
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++Paints;
        return false;
    }
};

EventCount& Events()
{
    static EventCount* count = [] {
        auto* c = new EventCount;
        qApp->installEventFilter(c);
        return c;
    }();
    return *count;
}

// Handles events until a round of the event loop finds none left: the layout requests, the
// updates and the paints that a change sets off, and those that they set off. Returns the
// paints it saw (none: nothing was drawn).
int Settle()
{
    EventCount& count = Events();
    const int paints = count.Paints;
    for (int round = 0; round < 100000; ++round) {
        count.Events = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (count.Events == 0)
            return count.Paints - paints;
    }
    return -1;
}

// What the program has loaded before the details window's first opening: a shown and
// painted main window, drawn in the desktop's default font and in the window's own.
std::unique_ptr<QWidget> MainWindowStandIn()
{
    auto owner = std::make_unique<QWidget>();
    owner->setWindowTitle(QStringLiteral("Tallimer by Quorvel Software"));
    auto* layout = new QVBoxLayout(owner.get());
    auto* label = new QLabel(QStringLiteral("Federal income tax rate now: 36.00 %"), owner.get());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    label->setFont(font);
    layout->addWidget(label);
    layout->addWidget(new QLabel(QStringLiteral("$2,000.00"), owner.get()));
    owner->resize(630, 433);
    owner->show();
    Settle();
    return owner;
}

// The program's details window or the floor, opened and updated alike.
class Subject {
public:
    explicit Subject(bool floor) : m_floor(floor)
    {
        if (!floor)
            return;
        m_library = std::make_unique<QLibrary>(QStringLiteral(TALLIMER_DETAILS_FLOOR));
        m_show = reinterpret_cast<Show>(m_library->resolve("tallimer_details_floor_show"));
        m_update = reinterpret_cast<Update>(m_library->resolve("tallimer_details_floor_update"));
    }

    bool Open(QWidget* owner, const details::DetailsSnapshot& snapshot)
    {
        if (!m_floor)
            return details::ShowDetails(owner, snapshot);
        if (!m_show)
            return false;
        m_show(owner, &snapshot);
        return true;
    }

    void Follow(const details::DetailsSnapshot& snapshot)
    {
        if (m_floor)
            m_update(&snapshot);
        else
            details::UpdateDetails(snapshot);
    }

    QWidget* Window() const
    {
        const QLatin1String name = m_floor ? QLatin1String("DetailsFloor") : QLatin1String("DetailsWindow");
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }

private:
    using Show = void (*)(QWidget*, const details::DetailsSnapshot*);
    using Update = void (*)(const details::DetailsSnapshot*);
    bool m_floor;
    std::unique_ptr<QLibrary> m_library;
    Show m_show = nullptr;
    Update m_update = nullptr;
};

details::DetailsSnapshot DefaultSnapshot()
{
    return fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates());
}

details::DetailsSnapshot WidestSnapshot()
{
    return fixtures::SnapshotWith({{Input::AgeNow, U"00"}, {Input::RetireAge, U"99"}}, fixtures::UnitedStates());
}

// The window opened and settled on a page, with one contribution or every year.
QWidget* OpenOn(Subject& subject, QWidget* owner, const details::DetailsSnapshot& snapshot, int page, bool everyYear)
{
    if (!subject.Open(owner, snapshot))
        return nullptr;
    QWidget* window = subject.Window();
    if (!window)
        return nullptr;
    window->findChild<QRadioButton*>(everyYear ? QStringLiteral("everyYear") : QStringLiteral("once"))->click();
    window->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(page);
    Settle();
    return window;
}

// The measured work of the child modes, in a function of its own for callgrind's
// --toggle-collect. Returns the paints seen (at least one per step, or the measurement
// failed).
__attribute__((noinline)) int Measured(const std::function<void()>& step, int steps)
{
    int paints = 0;
    for (int i = 0; i < steps; ++i) {
        step();
        const int painted = Settle();
        if (painted <= 0)
            return -1;
        paints += painted;
    }
    return paints;
}

// The pages as a person sees them, to compare the window before and after a change:
// PREFIX-once-N.png with the defaults and PREFIX-widest-N.png every year over ages 0 to
// 99, N the page.
int Grab(Subject& subject, QWidget* owner, const QString& prefix)
{
    const std::pair<const char*, details::DetailsSnapshot> cases[2] = {{"once", DefaultSnapshot()},
                                                                       {"widest", WidestSnapshot()}};
    for (const auto& [name, snapshot] : cases) {
        for (int page = 0; page < 3; ++page) {
            QWidget* window = OpenOn(subject, owner, snapshot, page, std::strcmp(name, "widest") == 0);
            if (!window
                || !window->grab().save(QStringLiteral("%1-%2-%3.png").arg(prefix).arg(QLatin1String(name)).arg(page)))
                return 1;
        }
    }
    return 0;
}

// In a fresh process: what a child mode names, measured; prints the processor time it
// took, and for the first opening the wall time too, in nanoseconds.
int Child(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (const QString module = qEnvironmentVariable("TALLIMER_DETAILS_MODULE"); !module.isEmpty())
        details::SetDetailsModuleFile(module);
    const std::unique_ptr<QWidget> owner = MainWindowStandIn();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    Subject subject(argc > 2 && std::strcmp(argv[2], "floor") == 0);
    const auto number = [&](int i) { return argc > i ? std::atoi(argv[i]) : 0; };
    if (mode == QLatin1String("--first-open")) {
        const details::DetailsSnapshot snapshot = DefaultSnapshot();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        bool opened = false;
        const int paints = Measured([&] { opened = subject.Open(owner.get(), snapshot); }, 1);
        const auto end = std::chrono::steady_clock::now();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        if (!opened || paints <= 0 || !subject.Window())
            return 1;
        std::printf("%lld %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()),
                    static_cast<long long>(cpu * 1e9));
        return 0;
    }
    if (mode == QLatin1String("--grab"))
        return Grab(subject, owner.get(), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("details"));
    const bool switching = mode == QLatin1String("--switch");
    if (!switching && mode != QLatin1String("--follow"))
        return 2;
    const int page = number(3);
    const bool flag = number(4) != 0;  // the widest span, or every year
    const details::DetailsSnapshot snapshots[2] = {
        switching && flag ? WidestSnapshot() : DefaultSnapshot(),
        fixtures::SnapshotWith({{Input::Amount, U"       4000.00"}}, fixtures::UnitedStates())};
    QWidget* window = OpenOn(subject, owner.get(), snapshots[0], page, !switching && flag);
    if (!window)
        return 1;
    QRadioButton* choices[2] = {window->findChild<QRadioButton*>(QStringLiteral("once")),
                                window->findChild<QRadioButton*>(QStringLiteral("everyYear"))};
    int i = 0;
    const auto step = [&] {
        ++i;
        if (switching)
            choices[i % 2]->click();
        else
            subject.Follow(snapshots[i % 2]);
    };
    // As the benchmark's loops measure: after the first few, whose glyphs and layouts are
    // new to Qt's caches.
    const int steps = std::max(number(5), 1);
    for (int warm = 0; warm < 2 * ((steps + 1) / 2); ++warm) {
        step();
        Settle();
    }
    const double cpuStart = ProcessCpuSeconds();
    const int paints = Measured(step, steps);
    const double cpu = ProcessCpuSeconds() - cpuStart;
    if (paints <= 0)
        return 1;
    // The widgets painted, per step, as a check of what was redrawn.
    std::printf("%lld %.1f\n", static_cast<long long>(cpu * 1e9), static_cast<double>(paints) / steps);
    return 0;
}

// The first opening, each in a fresh process; the wall time from the call to the settled
// window, with the child's processor time as cpu_ms (on a loaded machine the wall time also
// holds the waits for a processor). floor 0: the details window; 1: the floor.
void BM_DetailsFirstOpen(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString which = state.range(0) != 0 ? QStringLiteral("floor") : QStringLiteral("program");
    double cpu = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(self, {QStringLiteral("--first-open"), which});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the first opening failed");
            break;
        }
        const QList<QByteArray> times = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(times.value(0).toDouble() / 1e9);
        cpu += times.value(1).toDouble() / 1e6;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DetailsFirstOpen)
    ->ArgNames({"floor"})
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// One window per process for the loops: the details window and the floor each opened
// once, on the window in the main window's place.
QWidget* g_owner = nullptr;
Subject* g_subjects[2] = {};

Subject& SubjectOf(bool floor)
{
    if (!g_subjects[floor])
        g_subjects[floor] = new Subject(floor);
    return *g_subjects[floor];
}

// The open window follows a Compute until it is settled: the analysis, the page in view
// laid out and painted. Amounts alternate, so that every update changes every figure. Once
// or every year; the page in view 0 the Summary, 1 across rates, 2 year by year.
void BM_DetailsFollowCompute(benchmark::State& state)
{
    Subject& subject = SubjectOf(state.range(0) != 0);
    const details::DetailsSnapshot snapshots[2] = {
        DefaultSnapshot(), fixtures::SnapshotWith({{Input::Amount, U"       4000.00"}}, fixtures::UnitedStates())};
    QWidget* window = OpenOn(subject, g_owner, snapshots[0], static_cast<int>(state.range(2)), state.range(1) != 0);
    if (!window) {
        state.SkipWithError("the window did not open");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        subject.Follow(snapshots[++i % 2]);
        if (Settle() <= 0) {
            state.SkipWithError("the window was not painted");
            break;
        }
    }
    // Closed, so that no other window is open while the next one is measured.
    window->close();
    Settle();
}
BENCHMARK(BM_DetailsFollowCompute)
    ->ArgNames({"floor", "everyYear", "page"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The choice switched between one contribution and every year until the window is
// settled, with the defaults and with the widest span the fields allow (ages 0 to 99).
void BM_DetailsSwitchContributions(benchmark::State& state)
{
    Subject& subject = SubjectOf(state.range(0) != 0);
    QWidget* window = OpenOn(subject, g_owner, state.range(1) != 0 ? WidestSnapshot() : DefaultSnapshot(),
                             static_cast<int>(state.range(2)), false);
    if (!window) {
        state.SkipWithError("the window did not open");
        return;
    }
    QRadioButton* choices[2] = {window->findChild<QRadioButton*>(QStringLiteral("once")),
                                window->findChild<QRadioButton*>(QStringLiteral("everyYear"))};
    int i = 0;
    for (auto _ : state) {
        choices[++i % 2]->click();
        if (Settle() <= 0) {
            state.SkipWithError("the window was not painted");
            break;
        }
    }
    // Closed, so that no other window is open while the next one is measured.
    window->close();
    Settle();
}
BENCHMARK(BM_DetailsSwitchContributions)
    ->ArgNames({"floor", "years99", "page"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The choice switched to converting a balance and back to one contribution, each until the
// window is settled, on the page in view: 0 the Summary (the three ways), 1 across rates,
// 2 year by year; only the switch to converting is timed. The floor has no such choice.
void BM_DetailsSwitchToConverting(benchmark::State& state)
{
    Subject& subject = SubjectOf(false);
    QWidget* window = OpenOn(subject, g_owner, DefaultSnapshot(), static_cast<int>(state.range(0)), false);
    if (!window) {
        state.SkipWithError("the window did not open");
        return;
    }
    QRadioButton* once = window->findChild<QRadioButton*>(QStringLiteral("once"));
    QRadioButton* converting = window->findChild<QRadioButton*>(QStringLiteral("conversion"));
    if (!once || !converting) {
        state.SkipWithError("no choice of converting");
        return;
    }
    for (auto _ : state) {
        converting->click();
        if (Settle() <= 0) {
            state.SkipWithError("the window was not painted");
            break;
        }
        state.PauseTiming();
        once->click();
        Settle();
        state.ResumeTiming();
    }
    window->close();
    Settle();
}
BENCHMARK(BM_DetailsSwitchToConverting)
    ->ArgNames({"page"})
    ->DenseRange(0, 2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "en_US.UTF-8");
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0
        && (std::strcmp(argv[1], "--first-open") == 0 || std::strcmp(argv[1], "--switch") == 0
            || std::strcmp(argv[1], "--follow") == 0 || std::strcmp(argv[1], "--grab") == 0))
        return Child(argc, argv);
    QApplication application(argc, argv);
    if (const QString module = qEnvironmentVariable("TALLIMER_DETAILS_MODULE"); !module.isEmpty())
        details::SetDetailsModuleFile(module);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::unique_ptr<QWidget> owner = MainWindowStandIn();
    g_owner = owner.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
