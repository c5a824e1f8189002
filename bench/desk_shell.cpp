// The desktop shell at scale: switching among 12 live tabs (the switch and one repaint of the
// window) should stay under 50 ms and build no page again; ranking 2,000 palette entries for
// one keystroke, or filtering the web menu tree of 1,000 items, under 16 ms. Run with
// `make bench`.
#include "bench_support.h"

#include "core/session.h"
#include "nav/screen_registry.h"
#include "screens/menus/model/web_menu.h"
#include "shell/desk_model.h"
#include "shell/desk_shell.h"
#include "shell/desk_sidebar.h"
#include "shell/services.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Counts pages made by the recorder below. It is never reset, so a reader has to compare it with
// an earlier value.
int s_pagesMade = 0;

// The benchmark library may call this several times while it settles on an iteration count; each
// call builds its own window and shell.
void BM_SwitchTwelveTabs(benchmark::State &state)
{
    // Stands in a bare widget for each screen, so the time measures the shell's switching and not
    // any screen's content.
    KScreenRegistry::setRecorder(
        [](const QString &className, const kjson::Object &, const KScreenActions &) {
            ++s_pagesMade;
            auto *page = new QWidget;
            page->setObjectName(className);
            return page;
        });
    QWidget window;
    window.resize(1440, 900);
    auto *shell = new KDesktopShell(&window);
    shell->resize(window.size());
    window.show();
    // Eleven calls for twelve tabs: the loop below switches to indexes 0 to 11, which counts on
    // the shell starting with one tab open.
    for (int i = 1; i < 12; ++i)
        shell->select(QStringLiteral("home"), true);
    // Pending events are handled before the count is taken, so pages they cause to be made are not
    // mistaken for rebuilds.
    QApplication::processEvents();
    const int made = s_pagesMade;
    int next = 0;
    for (auto _ : state) {
        shell->switchTo(next);
        // 5 and 12 share no factor, so the steps 0, 5, 10, 3, 8, 1 and on reach all twelve tabs
        // before any repeats.
        next = (next + 5) % 12;
        // repaint() paints at once; update() would only post a request, and the painting would
        // fall outside the pass.
        window.repaint();
    }
    state.counters["pages_built"] = double(s_pagesMade - made);
    // The recorder is static and would outlive this benchmark, so it is cleared for whatever runs
    // next.
    KScreenRegistry::setRecorder({});
}
BENCHMARK(BM_SwitchTwelveTabs)->Unit(benchmark::kMillisecond);

// One pass ranks all 2,000 pages and 9 commands for one query, so the result is an average over
// the five queries.
void BM_RankPalette(benchmark::State &state)
{
    QList<kdesk::PaletteEntry> pages;
    for (int i = 0; i < 2000; ++i)
        pages << kdesk::PaletteEntry{QStringLiteral("Cadastro de fornecedores nº %1").arg(i),
                                     QStringLiteral("Seção %1 › Grupo %2").arg(i % 10).arg(i % 8),
                                     {},
                                     {},
                                     {},
                                     true,
                                     {}};
    QList<kdesk::PaletteEntry> commands;
    for (int i = 0; i < 9; ++i)
        commands << kdesk::PaletteEntry{
            QStringLiteral("Comando %1").arg(i), {}, {}, {}, {}, false, {}};
    // The first three grow as a typist's would. The last is text from the pages' second field,
    // absent from their labels.
    const QStringList queries = {"c", "ca", "cad", "fornecedores nº 1", "seção 3"};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kdesk::paletteHits(pages, commands, queries.at(i++ % queries.size())).size());
}
BENCHMARK(BM_RankPalette)->Unit(benchmark::kMillisecond);

// Builds 10 sections of 4 groups of 25 items, 1,000 in all, outside the timing.
void BM_FilterMenuTree(benchmark::State &state)
{
    kjson::Array sections;
    for (int s = 0; s < 10; ++s) {
        kjson::Array groups;
        for (int g = 0; g < 4; ++g) {
            kjson::Array items;
            for (int n = 0; n < 25; ++n) {
                kjson::Object item;
                // Numbers run from 0 to 999 without repeats, because g * 25 + n stays below 100:
                // section 3, group 2, item 4 is 354.
                item["label"] = "Relatório " + std::to_string(s * 100 + g * 25 + n);
                item["url"] = "/modules/p" + std::to_string(s * 100 + g * 25 + n) + "/list.php";
                items.emplace_back(std::move(item));
            }
            kjson::Object group;
            group["label"] = "Grupo " + std::to_string(g);
            group["items"] = std::move(items);
            groups.emplace_back(std::move(group));
        }
        kjson::Object section;
        section["id"] = "s" + std::to_string(s);
        section["label"] = "Seção " + std::to_string(s);
        section["groups"] = std::move(groups);
        sections.emplace_back(std::move(section));
    }
    kjson::Object answer;
    answer["tree"] = true;
    answer["sections"] = std::move(sections);
    // The sections go to the shared KWebMenu instance before the view is made; the view itself is
    // handed none.
    KWebMenu::instance().takeAnswer(answer);
    KDeskWebMenu tree({});
    tree.resize(276, 800);
    // A query that keeps one item in ten: the view lists what it finds.
    const QStringList queries = {"relatório 1", "relatório 2", "seção 3 grupo"};
    // Three different queries in turn mean that no pass sets the text already in place. The tree
    // is not shown, so painting is not part of the time.
    int i = 0;
    for (auto _ : state)
        tree.setQuery(queries.at(i++ % queries.size()));
}
BENCHMARK(BM_FilterMenuTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
