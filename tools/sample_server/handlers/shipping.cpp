// Outgoing deliveries of the shipping page:
//   GET shipping_page.php?status_filter=<open|pending|accepted|delivered|all>[&shipment=<id>]
//       the queue of four deliveries (counts, labels in pt, ja or en by ui_lang), filtered by
//       status ("open" keeps all but the delivered one); with a shipment id the queue and that
//       delivery in `selected` (3 in full detail, the others in short); an unknown id gives no
//       `selected`.
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace shipping_sample {

enum Lang { Pt, Ja, En };

Lang langOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return Ja;
    if (uiLang.startsWith(u'e'))
        return En;
    return Pt;
}

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return QString::fromUtf8(lang == Ja ? ja : lang == En ? en : pt);
}

QJsonObject tone(const QString &label, const char *tone)
{
    return QJsonObject{{"label", label}, {"tone", tone}};
}

QJsonObject status(Lang lang, const QString &key)
{
    if (key == u"pending")
        return tone(pick(lang, "Aguardando aceite", "受付待ち", "Waiting for acceptance"),
                    "warning");
    if (key == u"accepted")
        return tone(pick(lang, "Em trânsito", "配送中", "In transit"), "info");
    return tone(pick(lang, "Entregue", "配達済み", "Delivered"), "success");
}

struct Delivery {
    int id;
    const char *code;
    const char *title;
    const char *client;
    const char *recipient;
    const char *status;
    bool urgent;
};

const Delivery kQueue[] = {
    {1, "ENT-2026-0141", "Flanges DN80 (40 pç)", "Toyoda Parts", "Almoxarifado — Doca 2", "pending",
     true},
    {2, "ENT-2026-0142", "Suportes 42B (120 pç)", "Kanagawa Metal", "Recebimento central",
     "accepted", false},
    {3, "ENT-2026-0143", "Gabaritos de solda (3 pç)", "Toyoda Parts", "Linha 2 — Sr. Sato",
     "accepted", true},
    {4, "ENT-2026-0139", "Tampas de painel (60 pç)", "Hamamatsu Denki", "Portaria B", "delivered",
     false},
};

QJsonObject row(Lang lang, const Delivery &d)
{
    return QJsonObject{
        {"id", d.id},
        {"code", d.code},
        {"title", d.title},
        {"client", d.client},
        {"recipient", d.recipient},
        {"status", status(lang, QString::fromLatin1(d.status))},
        {"priority", d.urgent ? tone(pick(lang, "Urgente", "至急", "Urgent"), "danger")
                              : tone(pick(lang, "Normal", "通常", "Normal"), "neutral")},
    };
}

QJsonObject page(Lang lang, const QString &filter, int shipment)
{
    QJsonArray queue;
    for (const Delivery &d : kQueue) {
        const QString key = QString::fromLatin1(d.status);
        const bool kept =
            filter == u"all" || (filter == u"open" && key != u"delivered") || filter == key;
        if (kept)
            queue.append(row(lang, d));
    }
    QJsonObject answer{
        {"title", pick(lang, "Entregas", "公開配送", "Deliveries")},
        {"labels", QJsonObject{{"open", pick(lang, "Em aberto", "未完了", "Open")},
                               {"pending", pick(lang, "Aguardando", "受付待ち", "Waiting")},
                               {"accepted", pick(lang, "Em trânsito", "配送中", "In transit")},
                               {"delivered", pick(lang, "Entregues", "配達済み", "Delivered")},
                               {"all", pick(lang, "Todas", "すべて", "All")},
                               {"overdue", pick(lang, "Atrasadas", "遅延", "Overdue")},
                               {"accept", pick(lang, "Aceitar", "受付", "Accept")},
                               {"complete",
                                pick(lang, "Concluir entrega", "配達完了", "Complete delivery")}}},
        {"counts", QJsonObject{{"pending", 1}, {"accepted", 2}, {"overdue", 1}}},
        {"queue", queue},
    };
    for (const Delivery &d : kQueue) {
        if (d.id != shipment)
            continue;
        QJsonObject selected = row(lang, d);
        if (d.id == 3) {
            selected["address"] = "Av. das Indústrias, 1200 — Galpão 4, Sorocaba/SP";
            selected["vehicle"] = "Fiorino ABC-1D23";
            selected["driver"] = "Carlos Lima";
            selected["due"] = pick(lang, "30/12 às 14:00", "12/30 14:00", "Dec 30, 2:00 PM");
            selected["items"] = QJsonArray{
                QJsonObject{{"name", "Gabarito de solda GS-12"}, {"qty", "1 pç"}},
                QJsonObject{{"name", "Gabarito de solda GS-14"}, {"qty", "2 pç"}},
            };
            selected["notes"] =
                pick(lang, "Entregar na linha 2, falar com o Sr. Sato.",
                     "2号ラインの佐藤さんに渡してください。", "Hand over at line 2 to Mr Sato.");
            selected["actions"] = QJsonArray{"complete"};
        }
        answer["selected"] = selected;
    }
    return answer;
}

const KSampleRoute kShippingPage(
    "GET", "/api/mobile/brisel/v1/shipping_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = langOf(request.queryValue(QStringLiteral("ui_lang")));
        QString filter = request.queryValue(QStringLiteral("status_filter"));
        if (filter.isEmpty())
            filter = QStringLiteral("open");
        const int shipment = request.queryValue(QStringLiteral("shipment")).toInt();
        kSampleJson(exchange, 200,
                    QJsonDocument(page(lang, filter, shipment)).toJson(QJsonDocument::Compact));
    });

} // namespace shipping_sample
