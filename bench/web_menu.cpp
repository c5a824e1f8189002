// The web menu at scale: taking a 2,000-item tree (cleaning, de-duplication and the upgrade of
// web links to native routes included) and resolving 1,000 stored favourites should each stay
// under 20 ms; filtering the 2,000 items for one keystroke of the menu search under 16 ms.
// Run with `make bench`.
#include "bench_support.h"

#include "core/prefs.h"
#include "core/session.h"
#include "screens/menus/model/web_menu.h"
#include "shell/services.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 10;
constexpr int kGroups = 8;
constexpr int kItemsPerGroup = 25; // 2,000 items

kjson::Object bigTree()
{
    kjson::Array sections;
    int n = 0;
    for (int s = 0; s < kSections; ++s) {
        kjson::Array groups;
        for (int g = 0; g < kGroups; ++g) {
            kjson::Array items;
            for (int i = 0; i < kItemsPerGroup; ++i, ++n) {
                kjson::Object item;
                item["label"] = "Cadastro de fornecedores nº " + std::to_string(n);
                // Every tenth link repeats an earlier page; every seventh names a task.
                if (n % 7 == 0)
                    item["url"] = "/system/modules/tasks/view.php?id=" + std::to_string(n + 1);
                else if (n % 10 == 9)
                    item["url"] = "/system/modules/page" + std::to_string(n - 9) + "/list.php";
                else
                    item["url"] = "/modules/page" + std::to_string(n) + "/list.php?b=2&a=1";
                item["icon"] = "fas fa-truck";
                items.emplace_back(std::move(item));
            }
            kjson::Object group;
            group["label"] = "Grupo " + std::to_string(g);
            group["items"] = std::move(items);
            groups.emplace_back(std::move(group));
        }
        kjson::Object section;
        section["id"] = "section-" + std::to_string(s);
        section["label"] = "Seção " + std::to_string(s);
        section["groups"] = std::move(groups);
        sections.emplace_back(std::move(section));
    }
    kjson::Object answer;
    answer["tree"] = true;
    answer["sections"] = std::move(sections);
    return answer;
}

void BM_TakeTree(benchmark::State &state)
{
    const kjson::Object answer = bigTree();
    KWebMenu &menu = KWebMenu::instance();
    for (auto _ : state) {
        menu.takeAnswer(answer);
        benchmark::DoNotOptimize(menu.allItems().size());
    }
}
BENCHMARK(BM_TakeTree)->Unit(benchmark::kMillisecond);

void BM_ResolveFavourites(benchmark::State &state)
{
    KWebMenu &menu = KWebMenu::instance();
    menu.takeAnswer(bigTree());
    QStringList links;
    for (int i = 0; i < 1000; ++i)
        links << QStringLiteral("/modules/page%1/list?a=1&b=2").arg(i * 2 + 1);
    KPrefs::instance().setStringList("web_menu_fav2_" + KWebMenu::prefsOwner(), links);
    menu.clear(); // the owner's lists are read again
    menu.takeAnswer(bigTree());
    // Any list operation reads the owner's stored lists first; this link names no item.
    benchmark::DoNotOptimize(menu.toggleFavorite(QStringLiteral("/nowhere")));
    for (auto _ : state)
        benchmark::DoNotOptimize(menu.favorites().size());
    state.counters["resolved"] = double(menu.favorites().size());
}
BENCHMARK(BM_ResolveFavourites)->Unit(benchmark::kMillisecond);

void BM_FilterKeystroke(benchmark::State &state)
{
    KWebMenu &menu = KWebMenu::instance();
    menu.takeAnswer(bigTree());
    const QStringList queries = {"c", "ca", "cad", "fornecedores nº 1", "seção 3 grupo 2"};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(menu.search(queries.at(i++ % queries.size())).size());
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
