// The delivery-note editor of the document page with 30 and 300 lines: a keystroke in a
// quantity cell (the line's amount, the subtotal and a repaint; no rebuild of the page) and the
// build of the whole body. Goals: the keystroke of 300 lines costs at most 1.5 times that of 30,
// the body of 300 lines at most 12 times that of 30. Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "screens/mfg_docs/md_detail_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

QByteArray note(int lines)
{
    QJsonArray items;
    for (int i = 0; i < lines; ++i)
        items.append(QJsonObject{{"name", QStringLiteral("Shaft %1").arg(i)},
                                 {"pn", QStringLiteral("P-%1").arg(i)},
                                 {"qty", QString::number(i % 9 + 1)},
                                 {"unit", "pc"},
                                 {"price", "1,250"}});
    const QJsonObject page{{"id", 1},
                           {"code", "DN-1"},
                           {"status", "editing"},
                           {"editable", true},
                           {"fields", QJsonObject{{"issue_date", "2024-05-03"}}},
                           {"items", items},
                           {"totals", QJsonObject{{"tax_rate", 10}}}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

struct Editor {
    std::unique_ptr<KScreenTestEnv> env;
    MdDetailPage *page = nullptr;

    explicit Editor(int lines)
    {
        env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        env->server->on("GET", QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php"),
                        KScript::json(200, note(lines)));
        page = new MdDetailPage(QStringLiteral("dn"), 1, false);
        env->navigator->push(page);
        kWaitFor([this] { return page->page().has_value(); });
    }
};

void keystroke(benchmark::State &state, int lines)
{
    Editor editor(lines);
    auto *cell = editor.page->findChild<QLineEdit *>(QStringLiteral("md-item-qty-0"));
    int n = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier,
                        QString(QChar(u'0' + n++ % 10)));
        QApplication::sendEvent(cell, &press);
        editor.page->repaint();
    }
}

void build(benchmark::State &state, int lines)
{
    Editor editor(lines);
    for (auto _ : state) {
        editor.page->rebuild();
        // The old body goes, as in the program's event loop (outside one, `processEvents`
        // leaves it waiting).
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_Keystroke30(benchmark::State &state)
{
    keystroke(state, 30);
}
void BM_Keystroke300(benchmark::State &state)
{
    keystroke(state, 300);
}
void BM_Build30(benchmark::State &state)
{
    build(state, 30);
}
void BM_Build300(benchmark::State &state)
{
    build(state, 300);
}

} // namespace

BENCHMARK(BM_Keystroke30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build300)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
