// The leads list at scale: the "site" tab of 500 website leads as cards inside a shown page.
// Building the tab makes one row widget per lead; a keystroke in the search only shows and
// hides those rows, so it should cost at most a fifth of building them. Building 500 should
// cost at most twelve times building 50 (no work that grows faster than the rows).
// Run with `make bench`.
#include "bench_support.h"

#include "screens/sales/lead_list.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <string>

namespace {

kjson::Object pageOf(int count)
{
    boost::json::array site;
    for (int i = 0; i < count; ++i) {
        boost::json::object lead;
        lead["id"] = "pre_" + std::to_string(i);
        lead["name"] = "Pessoa " + std::to_string(i) + (i % 7 == 0 ? " Silva" : " Souza");
        lead["email"] = "p" + std::to_string(i) + "@empresa.test";
        lead["phone"] = "(11) 9" + std::to_string(10000000 + i);
        lead["company_name"] = "Empresa " + std::to_string(i);
        lead["company_type_label"] = "Indústria";
        lead["status"] = i % 3 == 0 ? "new" : "approved";
        lead["status_label"] = i % 3 == 0 ? "Novo" : "Aprovado";
        lead["source"] = "site";
        lead["date"] = "18/12/2026";
        lead["needs"] = "Mezanino metálico";
        lead["access_count"] = i % 13;
        lead["last_access_at"] = "17/12/2026 10:00";
        lead["preview_count"] = i % 4;
        site.push_back(std::move(lead));
    }
    boost::json::object block;
    block["site"] = std::move(site);
    block["can_manage"] = true;
    boost::json::object page;
    page["leads"] = std::move(block);
    return page;
}

// A shown page holding the list, as the leads screen holds it.
struct Page {
    QScrollArea area;
    LeadList *list = new LeadList(LeadListHooks{[](const LeadsLead &) {},
                                                [](const LeadsLead &, const QString &) {},
                                                [](const LeadsLead &) {}, [] {}});
    Page()
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(list);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(420, 860);
        area.show();
        QCoreApplication::processEvents();
    }
};

void build(benchmark::State &state, int count)
{
    const LeadsPage page = LeadsPage::fromJson(pageOf(count));
    Page shown;
    for (auto _ : state) {
        shown.list->setContent(page, QStringLiteral("site"), false);
        shown.list->setFilter(QStringLiteral("all"), QString(), QString());
        QCoreApplication::processEvents();
    }
}

void BM_LeadsBuild500(benchmark::State &state)
{
    build(state, 500);
}
BENCHMARK(BM_LeadsBuild500)->Unit(benchmark::kMillisecond);

void BM_LeadsBuild50(benchmark::State &state)
{
    build(state, 50);
}
BENCHMARK(BM_LeadsBuild50)->Unit(benchmark::kMillisecond);

void BM_LeadsKeystroke500(benchmark::State &state)
{
    const LeadsPage page = LeadsPage::fromJson(pageOf(500));
    Page shown;
    shown.list->setContent(page, QStringLiteral("site"), false);
    shown.list->setFilter(QStringLiteral("all"), QString(), QString());
    QCoreApplication::processEvents();
    const QString searches[] = {QStringLiteral("s"), QStringLiteral("si"), QStringLiteral("sil"),
                                QString()};
    int n = 0;
    for (auto _ : state) {
        shown.list->setFilter(QStringLiteral("all"), QString(), searches[n++ % 4]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LeadsKeystroke500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
