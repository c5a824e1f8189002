// The department performance dashboard at scale: the sample dashboard's blocks repeated to 60
// (photos left out, so nothing waits on the network) built at 1,500 pixels against the same
// texts as plain labels in one layout, and a width change across 900 pixels (where blocks
// stop sharing rows and the tiles take other columns) against that full build. Run with
// `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "handlers/department_performance.h"
#include "screens/monthly_report/dpr_blocks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBlocks = 60;

QJsonValue withoutPhotos(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(withoutPhotos(entry));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it)
        out.insert(it.key(), it.key() == u"photo" ? QJsonValue(QString()) : withoutPhotos(*it));
    return out;
}

const QList<kjson::Object> &blocks()
{
    static const QList<kjson::Object> made = [] {
        const QJsonArray sample =
            kSampleDepartmentPerformancePage(1, QStringLiteral("month"), QDate(2025, 4, 15))
                .value(u"blocks")
                .toArray();
        QJsonArray many;
        while (many.size() < kBlocks)
            many.append(withoutPhotos(sample.at(many.size() % sample.size())));
        const QByteArray json = QJsonDocument(many).toJson(QJsonDocument::Compact);
        const std::optional<kjson::Value> value = kjson::parse(json);
        return kjson::objects(&*value);
    }();
    return made;
}

void texts(const QJsonValue &value, QStringList &out)
{
    if (value.isString() && !value.toString().isEmpty())
        out << value.toString();
    else if (value.isArray())
        for (const QJsonValue &entry : value.toArray())
            texts(entry, out);
    else if (value.isObject())
        for (const QJsonValue &entry : value.toObject())
            texts(entry, out);
}

/// Shows `view` `width` wide and lets every layout settle.
void layOut(QWidget *view, int width)
{
    view->resize(width, std::max(1, view->heightForWidth(width)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

void BM_DprBuild(benchmark::State &state)
{
    const dpr::BlockContext context;
    for (auto _ : state) {
        std::unique_ptr<QWidget> view(dpr::layout(blocks(), context));
        view->show();
        layOut(view.get(), 1500);
        benchmark::DoNotOptimize(view->height());
    }
}
BENCHMARK(BM_DprBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DprWidthChange(benchmark::State &state)
{
    const dpr::BlockContext context;
    std::unique_ptr<QWidget> view(dpr::layout(blocks(), context));
    view->show();
    layOut(view.get(), 1500);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        layOut(view.get(), narrow ? 880 : 1500);
        benchmark::DoNotOptimize(view->height());
    }
}
BENCHMARK(BM_DprWidthChange)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DprAsLabels(benchmark::State &state)
{
    QStringList all;
    for (const kjson::Object &block : blocks())
        texts(QJsonDocument::fromJson(kjson::serialize(kjson::Value(block))).object(), all);
    for (auto _ : state) {
        auto view = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(view.get());
        for (const QString &text : std::as_const(all)) {
            auto *label = new QLabel(text);
            label->setWordWrap(true);
            column->addWidget(label);
        }
        view->show();
        layOut(view.get(), 1500);
        benchmark::DoNotOptimize(view->height());
    }
}
BENCHMARK(BM_DprAsLabels)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
