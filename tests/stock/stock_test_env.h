#pragma once

#include "screen_test_env.h"

#include "screens/stock/stock_screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

/// What the stock list tests share: the common screen set-up with a foreign picture host
/// ("photos.example"), every screen the list opens recorded (as a placeholder page).
class StockTestEnv : public KScreenTestEnv {
public:
    static inline const QString kPath = QStringLiteral("/api/mobile/brisel/v1/stock_page.php");

    explicit StockTestEnv(QSize window = QSize(420, 860), const char *lang = "en")
        : KScreenTestEnv(window, {"photos.example"}, lang)
    {
        recordScreens();
    }

    /// A stock screen pushed on the root navigator, its first load answered.
    StockScreen *open(const QString &type = {}, bool lockType = false, bool embedded = false)
    {
        auto *screen = new StockScreen(type, lockType, embedded);
        navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

    /// The requests to the stock page, in order.
    [[nodiscard]] QList<KLocalHttpRequest> pageRequests() const
    {
        return server->requestsTo(kPath);
    }
    /// The list query of a request without the parameters every request carries.
    [[nodiscard]] static QByteArray listQuery(const KLocalHttpRequest &request)
    {
        const qsizetype cut = request.rawQuery.indexOf("&ui_lang=");
        return cut < 0 ? request.rawQuery : request.rawQuery.left(cut);
    }
};

/// Types `text` key by key, as a keyboard would (QTest's key clicks take Latin-1 only).
inline void stockTypeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

/// A left click in the middle of `w`.
inline void stockClick(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

/// A stock page answer: `count` items (ids from `firstId`) on page `page` of `totalPages`,
/// with the labels, filters and types the tests read. `extra` members are set last.
inline QByteArray kStockPage(int page, int totalPages, int count, int firstId = 1,
                             const QByteArray &extra = {})
{
    kjson::Array items;
    for (int i = 0; i < count; ++i) {
        kjson::Object item;
        item["id"] = firstId + i;
        item["name"] = "Item " + std::to_string(firstId + i);
        item["qty"] = "12";
        item["min"] = "5";
        item["level_label"] = "Low";
        item["level_color"] = "#D97706";
        item["photo"] = "";
        items.push_back(std::move(item));
    }
    kjson::Object answer = kjson::parse(R"({"title":"Stock","scoped":true,
        "labels":{"qty":"Qtd","incoming":"Entrada","col_balance":"Saldo","col_material":"Material",
                  "actions":"Details","empty":"Nothing here","pick_type":"Pick a type"},
        "summary":{"total":60,"movements_today":4,"incoming_parts":0,"low":7},
        "types":[{"key":"utensils","label":"Utensílios","icon":"fa-solid fa-screwdriver-wrench","count":12},
                 {"key":"raw_material","label":"Matéria-prima","icon":"fa-solid fa-cubes","count":40},
                 {"key":"material_reuse","label":"Reuso","icon":"fa-solid fa-recycle","count":0}],
        "all_total":130})")
                               ->as_object();
    // Kept out of the raw string above: moc misreads raw strings holding "//" or "#".
    kjson::Array filters;
    for (const auto &[label, value, color] :
         {std::tuple{"All", "all", ""}, {"Low", "low", "#D97706"}, {"Out", "out", "#DC2626"}}) {
        kjson::Object filter;
        filter["label"] = label;
        filter["value"] = value;
        filter["color"] = color;
        filters.push_back(std::move(filter));
    }
    answer["filters"] = std::move(filters);
    answer["web_url"] = "https:"
                        "//acme.brisel.test/modules/cadastros/material_stock/index.php";
    answer["page"] = page;
    answer["total_pages"] = totalPages;
    answer["items"] = std::move(items);
    if (!extra.isEmpty()) {
        const kjson::Value parsed = kjson::parse(extra).value();
        for (const auto &member : parsed.as_object())
            answer[member.key()] = member.value();
    }
    return kjson::serialize(answer);
}
