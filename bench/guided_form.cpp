// The guided form at scale: 20 sections of 30 fields of the common kinds, every second section
// shown only while a check box of the first is ticked. Ticking it recomputes the visible
// sections and lays the shown section out again with the controls it keeps (none is made
// again), so it should cost at most a quarter of building that section the first time. Run
// with `make bench`.
#include "bench_support.h"

#include "screens/office_workflows/guided_form_screen.h"

#include <QCoreApplication>

#include <string>

namespace {

kjson::Object modelOf(int sections, int fields)
{
    static const char *kinds[] = {"text",  "select", "number", "date",  "textarea",
                                  "email", "multi",  "tel",    "check", "datetime-local"};
    boost::json::array list;
    for (int s = 0; s < sections; ++s) {
        boost::json::array items;
        for (int f = 0; f < fields; ++f) {
            kjson::Object field;
            field["name"] = s == 0 && f == 0 ? std::string("toggle")
                                             : "s" + std::to_string(s) + "f" + std::to_string(f);
            field["type"] = s == 0 && f == 0 ? "check" : kinds[f % 10];
            field["label"] = "Campo " + std::to_string(f);
            field["required"] = f % 4 == 0;
            boost::json::array options;
            for (int o = 0; o < 4; ++o)
                options.push_back(boost::json::object{{"value", std::to_string(o)},
                                                      {"label", "Opção " + std::to_string(o)}});
            field["options"] = std::move(options);
            items.push_back(std::move(field));
        }
        kjson::Object section;
        section["title"] = "Seção " + std::to_string(s);
        section["fields"] = std::move(items);
        if (s % 2 == 1)
            section["when"] = boost::json::object{{"toggle", true}};
        list.push_back(std::move(section));
    }
    kjson::Object model;
    model["title"] = "Formulário";
    model["form_nonce"] = "n";
    model["sections"] = std::move(list);
    return model;
}

struct Shown {
    QWidget window;
    GuidedFormScreen *screen;
    explicit Shown(const kjson::Object &model)
    {
        window.resize(1200, 900);
        screen = new GuidedFormScreen(
            QStringLiteral("/api/mobile/brisel/v1/form_view.php"), {},
            [model]() -> QCoro::Task<kjson::Object> { co_return model; }, {}, &window);
        screen->resize(window.size());
        window.show();
        while (!screen->hasData())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

void BM_GuidedFormFirstBuild(benchmark::State &state)
{
    const kjson::Object model = modelOf(20, 30);
    for (auto _ : state) {
        // A new screen builds the frame and every control of its first section.
        Shown shown(model);
        benchmark::DoNotOptimize(shown.screen->builtControls());
    }
}
BENCHMARK(BM_GuidedFormFirstBuild)->Unit(benchmark::kMillisecond);

void BM_GuidedFormChange(benchmark::State &state)
{
    Shown shown(modelOf(20, 30));
    const int built = shown.screen->builtControls();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        shown.screen->change(QStringLiteral("toggle"), on);
        // As the program's event loop: the parts the change retired are deleted too (outside
        // an event loop, `processEvents` leaves them waiting).
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (shown.screen->builtControls() != built)
        state.SkipWithError("a control was made again");
}
BENCHMARK(BM_GuidedFormChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
