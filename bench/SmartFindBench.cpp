// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of paste detection and of the visible list with and without a query.
#include "model/records/Binzo.h"
#include "model/records/Entry.h"
#include "quick/LocalDetector.h"
#include "quick/Search.h"
#include "smartfind/SemanticSearch.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QString kDetectionSamples[] = {
    "sk_live_4eC39HqLyjWDarjtT1zdp7dc",
    "4111 1111 1111 1111",
    "DE89370400440532013000",
    "+49 30 1234567",
    "jane.doe@example.com",
    "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U",
    "aB3dE5gH7jK9mN1pQ2rS4tU6vW8xY0",
    "just a note to self",
};

void detect(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LocalDetector::detect(kDetectionSamples[i]));
        i = (i + 1) % std::size(kDetectionSamples);
    }
}
BENCHMARK(detect);

// A vault of `count` entries with distinct labels in ten binzos, a third of them used.
struct Vault
{
    explicit Vault(int count)
    {
        static const char *kLabels[] = {
            "Mobile number",
            "Home address",
            "Wi-Fi password",
            "Work email",
            "IBAN",
            "Passport number",
            "Tax ID",
            "OpenAI key",
            "GitHub token",
            "AWS access key",
            "Car plate",
            "Mom's phone",
            "Office door code",
            "Credit card PIN",
            "Driver's license",
            "Netflix login",
            "Birthday",
            "Blood type",
            "Gym membership",
            "Recovery codes",
        };
        for (int b = 0; b < 10; ++b)
            binzos.push_back(std::make_unique<Binzo>(QString("Binzo %1").arg(b), "tray", "6385F4",
                                                     b, QDateTime()));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < count; ++i) {
            Entry::Fields fields;
            fields.id = QUuid::createUuid();
            fields.label = QString("%1 %2").arg(kLabels[i % std::size(kLabels)]).arg(i / 20);
            fields.binzoID = binzos[size_t(i % 10)]->id();
            if (i % 3 == 0)
                fields.lastUsedAt = now.addSecs(-i);
            owned.push_back(std::make_unique<Entry>(fields));
            entries.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<Binzo>> binzos;
    std::vector<std::unique_ptr<Entry>> owned;
    QList<Entry *> entries;
};

std::unique_ptr<EmbeddingModel> openFirstModel()
{
    for (const QString &path : SemanticSearch::modelCandidates()) {
        if (std::unique_ptr<EmbeddingModel> model = EmbeddingModel::open(path))
            return model;
    }
    return nullptr;
}

const char *kQueries[] = {"", "phone", "cellphone"}; // empty, contained, meaning only

void visibleEntries(benchmark::State &state)
{
    const Vault vault(int(state.range(0)));
    const QString query = QString::fromLatin1(kQueries[state.range(1)]);
    Search::visibleEntries(SemanticSearch::shared(), query, vault.binzos[0].get(),
                           vault.entries); // embeds the labels
    for (auto _ : state)
        benchmark::DoNotOptimize(Search::visibleEntries(SemanticSearch::shared(), query,
                                                        vault.binzos[0].get(), vault.entries));
    state.SetLabel(SemanticSearch::shared().embedding() ? "model" : "no model");
}
BENCHMARK(visibleEntries)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->ArgNames({"entries", "query"})
    ->Unit(benchmark::kMicrosecond);

// Typing "internet provider" letter by letter, over and over: unlike visibleEntries, which
// repeats one query, each keystroke embeds its query and measures every label's words anew.
void typedQuery(benchmark::State &state)
{
    const Vault vault(int(state.range(0)));
    const QString typed = QStringLiteral("internet provider");
    Search::visibleEntries(SemanticSearch::shared(), typed, nullptr, vault.entries);
    qsizetype length = 0;
    for (auto _ : state) {
        length = length % typed.size() + 1;
        benchmark::DoNotOptimize(Search::visibleEntries(
            SemanticSearch::shared(), typed.left(length), nullptr, vault.entries));
    }
    state.SetLabel(SemanticSearch::shared().embedding() ? "model" : "no model");
}
BENCHMARK(typedQuery)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("entries")
    ->Unit(benchmark::kMicrosecond);

// The first query after start: with the labels embedded ahead on the worker, as the app does
// when the store loads ("prepared"), and without, when that query embeds every label.
void firstQuery(benchmark::State &state)
{
    const Vault vault(int(state.range(0)));
    const bool prepared = state.range(1) != 0;
    SemanticSearch &search = SemanticSearch::shared();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<EmbeddingModel> model = openFirstModel();
        if (!model) {
            state.SkipWithError("no smart-find model");
            break;
        }
        search.setEmbedding(std::move(model));
        if (prepared) {
            search.prepare(vault.entries);
            while (!search.isEmbedded(*vault.entries.back()))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            Search::visibleEntries(SemanticSearch::shared(), "cellphone", nullptr, vault.entries));
    }
}
// Opening the model and embedding ahead, outside the timing, cost a hundred times the query:
// a fixed count keeps a run to seconds where a minimum time would take minutes.
BENCHMARK(firstQuery)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"entries", "prepared"})
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);

void openModel(benchmark::State &state)
{
    for (auto _ : state) {
        const std::unique_ptr<EmbeddingModel> model = openFirstModel();
        if (!model) {
            state.SkipWithError("no smart-find model");
            break;
        }
        benchmark::DoNotOptimize(model.get());
    }
}
BENCHMARK(openModel)->Unit(benchmark::kMicrosecond);

} // namespace
