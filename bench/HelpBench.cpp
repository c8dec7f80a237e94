// The help viewer on huge input: reading a file with one long line, and laying out the
// topic that holds it, against the line's length. Both should grow linearly.
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include "HelpDocument.h"
#include "HelpRender.h"

namespace {

QByteArray WordFile(qsizetype length)
{
    return QByteArray("TALLIMER HELP 1\n== 10 Huge\n") + QByteArray(length, 'x') + '\n';
}

// A line of "[[" closed by "]]": refused, and quoted in the message.
QByteArray BadLinkFile(qsizetype length)
{
    QByteArray line;
    line.reserve(length + 2);
    while (line.size() < length)
        line += "[[";
    return QByteArray("TALLIMER HELP 1\n== 10 Huge\n") + line + "]]\n";
}

// `count` topics, each linking to another.
QByteArray LinkedTopicsFile(qsizetype count)
{
    QByteArray text("TALLIMER HELP 1\n");
    for (qsizetype i = 1; i <= count; ++i)
        text += "== " + QByteArray::number(i) + " T\n[[" + QByteArray::number(count + 1 - i) + "]]\n";
    return text;
}

void BM_ParseHugeWord(benchmark::State& state)
{
    const QByteArray file = WordFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpParser::Parse(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseHugeWord)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Arg(4000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_ParseHugeBadLink(benchmark::State& state)
{
    const QByteArray file = BadLinkFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpParser::Parse(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseHugeBadLink)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Arg(4000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_ParseLinkedTopics(benchmark::State& state)
{
    const QByteArray file = LinkedTopicsFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HelpParser::Parse(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseLinkedTopics)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// What the text pane does with the topic: render it, take it in and lay it out at the
// pane's width.
void BM_LayOutHugeWord(benchmark::State& state)
{
    const HelpParser::Result result = HelpParser::Parse(WordFile(state.range(0)));
    if (!result.document) {
        state.SkipWithError("the file was refused");
        return;
    }
    const HelpTopic& topic = result.document->Topics().first();
    for (auto _ : state) {
        QTextDocument document;
        document.setTextWidth(470);
        document.setHtml(RenderTopicHtml(topic));
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutHugeWord)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
