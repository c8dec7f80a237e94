// startmeter: how long an X11 program takes from exec to the first paint of its window,
// and how much memory it held at its peak, against other programs run alternately with it.
//
//   startmeter [-n ROUNDS] [-w WARMUPS] [-s SETTLE_MS] [-t TIMEOUT_S] [-o RUNS.TSV] [-L LOG]
//              [-a LABEL] [-b LABEL]... [-F FIRSTPAINT.so [-c COUNTS]]
//              PROGRAM [ARG...] [--vs PROGRAM [ARG...]]...
//
// Each round runs every program once, in the order given; -b names the programs after the
// first, in order.
//
// Everything runs on a private Xvfb (and a private session bus when dbus-daemon is there),
// started once for the whole invocation, with no window manager. Per run:
//   exec    the child's CLOCK_MONOTONIC just before execvp, passed up a close-on-exec pipe;
//   map     the MapNotify of the program's first top-level window (a child of the root);
//   paint   the first damage inside that window after it was mapped, reported by a DAMAGE
//           object on the root window, which sees the drawing into every window on the
//           screen and so cannot attach too late;
//   peak    ru_maxrss from wait4 once the program has been ended (SIGTERM to its process
//           group after the settle time, SIGKILL two seconds later);
//   cpu     with -F, the program's processor time (all threads) when it put its first
//           picture to the X server, which the preload library FIRSTPAINT.so notices.
// With -F and -c, each program is also run COUNTS times (alternately) under callgrind, ended
// by the preload library at its first picture: the instructions from exec to the first paint.
// Prints per program the median (min, max) of each figure and, for each program after the
// first, the ratios of the first one's medians to its own and the median of the ratios
// within a round.
//
// A window background that the X server paints itself when the window is mapped counts as
// a paint; Qt's top-level windows have none, so for them paint is the program's own
// first drawing.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "startmeter: %s\n", message.c_str());
    std::exit(2);
}

struct Program {
    std::string label;
    std::vector<std::string> argv;
};

struct Run {
    double mapMs = NAN;
    double paintMs = NAN;
    double cpuMs = NAN;
    long peakKiB = 0;
    std::string title;
    bool ok = false;
};

struct Options {
    int pairs = 11;
    int warmups = 1;
    int settleMs = 300;
    int timeoutS = 30;
    std::string tsv;
    std::string log = "/dev/null";
    std::string firstPaint;  // the preload library
    int counts = 0;          // runs under callgrind per program
    std::vector<Program> programs;
};

// A helper process that prints one line (its display or bus address) on a pipe.
pid_t SpawnWithLine(std::vector<std::string> argv, int fdArgIndex, std::string& line)
{
    int fds[2];
    if (pipe(fds) != 0)
        Fail("pipe: " + std::string(std::strerror(errno)));
    if (fdArgIndex >= 0)
        argv[fdArgIndex] += std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    line.clear();
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(fds[0]);
    return pid;
}

void EndHelper(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

class Meter {
public:
    Meter(const Options& options, Display* display, std::string displayName, std::string busAddress)
        : m_options(options), m_display(display), m_displayName(std::move(displayName)), m_bus(std::move(busAddress)),
          m_root(DefaultRootWindow(display))
    {
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            Fail("the X server has no DAMAGE extension");
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        m_damage = XDamageCreate(m_display, m_root, XDamageReportRawRectangles);
        XSync(m_display, False);
    }

    Run Measure(const Program& program)
    {
        Drain();
        Run run;
        const std::string report = m_options.firstPaint.empty() ? std::string() : TemporaryName("cpu");
        const auto [pid, fromChild] =
            Start(program, report.empty() ? Environment{}
                                          : Environment{{"LD_PRELOAD", m_options.firstPaint},
                                                        {"TALLIMER_FIRST_PAINT_REPORT", report}});
        double exec = NAN;
        if (read(fromChild, &exec, sizeof exec) != sizeof exec)
            Fail("the child said nothing");
        int childErrno = 0;
        const bool execFailed = read(fromChild, &childErrno, sizeof childErrno) == sizeof childErrno;
        close(fromChild);
        if (execFailed) {
            waitpid(pid, nullptr, 0);
            Fail("cannot run " + program.argv[0] + ": " + std::strerror(childErrno));
        }

        Window window = None;
        XRectangle area{};
        double paintAt = NAN;
        const double deadline = exec + m_options.timeoutS * 1e3;
        const int fd = ConnectionNumber(m_display);
        while (Now() < deadline) {
            if (!std::isnan(paintAt) && Now() >= paintAt + m_options.settleMs)
                break;
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return run;  // ended by itself before it was measured
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                const double at = Now();
                if (event.type == CreateNotify && event.xcreatewindow.parent == m_root) {
                    if (!event.xcreatewindow.override_redirect)
                        m_geometry.push_back(
                            {event.xcreatewindow.window,
                             {static_cast<short>(event.xcreatewindow.x), static_cast<short>(event.xcreatewindow.y),
                              static_cast<unsigned short>(event.xcreatewindow.width),
                              static_cast<unsigned short>(event.xcreatewindow.height)}});
                } else if (event.type == ConfigureNotify && event.xconfigure.event == m_root) {
                    if (auto* g = Find(event.xconfigure.window))
                        *g = {static_cast<short>(event.xconfigure.x), static_cast<short>(event.xconfigure.y),
                              static_cast<unsigned short>(event.xconfigure.width),
                              static_cast<unsigned short>(event.xconfigure.height)};
                } else if (event.type == MapNotify && event.xmap.event == m_root && window == None) {
                    if (const auto* g = Find(event.xmap.window); g && !event.xmap.override_redirect) {
                        window = event.xmap.window;
                        run.mapMs = at - exec;
                    }
                } else if (event.type == m_damageEvent + XDamageNotify && window != None && std::isnan(paintAt)) {
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    area = *Find(window);
                    if (Intersects(damage.area, area)) {
                        paintAt = at;
                        run.paintMs = at - exec;
                    }
                }
            }
        }
        if (window != None)
            run.title = Title(window);
        End(pid, run);
        if (!report.empty()) {
            if (std::FILE* f = std::fopen(report.c_str(), "r")) {
                long long ns = 0;
                if (std::fscanf(f, "%lld", &ns) == 1)
                    run.cpuMs = static_cast<double>(ns) / 1e6;
                std::fclose(f);
            }
            unlink(report.c_str());
        }
        run.ok = !std::isnan(run.paintMs) && run.peakKiB > 0 && (report.empty() || !std::isnan(run.cpuMs));
        m_geometry.clear();
        return run;
    }

    // The instructions the program runs from exec to its first picture, under callgrind;
    // 0 when the count did not come.
    double CountInstructions(const Program& program)
    {
        Drain();
        const std::string out = TemporaryName("callgrind");
        Program counted = program;
        counted.argv.insert(counted.argv.begin(),
                            {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--dump-instr=no"});
        const auto [pid, fromChild] =
            Start(counted, {{"LD_PRELOAD", m_options.firstPaint}, {"TALLIMER_FIRST_PAINT_EXIT", "1"}});
        close(fromChild);
        // Under callgrind a start takes some fifty times as long.
        const double deadline = Now() + m_options.timeoutS * 50e3;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (Now() > deadline) {
                kill(-pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            usleep(20 * 1000);
        }
        kill(-pid, SIGKILL);
        double instructions = 0;
        if (std::FILE* f = std::fopen(out.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "summary:", 8) == 0)
                    instructions = std::atof(line + 8);
            std::fclose(f);
        }
        unlink(out.c_str());
        return instructions;
    }

private:
    struct Tracked {
        Window window;
        XRectangle rect;
    };

    using Environment = std::vector<std::pair<std::string, std::string>>;

    static std::string TemporaryName(const char* what)
    {
        static int serial = 0;
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/startmeter-" + std::to_string(getpid()) + "-" + what
               + "-" + std::to_string(++serial);
    }

    // Forks the child that runs program; the parent gets its id and the read end of the
    // pipe on which the child tells when it called exec, and whether that failed.
    std::pair<pid_t, int> Start(const Program& program, const Environment& extra)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            Fail("pipe: " + std::string(std::strerror(errno)));
        const pid_t pid = fork();
        if (pid < 0)
            Fail("fork: " + std::string(std::strerror(errno)));
        if (pid == 0)
            Child(program, fds[1], extra);
        close(fds[1]);
        return {pid, fds[0]};
    }

    [[noreturn]] void Child(const Program& program, int report, const Environment& extra)
    {
        setpgid(0, 0);
        const int log = open(m_options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        setenv("DISPLAY", m_displayName.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (m_bus.empty())
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.c_str(), 1);
        for (const auto& [name, value] : extra)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : program.argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const double exec = Now();
        (void)!write(report, &exec, sizeof exec);
        execvp(args[0], args.data());
        const int error = errno;
        (void)!write(report, &error, sizeof error);
        _exit(127);
    }

    // Ends the program's whole process group and takes its peak memory from wait4.
    void End(pid_t pid, Run& run)
    {
        kill(-pid, SIGTERM);
        rusage usage{};
        int status = 0;
        const double killAt = Now() + 2000;
        for (;;) {
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid)
                break;
            if (done < 0)
                return;
            if (Now() > killAt)
                kill(-pid, SIGKILL);
            usleep(2000);
        }
        kill(-pid, SIGKILL);  // whatever it left behind in its group
        run.peakKiB = usage.ru_maxrss;
    }

    XRectangle* Find(Window w)
    {
        for (auto& t : m_geometry)
            if (t.window == w)
                return &t.rect;
        return nullptr;
    }

    static bool Intersects(const XRectangle& a, const XRectangle& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    std::string Title(Window w)
    {
        XTextProperty property{};
        std::string title;
        if (XGetWMName(m_display, w, &property) && property.value) {
            title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
        }
        return title;
    }

    // Forgets the events of the previous run (its windows being destroyed, late damage).
    void Drain()
    {
        usleep(200 * 1000);
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    const Options& m_options;
    Display* m_display;
    std::string m_displayName;
    std::string m_bus;
    Window m_root;
    int m_damageEvent = 0;
    Damage m_damage = 0;
    std::vector<Tracked> m_geometry;
};

struct Summary {
    double min, median, max;
};

Summary Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

Options Parse(int argc, char** argv)
{
    Options options;
    std::vector<std::string> labels = {"A"};
    int opt;
    while ((opt = getopt(argc, argv, "+n:w:s:t:o:L:a:b:F:c:")) != -1) {
        switch (opt) {
        case 'n':
            options.pairs = std::atoi(optarg);
            break;
        case 'w':
            options.warmups = std::atoi(optarg);
            break;
        case 's':
            options.settleMs = std::atoi(optarg);
            break;
        case 't':
            options.timeoutS = std::atoi(optarg);
            break;
        case 'o':
            options.tsv = optarg;
            break;
        case 'L':
            options.log = optarg;
            break;
        case 'a':
            labels[0] = optarg;
            break;
        case 'b':
            labels.emplace_back(optarg);
            break;
        case 'F':
            options.firstPaint = optarg;
            break;
        case 'c':
            options.counts = std::atoi(optarg);
            break;
        default:
            std::exit(2);
        }
    }
    Program current;
    for (int i = optind; i < argc; ++i) {
        if (std::strcmp(argv[i], "--vs") == 0) {
            options.programs.push_back(current);
            current = {};
        } else {
            current.argv.emplace_back(argv[i]);
        }
    }
    options.programs.push_back(current);
    if (options.pairs < 1)
        Fail("usage: startmeter [-n ROUNDS] [-w WARMUPS] [-s SETTLE_MS] [-t TIMEOUT_S] [-o TSV] [-L LOG] "
             "[-a LABEL] [-b LABEL]... [-F FIRSTPAINT.so [-c COUNTS]] PROGRAM [ARG...] [--vs PROGRAM [ARG...]]...");
    if (options.counts > 0 && options.firstPaint.empty())
        Fail("-c needs the preload library (-F)");
    if (!options.firstPaint.empty() && options.firstPaint.front() != '/')
        Fail("-F needs an absolute path");
    for (size_t i = 0; i < options.programs.size(); ++i) {
        if (options.programs[i].argv.empty())
            Fail("a program to run is missing");
        options.programs[i].label = i < labels.size() ? labels[i] : std::string(1, char('A' + i));
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    signal(SIGPIPE, SIG_IGN);

    std::string displayNumber;
    const pid_t xvfb = SpawnWithLine(
        {"Xvfb", "-displayfd", "", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, 2, displayNumber);
    if (displayNumber.empty())
        Fail("Xvfb did not start (is the xvfb package installed?)");
    const std::string displayName = ":" + displayNumber;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        Fail("cannot connect to the private Xvfb " + displayName);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);  // not the programs' connection

    std::string bus;
    pid_t busPid = -1;
    if (access("/usr/bin/dbus-daemon", X_OK) == 0)
        busPid = SpawnWithLine({"dbus-daemon", "--session", "--nofork", "--print-address="}, 3, bus);

    Meter meter(options, display, displayName, bus);
    std::FILE* tsv = options.tsv.empty() ? nullptr : std::fopen(options.tsv.c_str(), "w");
    if (tsv)
        std::fprintf(tsv, "program\trun\tmap_ms\tpaint_ms\tcpu_ms\tpeak_kib\ttitle\n");

    // A round counts only when all of its runs were measured, so that its ratios stay pairs.
    std::vector<std::vector<Run>> runs(options.programs.size());
    bool failed = false;
    for (int i = -options.warmups; i < options.pairs; ++i) {
        std::vector<Run> pair;
        for (size_t p = 0; p < options.programs.size(); ++p) {
            const Run run = meter.Measure(options.programs[p]);
            if (tsv)
                std::fprintf(tsv, "%s\t%d\t%.3f\t%.3f\t%.3f\t%ld\t%s\n", options.programs[p].label.c_str(), i,
                             run.mapMs, run.paintMs, run.cpuMs, run.peakKiB, run.title.c_str());
            if (!run.ok) {
                std::fprintf(stderr, "startmeter: %s run %d: no paint seen\n", options.programs[p].label.c_str(), i);
                failed = true;
            }
            pair.push_back(run);
        }
        if (i >= 0 && std::all_of(pair.begin(), pair.end(), [](const Run& r) { return r.ok; }))
            for (size_t p = 0; p < pair.size(); ++p)
                runs[p].push_back(pair[p]);
    }
    std::vector<std::vector<double>> counts(options.programs.size());
    for (int i = 0; i < options.counts; ++i) {
        for (size_t p = 0; p < options.programs.size(); ++p) {
            const double instructions = meter.CountInstructions(options.programs[p]);
            if (tsv)
                std::fprintf(tsv, "%s\tcallgrind %d\tinstructions\t%.0f\n", options.programs[p].label.c_str(), i,
                             instructions);
            if (instructions > 0)
                counts[p].push_back(instructions);
            else
                failed = true;
        }
    }
    if (tsv)
        std::fclose(tsv);
    XCloseDisplay(display);
    EndHelper(busPid);
    EndHelper(xvfb);

    const bool timed = !options.firstPaint.empty();
    std::vector<Summary> paint, peak, instructions;
    for (size_t p = 0; p < options.programs.size(); ++p) {
        if (runs[p].empty())
            Fail(options.programs[p].label + ": no measured run");
        std::vector<double> map, paints, cpus, peaks;
        for (const Run& r : runs[p]) {
            map.push_back(r.mapMs);
            paints.push_back(r.paintMs);
            cpus.push_back(r.cpuMs);
            peaks.push_back(static_cast<double>(r.peakKiB));
        }
        const Summary m = Summarise(map);
        paint.push_back(Summarise(paints));
        peak.push_back(Summarise(peaks));
        std::printf("%-10s runs %zu  map %.1f ms (%.1f..%.1f)  paint %.1f ms (%.1f..%.1f)  peak %.1f MiB "
                    "(%.1f..%.1f)  \"%s\"\n",
                    options.programs[p].label.c_str(), runs[p].size(), m.median, m.min, m.max, paint[p].median,
                    paint[p].min, paint[p].max, peak[p].median / 1024, peak[p].min / 1024, peak[p].max / 1024,
                    runs[p].back().title.c_str());
        if (timed) {
            const Summary c = Summarise(cpus);
            std::printf("%-10s processor time to the first paint %.1f ms (%.1f..%.1f)\n",
                        options.programs[p].label.c_str(), c.median, c.min, c.max);
        }
        if (!counts[p].empty()) {
            instructions.push_back(Summarise(counts[p]));
            std::printf("%-10s instructions to the first paint %.2f M (%.2f..%.2f, %zu runs)\n",
                        options.programs[p].label.c_str(), instructions[p].median / 1e6, instructions[p].min / 1e6,
                        instructions[p].max / 1e6, counts[p].size());
        }
    }
    // The first program against each of the others, round by round.
    for (size_t o = 1; o < options.programs.size(); ++o) {
        const std::string& other = options.programs[o].label;
        std::printf("%s / %s: ratio paint %.3f  ratio peak %.3f\n", options.programs[0].label.c_str(), other.c_str(),
                    paint[0].median / paint[o].median, peak[0].median / peak[o].median);
        // The same figures pair by pair, which a load that drifts during the runs moves less.
        std::vector<double> paintRatios, cpuRatios, peakRatios;
        for (size_t i = 0; i < runs[0].size(); ++i) {
            paintRatios.push_back(runs[0][i].paintMs / runs[o][i].paintMs);
            cpuRatios.push_back(runs[0][i].cpuMs / runs[o][i].cpuMs);
            peakRatios.push_back(static_cast<double>(runs[0][i].peakKiB) / static_cast<double>(runs[o][i].peakKiB));
        }
        const Summary pp = Summarise(paintRatios), pk = Summarise(peakRatios);
        std::printf("pair ratios %s: paint %.3f (%.3f..%.3f)  peak %.3f (%.3f..%.3f)\n", other.c_str(), pp.median,
                    pp.min, pp.max, pk.median, pk.min, pk.max);
        std::printf("ratio %s peak %.3f\n", other.c_str(), pk.median);
        if (timed) {
            const Summary pc = Summarise(cpuRatios);
            std::printf("pair ratios %s: cpu %.3f (%.3f..%.3f) over %zu pairs\n", other.c_str(), pc.median, pc.min,
                        pc.max, cpuRatios.size());
            std::printf("ratio %s cpu %.3f\n", other.c_str(), pc.median);
        }
        if (instructions.size() == options.programs.size())
            std::printf("ratio %s instructions %.3f\n", other.c_str(), instructions[0].median / instructions[o].median);
    }
    return failed ? 1 : 0;
}
