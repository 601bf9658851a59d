// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting a long document: the PDF against the plain text as the floor.
#include "attempts/anagramengine.h"
#include "attempts/exporttext.h"
#include "files/safefile.h"
#include "window/exportpages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

constexpr int Attempts = 10000;
const std::u16string Sentence = u"La pazienza \u00E8 la virt\u00F9 dei forti";

// The sentence's letters shuffled into words of its own lengths: an exact
// anagram; every tenth drops a letter, so --all has inexact ones to write.
std::u16string Attempt(std::mt19937& ARandom, int AIndex)
{
    std::u16string Letters;
    std::remove_copy(Sentence.begin(), Sentence.end(), std::back_inserter(Letters), u' ');
    std::shuffle(Letters.begin(), Letters.end(), ARandom);
    if (AIndex % 10 == 9)
        Letters.pop_back();
    std::u16string Text;
    std::size_t Next = 0;
    for (const char16_t C : Sentence) {
        if (Next == Letters.size())
            break;
        Text += C == u' ' ? u' ' : Letters[Next++];
    }
    return Text;
}

const TAnagramEngine& Document()
{
    static TAnagramEngine Engine;
    [[maybe_unused]] static const bool bMade = [] {
        Engine.SetSentence(Sentence);
        std::mt19937 Random(7);
        for (int I = 0; I < Attempts; ++I) {
            if (I > 0)
                Engine.AddAnagram();
            Engine.GetAnagram(I).SetAnagram(Attempt(Random, I));
        }
        return true;
    }();
    return Engine;
}

void BM_ExportText(benchmark::State& AState)
{
    const bool bAll = AState.range(0) != 0;
    for (auto _ : AState)
        benchmark::DoNotOptimize(ExportText(Document(), {bAll, TExportFormat::efText}));
}
BENCHMARK(BM_ExportText)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State& AState)
{
    const bool bAll = AState.range(0) != 0;
    for (auto _ : AState)
        benchmark::DoNotOptimize(PdfOf(ExportPagesOf(Document(), bAll)));
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Buffer);
    Writer.setPageSize(QPageSize(QPageSize::A4));
    AState.counters["pages"] = ExportPagesOf(Document(), bAll).PageCount(Writer);
}
BENCHMARK(BM_ExportPdf)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole export as the window makes it: the pages, the PDF, and the file
// written in place of any old one and flushed to the disk.
void BM_ExportPdfToFile(benchmark::State& AState)
{
    const QTemporaryDir Folder;
    const std::string File = Folder.filePath(QStringLiteral("anagrammi.pdf")).toStdString();
    for (auto _ : AState) {
        const QByteArray Bytes = PdfOf(ExportPagesOf(Document(), true));
        ReplaceFileWhole(File, std::string_view(Bytes.constData(), Bytes.size()));
    }
}
BENCHMARK(BM_ExportPdfToFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
