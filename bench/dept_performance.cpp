// The department performance dashboard at scale: the sample dashboard's blocks repeated to 60
// (photos left out, so nothing waits on the network) built in a 1,500 × 900 scrolling window
// as the screen shows them, against the same texts as plain labels in one layout, and a width
// change across 900 pixels (where blocks stop sharing rows and the tiles take other columns)
// against that full build. Run with `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "handlers/department_performance.h"
#include "screens/monthly_report/dpr_blocks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollArea>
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

// The sample blocks repeated to kBlocks, as the server sends them.
const QJsonArray &sampleBlocks()
{
    static const QJsonArray made = [] {
        const QJsonArray sample =
            kSampleDepartmentPerformancePage(1, QStringLiteral("month"), QDate(2025, 4, 15))
                .value(u"blocks")
                .toArray();
        QJsonArray many;
        while (many.size() < kBlocks)
            many.append(withoutPhotos(sample.at(many.size() % sample.size())));
        return many;
    }();
    return made;
}

// Those blocks as the page reads them.
const QList<area::monthly_report::DprBlock> &blocks()
{
    static const QList<area::monthly_report::DprBlock> made = [] {
        const QByteArray json = QJsonDocument(sampleBlocks()).toJson(QJsonDocument::Compact);
        const std::optional<kjson::Value> value = kjson::parse(json);
        return area::monthly_report::DprBlock::listOf(&*value);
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

/// A window of `width` × 900 scrolling `view`, as the screen shows it: laid out, and painted
/// where it shows.
struct Window {
    explicit Window(QWidget *view)
    {
        scroll.setWidgetResizable(true);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setWidget(view);
        scroll.show();
    }
    void layOut(int width)
    {
        scroll.resize(width, 900);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(scroll.widget()->height());
    }
    QScrollArea scroll;
};

void BM_DprBuild(benchmark::State &state)
{
    const dpr::BlockContext context;
    for (auto _ : state) {
        Window window(dpr::layout(blocks(), context));
        window.layOut(1500);
    }
}
BENCHMARK(BM_DprBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DprWidthChange(benchmark::State &state)
{
    const dpr::BlockContext context;
    Window window(dpr::layout(blocks(), context));
    window.layOut(1500);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        window.layOut(narrow ? 880 : 1500);
    }
}
BENCHMARK(BM_DprWidthChange)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DprAsLabels(benchmark::State &state)
{
    QStringList all;
    for (const QJsonValue &block : sampleBlocks())
        texts(block.toObject(), all);
    for (auto _ : state) {
        auto *view = new QWidget;
        auto *column = new QVBoxLayout(view);
        for (const QString &text : std::as_const(all)) {
            auto *label = new QLabel(text);
            label->setWordWrap(true);
            column->addWidget(label);
        }
        Window window(view);
        window.layOut(1500);
    }
}
BENCHMARK(BM_DprAsLabels)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
