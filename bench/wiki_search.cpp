// The help wiki's on-device search: one search over 1,000 topic cards for a two-word query,
// each card's title, summary and screen folded afresh, as the wiki screen runs it on the UI
// thread once per typing pause (goal: within a 16 ms frame). Run with `make bench`.
#include "kits/wiki/model/wiki_search.h"
#include "bench_support.h"

#include <QCoreApplication>

namespace {

QList<WikiTopicCard> cards(int count)
{
    static const char *const titles[] = {
        "Como marcar o Ponto no celular", "打刻のしかた（カード・スマホ）",
        "Relatório diário da equipe",     "Informação rápida sobre férias",
        "ＡＰＰの通知が届かないとき",     "Tela de tarefas e filtros",
    };
    static const char *const summaries[] = {
        "Entrada, intervalo e saída em três toques; o registro fica salvo sem internet.",
        "出勤・休憩・退勤を3タップで記録します。オフラインでも保存されます。",
        "Resumo das tarefas concluídas no turno, com fotos e comentários do gestor.",
        "Peça a correção pela tela de ponto; o gestor aprova em Aprovações.",
    };
    QList<WikiTopicCard> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        WikiTopicCard card;
        card.slug = QStringLiteral("topic-%1").arg(i);
        card.title = QString::fromUtf8(titles[i % 6]) + u' ' + QString::number(i);
        card.summary = QString::fromUtf8(summaries[i % 4]);
        card.screen = i % 3 == 0 ? QStringLiteral("Ponto") : QStringLiteral("Tarefas");
        card.tab = QStringLiteral("faq");
        card.historic = i % 50 == 0;
        out.append(card);
    }
    return out;
}

void searchThousandCards(benchmark::State &state)
{
    const QList<WikiTopicCard> all = cards(1000);
    for (auto _ : state) {
        QList<WikiTopicCard> found = localSearch(all, QStringLiteral("ponto marcar"), {}, {}, {});
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(searchThousandCards)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
