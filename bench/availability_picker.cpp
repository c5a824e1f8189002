// The availability finder's picker sheet over 3,000 people, 40 departments and 60 resources:
// one keystroke of the people search filtering locally (goal: under 16 ms) and building and
// showing the sheet (goal: under 150 ms). Run with `make bench`.
#include "bench_support.h"
#include "screens/calendar/availability_picker_sheet.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// Builds the picker's answer. Membership is told twice, by name in the person and by id in the
// department, and both follow id % 40, so they must be changed together.
kjson::Object pickerOf3000()
{
    kjson::Array people;
    for (int id = 1; id <= 3000; ++id) {
        kjson::Object person;
        person["id"] = id;
        person["name"] = kjson::jstr(QStringLiteral("Person number %1").arg(id));
        person["department"] = kjson::jstr(QStringLiteral("Department %1").arg(id % 40));
        people.push_back(person);
    }
    kjson::Array departments;
    for (int d = 0; d < 40; ++d) {
        kjson::Array members;
        // Ids start at 1, so department 0 begins at 40 instead of 0. Department 3 gets 3, 43, 83
        // and so on; each of the 40 ends up with 75 members.
        for (int id = d == 0 ? 40 : d; id <= 3000; id += 40)
            members.push_back(id);
        kjson::Object department;
        department["id"] = d;
        department["name"] = kjson::jstr(QStringLiteral("Department %1").arg(d));
        department["member_ids"] = members;
        departments.push_back(department);
    }
    kjson::Array resources;
    for (int r = 0; r < 60; ++r) {
        kjson::Object resource;
        resource["key"] = kjson::jstr(QStringLiteral("room:%1").arg(r));
        resource["label"] = kjson::jstr(QStringLiteral("Room %1").arg(r));
        // Two of three resources are rooms: 40 rooms and 20 vehicles.
        resource["kind"] = r % 3 ? "room" : "vehicle";
        resources.push_back(resource);
    }
    kjson::Object picker;
    picker["people"] = people;
    picker["departments"] = departments;
    picker["resources"] = resources;
    return picker;
}

void BM_PickerOpen(benchmark::State &state)
{
    const kjson::Object picker = pickerOf3000();
    for (auto _ : state) {
        // The sheet lives inside the loop body, so its destruction is timed along with building
        // and showing it. The answer is made once, outside the loop.
        AvailabilityPickerSheet sheet(picker, {7, 8, 9}, {QStringLiteral("room:1")},
                                      QStringLiteral("en"));
        sheet.resize(640, 800);
        sheet.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet.people().size());
    }
}
BENCHMARK(BM_PickerOpen)->Unit(benchmark::kMillisecond);

void BM_PickerKeystroke(benchmark::State &state)
{
    AvailabilityPickerSheet sheet(pickerOf3000(), {7}, {}, QStringLiteral("en"));
    sheet.resize(640, 800);
    sheet.show();
    QCoreApplication::processEvents();
    // Found by its object name. findChild() gives null when no such field exists, so renaming it
    // in the sheet breaks this benchmark.
    auto *field = sheet.findChild<QLineEdit *>(QStringLiteral("av-search"));
    // Neighbouring queries differ, also from the last back to the first, because QLineEdit reports
    // no change when it is given the text it already holds.
    const QStringList queries = {QStringLiteral("p"), QStringLiteral("pe"),
                                 QStringLiteral("number 1"), QStringLiteral("department 3"),
                                 QStringLiteral("")};
    int next = 0;
    for (auto _ : state) {
        field->setText(queries.at(next++ % queries.size()));
        // Runs the work that the new text has posted, such as repaints, so that it counts toward
        // the keystroke.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet.people().size());
    }
}
// Five repetitions, with only their aggregates reported, since a single short run varies more.
BENCHMARK(BM_PickerKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
