// The details window: its first opening, the module's load included, and following a
// later Compute while it is open. Run offscreen.
//
// The first opening happens once per process (the module and Qt Charts stay loaded), so
// each of its measurements runs in a fresh process: this program started again with
// --first-open, which times the opening itself and prints it. The Qt start-up of that
// process is not part of the figure; it is the program's start-up, measured elsewhere.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "details/loader/DetailsLoader.h"

namespace {

using fields::Input;

QWidget* DetailsWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("DetailsWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// In the fresh process: load, build, show and paint the window once; prints the wall
// time and the processor time it took, in nanoseconds.
int FirstOpen(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget owner;
    const details::DetailsSnapshot snapshot =
        fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates());
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (!details::ShowDetails(&owner, snapshot))
        return 1;
    QWidget* window = DetailsWindow();
    if (!window)
        return 1;
    // What a person sees: the window painted, charts and tables included.
    const QPixmap painted = window->grab();
    const auto end = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    if (painted.isNull())
        return 1;
    std::printf("%lld %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()),
                static_cast<long long>(cpu * 1e9));
    return 0;
}

void BM_DetailsFirstOpen(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    double cpu = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(self, {QStringLiteral("--first-open")});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the first opening failed");
            break;
        }
        const QList<QByteArray> times = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(times.value(0).toDouble() / 1e9);
        cpu += times.value(1).toDouble() / 1e6;
    }
    // The child's processor time: on a loaded machine the wall time also holds the waits
    // for a processor.
    state.counters["cpu_ms"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DetailsFirstOpen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The open window follows a Compute: the analysis, the tables and the charts afresh.
// Amounts alternate, so that every update changes every figure. Once or every year.
void BM_DetailsFollowCompute(benchmark::State& state)
{
    QWidget owner;
    const details::DetailsSnapshot snapshots[2] = {
        fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()),
        fixtures::SnapshotWith({{fields::Input::Amount, U"       4000.00"}}, fixtures::UnitedStates())};
    if (!details::ShowDetails(&owner, snapshots[0]) || !DetailsWindow()) {
        state.SkipWithError("the details window did not open");
        return;
    }
    QWidget* window = DetailsWindow();
    window->findChild<QRadioButton*>(state.range(1) != 0 ? QStringLiteral("everyYear") : QStringLiteral("once"))
        ->click();
    window->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(static_cast<int>(state.range(2)));
    const bool paint = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        details::UpdateDetails(snapshots[++i % 2]);
        if (paint)
            benchmark::DoNotOptimize(window->grab());
    }
    window->close();
}
// painted 0: the update alone; 1: the update and the window painted afresh.
BENCHMARK(BM_DetailsFollowCompute)
    ->ArgNames({"painted", "everyYear", "page"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The choice switched between one contribution and every year, each page following, with
// the defaults and with the widest span the fields allow (ages 0 to 99). The page in view:
// 0 the Summary, 1 across rates, 2 year by year (only the chart in view is drawn).
void BM_DetailsSwitchContributions(benchmark::State& state)
{
    QWidget owner;
    const details::DetailsSnapshot snapshot =
        state.range(1) != 0
            ? fixtures::SnapshotWith({{Input::AgeNow, U"00"}, {Input::RetireAge, U"99"}}, fixtures::UnitedStates())
            : fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates());
    if (!details::ShowDetails(&owner, snapshot) || !DetailsWindow()) {
        state.SkipWithError("the details window did not open");
        return;
    }
    QWidget* window = DetailsWindow();
    window->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(static_cast<int>(state.range(2)));
    QRadioButton* choices[2] = {window->findChild<QRadioButton*>(QStringLiteral("once")),
                                window->findChild<QRadioButton*>(QStringLiteral("everyYear"))};
    const bool paint = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        choices[++i % 2]->click();
        if (paint)
            benchmark::DoNotOptimize(window->grab());
    }
    window->close();
}
BENCHMARK(BM_DetailsSwitchContributions)
    ->ArgNames({"painted", "years99", "page"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Every event the switch left behind handled (a page built or a chart drawn later, for
// instance), so that the figure holds all the work the switch causes.
void Settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents();
}

// The choice switched to converting a balance and back to one contribution, painted and
// settled each time, on the page in view: 0 the Summary (the three ways), 1 across rates,
// 2 year by year. Processor time of the whole process.
void BM_DetailsSwitchToConverting(benchmark::State& state)
{
    QWidget owner;
    const details::DetailsSnapshot snapshot =
        fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates());
    if (!details::ShowDetails(&owner, snapshot) || !DetailsWindow()) {
        state.SkipWithError("the details window did not open");
        return;
    }
    QWidget* window = DetailsWindow();
    window->findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(static_cast<int>(state.range(0)));
    QRadioButton* once = window->findChild<QRadioButton*>(QStringLiteral("once"));
    QRadioButton* converting = window->findChild<QRadioButton*>(QStringLiteral("conversion"));
    if (!once || !converting) {
        state.SkipWithError("no choice of converting");
        return;
    }
    Settle();
    for (auto _ : state) {
        converting->click();
        benchmark::DoNotOptimize(window->grab());
        Settle();
        state.PauseTiming();
        once->click();
        Settle();
        state.ResumeTiming();
    }
    window->close();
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
    if (argc > 1 && std::strcmp(argv[1], "--first-open") == 0)
        return FirstOpen(argc, argv);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
