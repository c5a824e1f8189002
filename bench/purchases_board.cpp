// The purchasing board at scale. Appending a page of 50 cards to a board of 1,000 (the cards
// measured and laid out, the list fitted to its content in the page around it) should cost at
// most 1.5 times appending 50 rows to a KRecordListView of 1,000 in the same run. Scrolling
// 1,000 cards whose thumbnails are already in the list's tiles should cost at most 1.5 times
// the CPU per frame of the same cards without pictures. Run with `make bench`.
#include "bench_support.h"

#include "screens/purchasing/purchase_cards.h"
#include "ui/kit/record_list.h"
#include "ui/kit/record_row.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kHeld = 1000;
constexpr int kPage = 50;

kjson::Object labels()
{
    kjson::Object l;
    l["overdue"] = "Atrasado %d dias";
    l["arrival"] = "Chegada";
    l["items"] = "itens";
    l["sent_order"] = "Pedido enviado";
    return l;
}

// Used both as the photo of a purchase's items and as the key its picture is inserted under; the
// two must stay the same text for a card to find its thumbnail.
QString photoOf(int i)
{
    return QStringLiteral("https://core.brisel.test/api/mobile/brisel/v1/purchase_photo.php?id=%1")
        .arg(i);
}

// Every varying field follows from i, so each run measures the same mix of cards. For i = 5: ref
// PO-2026-4005, in_transit (5 % 3 is 2), price missing (5 < 20), overdue by 5 days (5 % 4 is 1),
// ticket T-705, two items and sent_order_part 8805.
purchasing::Purchase purchaseAt(int i, bool pictures)
{
    auto p = std::make_shared<kjson::Object>();
    (*p)["ref"] = kjson::jstr(QStringLiteral("PO-2026-%1").arg(4000 + i));
    (*p)["stage"] = i % 3 ? "in_transit" : "pending_approval";
    (*p)["stage_label"] = "Aguardando aprovação";
    (*p)["price_missing"] = i < 20;
    (*p)["overdue"] = i % 4 == 1;
    (*p)["overdue_days"] = i % 9;
    (*p)["asap"] = i % 6 == 2;
    (*p)["ticket_code"] = kjson::jstr(QStringLiteral("T-%1").arg(700 + i % 40));
    (*p)["ticket_title"] = "Estrutura da linha de montagem";
    (*p)["requester"] = "Marcos Oliveira";
    (*p)["supplier"] = "Monotaro";
    (*p)["arrival"] = "2026-12-04";
    (*p)["next_approval"] = "Kenji Sato";
    (*p)["total"] = "¥122,640";
    (*p)["items_count"] = 1 + i % 4;
    (*p)["sent_order_part"] = i % 2 ? 8800 + i : 0;
    kjson::Array items;
    // Runs 1 + i % 4 times, the same expression as items_count above; change both together.
    for (int k = 0; k < 1 + i % 4; ++k) {
        kjson::Object item;
        item["name"] =
            kjson::jstr(QStringLiteral("Chapa de aço SS400 t=3.2 1219×2438 lote %1").arg(i));
        if (pictures)
            item["photo"] = kjson::jstr(photoOf(i));
        items.emplace_back(std::move(item));
    }
    (*p)["items"] = std::move(items);
    return std::make_shared<purchasing::PurchaseRecord>(purchasing::PurchaseRecord::fromJson(*p));
}

QList<purchasing::Purchase> purchases(int count, bool pictures)
{
    QList<purchasing::Purchase> out;
    for (int i = 0; i < count; ++i)
        out.append(purchaseAt(i, pictures));
    return out;
}

// The count of 20 matches the purchases that purchaseAt marks as price_missing, those with i below
// 20.
QList<purchasing::PurchaseSection> sections()
{
    kjson::Object missing;
    missing["key"] = "missing";
    missing["label"] = "Sem preço";
    missing["count"] = 20;
    kjson::Object priced;
    priced["key"] = "priced";
    priced["label"] = "Com preço";
    priced["count"] = kHeld;
    return {purchasing::PurchaseSection::fromJson(missing),
            purchasing::PurchaseSection::fromJson(priced)};
}

// Makes cards only for the purchases from index `from` on: with 1,050 purchases and from = 1000 it
// returns the 50 of the new page, and with from at or past the end it returns none.
QList<PurchaseCard> cardsOf(const QList<purchasing::Purchase> &list, int from)
{
    const QHash<QString, QString> l = purchasing::labelTexts(labels());
    QList<PurchaseCard> cards;
    for (int i = from; i < list.size(); ++i)
        cards.append(PurchaseCard::from(*list.at(i), l));
    return cards;
}

/// The board's list in a scrolling page, as the screen holds it.
struct Board {
    QScrollArea scroll;
    // Owned by the scroll area after setWidget, so it is not deleted here.
    PurchaseCardView *view;
    QList<purchasing::Purchase> all;

    // Builds all 1,050 purchases up front, then shows the first 1,000. Pictures are inserted for
    // the page still to be appended as well, so its thumbnails are there before any timing starts.
    explicit Board(bool pictures)
    {
        scroll.setWidgetResizable(true);
        scroll.resize(420, 860);
        view = new PurchaseCardView;
        scroll.setWidget(view);
        scroll.show();
        all = purchases(kHeld + kPage, pictures);
        reset();
        if (pictures) {
            const qreal ratio = view->devicePixelRatioF();
            QImage picture(96, 96, QImage::Format_RGB32);
            for (int i = 0; i < all.size(); ++i) {
                picture.fill(QColor::fromHsv(i % 360, 120, 220));
                view->pictures()->insert(photoOf(i), false, ratio, picture,
                                         PurchaseCardPaint::kThumb);
            }
        }
        QCoreApplication::processEvents();
    }
    // Puts the board back to its first 1,000 purchases. It reads `all`, so that list has to be
    // filled first.
    void reset()
    {
        const QList<purchasing::Purchase> held = all.mid(0, kHeld);
        view->cardModel()->setEntries(purchasing::boardEntries(held, sections()), cardsOf(held, 0));
        view->fitHeight();
        QCoreApplication::processEvents();
    }
    // Builds the entries for all 1,050 purchases again and appends those past the rows already
    // shown. The cut uses the model's row count, not kHeld, because entries are counted by row and
    // cards by purchase. This needs the old entries to be the start of the new list; the new
    // purchases all have price_missing false, so none of them belongs with the first 20.
    void appendPage()
    {
        const QList<purchasing::BoardEntry> entries = purchasing::boardEntries(all, sections());
        const int shown = view->cardModel()->rowCount();
        view->cardModel()->appendEntries(entries.mid(shown), cardsOf(all, kHeld));
        view->fitHeight();
        QCoreApplication::processEvents();
    }
};

void BM_PurchaseCardsAppend50To1000(benchmark::State &state)
{
    Board board(true);
    for (auto _ : state) {
        board.appendPage();
        state.PauseTiming();
        // Without this untimed reset the second pass would find every entry already shown and have
        // none left to append.
        board.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because the reset is not timed: an automatic count, chosen from the timed
// part alone, could repeat the costly reset far more often.
BENCHMARK(BM_PurchaseCardsAppend50To1000)->Unit(benchmark::kMillisecond)->Iterations(30);

// Keys follow the running index, so rows(1000, 50) gives r1000 to r1049 and none repeats a key of
// the 1,000 held rows.
QList<KRecordRowData> rows(int first, int count)
{
    QList<KRecordRowData> out;
    for (int i = first; i < first + count; ++i) {
        KRecordRowData row;
        row.key = QStringLiteral("r%1").arg(i);
        row.title = QStringLiteral("Chapa de aço SS400 t=3.2 1219×2438 lote %1").arg(i);
        row.subtitle = QStringLiteral("PO-2026-%1  Marcos Oliveira  Monotaro").arg(4000 + i);
        row.chips = {{QStringLiteral("Atrasado"), {}, KTone::kRed600},
                     {QStringLiteral("Chegada 2026-12-04"), {}, std::nullopt}};
        row.trailing = QStringLiteral("¥122,640");
        row.tappable = true;
        out.append(row);
    }
    return out;
}

void BM_RecordListAppend50To1000(benchmark::State &state)
{
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.resize(420, 860);
    auto *view = new KRecordListView;
    scroll.setWidget(view);
    scroll.show();
    const QList<KRecordRowData> held = rows(0, kHeld);
    const QList<KRecordRowData> next = rows(kHeld, kPage);
    // Setting the list to its full content height leaves the scrolling to the page around it, as
    // with the cards; the timed part below fits it again for the same reason.
    const auto reset = [&] {
        view->setRows(held);
        view->setFixedHeight(view->contentHeight());
        QCoreApplication::processEvents();
    };
    reset();
    for (auto _ : state) {
        view->appendRows(next);
        view->setFixedHeight(view->contentHeight());
        QCoreApplication::processEvents();
        state.PauseTiming();
        reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordListAppend50To1000)->Unit(benchmark::kMillisecond)->Iterations(30);

// Moves 180 pixels per frame and starts again at the top once the next step would reach the end:
// with a maximum of 1000, 900 is followed by 0, since 1080 is past it. The board is built before
// the loop and is not timed.
void scrollFrames(benchmark::State &state, bool pictures)
{
    Board board(pictures);
    QScrollBar *bar = board.scroll.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + 180;
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        // repaint() paints at once, so each iteration holds one whole frame; update() would only
        // queue the painting for an event loop that does not run here.
        board.scroll.viewport()->repaint();
    }
}

void BM_PurchaseCardsScrollPictures(benchmark::State &state)
{
    scrollFrames(state, true);
}
BENCHMARK(BM_PurchaseCardsScrollPictures)->Unit(benchmark::kMillisecond);

void BM_PurchaseCardsScrollPlain(benchmark::State &state)
{
    scrollFrames(state, false);
}
BENCHMARK(BM_PurchaseCardsScrollPlain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
