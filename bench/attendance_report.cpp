// The monthly attendance report's people list at scale, as the report's list view fills it: an
// answer of 1,000 people is read, turned into rows and painted in a page that shows them at full
// height (goal under 100 ms). Run with `make bench`.
#include "bench_support.h"

#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_report_screen.h"
#include "shell/services.h"
#include "ui/kit/record_list.h"

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

kjson::Object answer(int count)
{
    // Latin, accented and Japanese names take turns, so the text drawing also meets glyphs that
    // may come from another font.
    static const char *const kNames[] = {"Ana Souza", "Bruno Lima", "佐藤 花子", "Érica Nakamura"};
    kjson::Array people;
    for (int i = 0; i < count; ++i) {
        kjson::Object person;
        person["name"] = std::string(kNames[i % 4]) + " " + std::to_string(i);
        person["photo"] = "";
        person["target"] = "staff:" + std::to_string(i + 1);
        person["worked_days"] = 20;
        person["worked"] = 9600 + i;
        // The extras fall on every third, fifth, fourth and seventh person, so rows differ in what
        // they show: person 0 has all four, person 1 none, person 15 overtime and zangyo.
        person["overtime"] = i % 3 ? 0 : 75;
        person["zangyo"] = i % 5 ? 0 : 30;
        person["late"] = i % 4 ? 0 : 18;
        person["absence_days"] = i % 7 ? 0 : 1;
        people.push_back(std::move(person));
    }
    kjson::Object page;
    page["view"] = "list";
    page["people"] = std::move(people);
    page["labels"] =
        kjson::parse(R"({"overtime":"Extras","late":"Atraso","absence":"Faltas"})")->as_object();
    return page;
}

// The scroll area owns the content widget, and the layout makes the list a child of that widget.
// The raw list pointer therefore needs no delete and is valid as long as the page.
struct ReportPage {
    QScrollArea area;
    KRecordListView *list = new KRecordListView;
    ReportPage()
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addWidget(list);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(1440, 900);
        area.show();
        // Handles the pending show and layout events here, so that the first timed call doesn't
        // pay for opening the window.
        QCoreApplication::processEvents();
    }
    void show(const kjson::Object &answer)
    {
        // Read as the screen reads its answer, then drawn.
        const AttendanceReportPage page = AttendanceReportPage::fromJson(answer);
        QList<KRecordRowData> rows;
        rows.reserve(page.people.size());
        for (int i = 0; i < page.people.size(); ++i)
            rows.append(AttendanceReportScreen::personRow(page.people.at(i), page.labels, i));
        list->setRows(std::move(rows));
        // Must follow setRows(), as the height comes from the rows just set. At full height the
        // list doesn't scroll itself; the outer area does.
        list->setFixedHeight(list->contentHeight());
        // The new height reaches the layout through posted events. They are handled before
        // repaint(), which paints at once, so the painting falls within the measured time.
        QCoreApplication::processEvents();
        area.viewport()->repaint();
    }
};

void BM_ReportPeopleFirstPaint(benchmark::State &state)
{
    ReportPage page;
    for (auto _ : state) {
        // Making the 1,000 people is not part of the goal and stays out of the time. The page is
        // kept between iterations, so from the second on the rows replace the earlier ones.
        state.PauseTiming();
        const kjson::Object people1000 = answer(1000);
        state.ResumeTiming();
        page.show(people1000);
    }
}
BENCHMARK(BM_ReportPeopleFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
