// The server-described form at scale: 200 fields of the common kinds in four sections. After a
// keystroke the caller applies the reported record back under the same identity; that only
// updates the inputs in place (no input is made again, no relayout), so it should cost at most a
// tenth of building the form. Run with `make bench`.
#include "bench_support.h"

#include "screens/office_workflows/office_workflows.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <string>

namespace {

QList<kjson::Object> fieldsOf(int count)
{
    static const char *kinds[] = {"text", "number",   "select", "textarea",
                                  "date", "checkbox", "email",  "radio"};
    QList<kjson::Object> out;
    for (int i = 0; i < count; ++i) {
        kjson::Object spec;
        spec["name"] = "f" + std::to_string(i);
        spec["type"] = kinds[i % 8];
        spec["label"] = "Campo " + std::to_string(i);
        spec["section"] = "Seção " + std::to_string(i / 50);
        spec["required"] = i % 5 == 0;
        boost::json::array options;
        for (int o = 0; o < 4; ++o)
            options.push_back(boost::json::object{{"value", std::to_string(o)},
                                                  {"label", "Opção " + std::to_string(o)}});
        spec["options"] = std::move(options);
        out << spec;
    }
    return out;
}

struct Page {
    QScrollArea area;
    NativeFormFields *form = new NativeFormFields;
    Page()
    {
        area.setWidget(form);
        area.setWidgetResizable(true);
        area.resize(1000, 860);
        area.show();
        QCoreApplication::processEvents();
    }
};

void BM_NativeFormBuild200(benchmark::State &state)
{
    const QList<kjson::Object> fields = fieldsOf(200);
    const kjson::Object values = workflow::formDefaults(fields);
    Page shown;
    int n = 0;
    for (auto _ : state) {
        // A new identity builds every input again.
        shown.form->setForm(QString::number(n++), fields, values, true);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_NativeFormBuild200)->Unit(benchmark::kMillisecond);

void BM_NativeFormKeystroke200(benchmark::State &state)
{
    const QList<kjson::Object> fields = fieldsOf(200);
    kjson::Object values = workflow::formDefaults(fields);
    Page shown;
    shown.form->setForm(QStringLiteral("form"), fields, values, true);
    QCoreApplication::processEvents();
    const int created = shown.form->createdInputs();
    std::string typed;
    for (auto _ : state) {
        typed += 'a';
        values["f0"] = typed;
        shown.form->setForm(QStringLiteral("form"), fields, values, true);
        QCoreApplication::processEvents();
    }
    if (shown.form->createdInputs() != created)
        state.SkipWithError("an input was made again");
}
BENCHMARK(BM_NativeFormKeystroke200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
