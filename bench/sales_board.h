/*
 * Builds a fixed page of made-up sales and design data and shows it on a full-size board without a
 * network or a database. Board owns the source and the view; the view is given a pointer to the
 * source, whose answers come straight from benchPage(). Row contents depend only on the row
 * number, so each run draws the same mix of short, long, late and blocked cards. A benchmark
 * constructs a Board with a motion factor, which shows the view at once, and can then call
 * rebuildAnew() for the cost of a full rebuild.
 */
#pragma once
// The sales-and-design board of the benchmarks: a page of 200 rows in each of its six blocks
// and the board at 1920 × 1080 over an in-process source (bench/tv_board measures it; other
// benchmarks compare with its rebuild).
#include "manual_clock.h"

#include "kits/tv_factory/sales_design_view.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/theme/motion.h"

#include <QCoreApplication>

#include <memory>

namespace sales_bench {

// Also the figure shown in both blocks' totals, so those agree with the lists.
constexpr int kRows = 200;

// Rows vary through remainders of the row number, with different cycles for different fields, so
// neighbouring cards differ in length and state while the page stays the same from run to run.
inline kjson::Object benchPage()
{
    const auto person = [](int i) {
        return kjson::Object{{"name", i % 2 ? "Ana Souza" : "Kenji Ito"},
                             {"initial", i % 2 ? "A" : "K"}};
    };
    kjson::Array quotes, meetings, clients, orders, toBuy, incoming;
    for (int i = 0; i < kRows; ++i) {
        // Every fourth row, from row 0 on, is late and overdue together, 50 of the 200. Quotes and
        // orders with the same number share this deadline.
        const kjson::Object deadline{{"tone", i % 4 ? "soon" : "late"},
                                     {"text", "3 d"},
                                     {"date", "2025-03-14"},
                                     {"overdue", i % 4 == 0}};
        quotes.push_back(kjson::Object{
            {"id", i},
            {"code", kjson::jstr(QStringLiteral("ORC-%1").arg(300 + i))},
            {"title", "Painel elétrico"},
            {"client", "Metalúrgica Sul"},
            {"age", "3 d"},
            {"amount", "R$ 12.400"},
            {"person", person(i)},
            {"deadline", deadline},
            {"status", kjson::Object{{"label", "Enviado"}, {"icon", "fa-paper-plane"}}}});
        // From none to five people: row 0 has an empty list, row 5 has five, and row 6 starts
        // again at none.
        kjson::Array people;
        for (int p = 0; p < i % 6; ++p)
            people.push_back(person(p));
        // Only row 0 is live, so the board shows a single running meeting.
        meetings.push_back(kjson::Object{{"id", i},
                                         {"title", "Revisão"},
                                         {"type_label", "Reunião"},
                                         {"day_label", "Hoje"},
                                         {"time", "10:00"},
                                         {"live", i == 0},
                                         {"people", people}});
        // Both counts can be zero, as in row 0, while row 5 has 2 quotes and 1 order.
        clients.push_back(kjson::Object{{"id", i},
                                        {"name", "Agro Norte"},
                                        {"next_due", "03-14"},
                                        {"quotes", i % 3},
                                        {"orders", i % 2},
                                        {"amount", "R$ 9.800"}});
        // Zero to four blockers a row, numbered from 0: row 3 gets three, with n = 0, 1 and 2.
        kjson::Array blockers;
        for (int b = 0; b < i % 5; ++b)
            blockers.push_back(
                kjson::Object{{"key", "k"}, {"label", "Desenho"}, {"tone", "violet"}, {"n", b}});
        // Rows go round blocked, ready and neither, so no order is both. The exec number is one
        // above the id, which keeps the two distinguishable.
        orders.push_back(kjson::Object{{"id", i},
                                       {"exec", i + 1},
                                       {"code", kjson::jstr(QStringLiteral("OS-%1").arg(4500 + i))},
                                       {"title", "Suporte 42B"},
                                       {"client", "Tanaka Kogyo"},
                                       {"person", person(i)},
                                       {"stage", "project"},
                                       {"stage_label", "Projeto"},
                                       {"sub_status", "Desenho 2/3"},
                                       {"materials", kjson::Object{{"total", 6}, {"received", 2}}},
                                       {"deadline", deadline},
                                       {"blockers", blockers},
                                       {"blocked", i % 3 == 0},
                                       {"ready", i % 3 == 1}});
        // Released and unreleased lines alternate, starting with a released one.
        toBuy.push_back(kjson::Object{{"ticket_id", i},
                                      {"qty", "12"},
                                      {"unit", "pç"},
                                      {"name", "Chapa 3 mm"},
                                      {"spec", "SAE 1020"},
                                      {"code", "MAT-040"},
                                      {"released", i % 2 == 0},
                                      {"photo_person", person(i)}});
        // Every third delivery is late: rows 0, 3, 6 and so on.
        incoming.push_back(kjson::Object{{"ticket_id", i},
                                         {"eta", "2025-03-14"},
                                         {"eta_tone", i % 3 ? "ok" : "late"},
                                         {"supplier", "Aços Vale"},
                                         {"qty", "20"},
                                         {"unit", "pç"},
                                         {"name", "Chapa 5 mm"},
                                         {"code", "MAT-060"},
                                         {"photo_person", person(i)}});
    }
    kjson::Object page;
    // The payload carries the data and "copy" beside it the board's wording. The signature here is
    // the one BenchSource::sig() returns, so the two have to be changed together.
    page["payload"] = kjson::Object{
        {"ok", true},
        {"sig", "b"},
        {"updated", "12:30"},
        {"sales", kjson::Object{{"kpi", kjson::Object{{"quotes", kRows}, {"amount", "R$ 1.2M"}}},
                                {"quotes", quotes},
                                {"meetings", meetings},
                                {"clients", clients}}},
        {"design", kjson::Object{{"kpi", kjson::Object{{"orders", kRows}}},
                                 {"orders", orders},
                                 {"to_buy", toBuy},
                                 {"incoming", incoming}}}};
    page["copy"] =
        kjson::Object{{"live", "LIVE"}, {"updated", "Updated"}, {"title", "Sales and design"}};
    return page;
}

// Answers from memory. None of these coroutines awaits anything, so a call has its result without
// a turn of the event loop. Each page() call builds the whole page again, and that cost falls on
// whoever asks for it.
class BenchSource final : public VaduSource {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return benchPage(); }
    // Constant, so by its signature the page never counts as changed.
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
    // Details and events are answered with nullopt, and the file calls below with empty values:
    // the board gets its lists but nothing to open from them.
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<kjson::Object>> event(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }
};

struct Board {
    explicit Board(double motion)
    {
        // Set before the view exists, so the view is built under this factor. The setting is
        // static and outlives the Board, so a benchmark that needs another factor has to set its
        // own.
        KMotion::setFactor(motion);
        view = std::make_unique<SalesDesignTvView>(&source, QStringLiteral("en"), VaduHost{});
        view->resize(1920, 1080);
        view->show();
        // Delivers the events that show() has queued before the flush, so the first showing is not
        // left to the caller's measurement.
        QCoreApplication::processEvents();
        view->flush();
    }
    /// The rebuild the other boards are measured against: the board built again as after a new
    /// answer that changed every card, so no card shows its last picture again.
    void rebuildAnew()
    {
        // Has to come before rebuild(), which could otherwise use the kept pictures again and
        // measure less work.
        view->forgetCardPictures();
        view->rebuild();
        view->flush();
    }

    // Members are destroyed in reverse order, so the view goes first, while the source it points
    // to and the clock still exist. Keep the view last.
    KManualClock clock;
    BenchSource source;
    // Held by pointer because it can only be made in the constructor's body, after the motion
    // factor is set.
    std::unique_ptr<SalesDesignTvView> view;
};

} // namespace sales_bench
