// The demo user's own purchase requests ("my purchases").
//   GET /api/mobile/v1/my_purchases.php?tab=mine|team&stage=&q=&case=&from=&to=[&person=]&page=N
//       labels (pt, jp, en by ui_lang), capabilities.team, the stages with counts, the cases,
//       the people of the team, 45 requests over three pages of 15 (photos behind the bearer,
//       "arrived" ones with and without received_at), filtered by stage, text, case ("none":
//       without a case), dates and person; "requires_badge" false
//   GET /api/mobile/v1/my_purchases.php?tab=…&id=N   one request with its withdrawals and
//       timeline; an unknown id answers 404 {"message"} in the asked language
// The hand-off to the browser is browser_ticket.php (doorbell.cpp): request 13 answers an
// address on another host.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDate>
#include <QHash>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace samplemypurchases {

// The list walks requests 1 to kCount and the detail branch accepts the same range, so both have
// to keep using this constant. With no filter the list fills exactly three pages: 45 / 15.
constexpr int kCount = 45;
constexpr int kPerPage = 15;

struct Stage {
    const char *key;
    const char *pt;
    const char *jp;
    const char *en;
    const char *color;
};
// The order is part of the data: record picks entry n % 5 and then walks the entries up to it to
// build the timeline. The last colour is written as rgb() and the others as hex, so a reader of
// stage_color meets both notations.
const Stage kStages[] = {
    {"requested", "Solicitado", "申請中", "Requested", "#D97706"},
    {"approved", "Aprovado", "承認済み", "Approved", "#7C3AED"},
    {"ordered", "Pedido feito", "発注済み", "Ordered", "#0284C7"},
    {"arrived", "Chegou", "到着", "Arrived", "#059669"},
    {"rejected", "Recusado", "却下", "Rejected", "rgb(220, 38, 38)"},
};
// record indexes this table and kUnits with the same n % 9, so the two must stay nine long and in
// step: entry 0 is a box of gloves, counted in "cx".
const char *const kTitles[] = {
    "Luva nitrílica (caixa 100)", "Disco de corte 105 mm", "Rolamento 6204ZZ",
    "Broca HSS 6.5 mm",           "Fita isolante 19 mm",   "Óculos de proteção",
    "Parafuso sextavado M8×30",   "Lâmpada LED 40 W",      "Calibre digital 150 mm",
};
const char *const kUnits[] = {"cx", "pcs", "pcs", "pcs", "rolos", "pcs", "pcs", "pcs", "pcs"};
// The empty last entry gives requests with n % 4 == 3 no supplier, so a text search can find those
// by title alone.
const char *const kSuppliers[] = {"Monotaro", "Misumi", "Askul", ""};
struct Person {
    int id;
    const char *name;
};
// Entry n % 3 made request n. Id 7 is the demo user: matches compares that literal and the list
// handler writes it, so it can't be changed here alone.
const Person kPeople[] = {{7, "Ana Lima"}, {12, "Kenji Sato"}, {19, "Yuki Tanaka"}};
struct Case {
    int id;
    const char *label;
};
const Case kCases[] = {{301, "OS-2412 Linha 2"}, {302, "OS-2419 Prensa"}, {303, "Manutenção"}};

QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

QJsonObject labelsFor(const QString &lang)
{
    struct Text {
        const char *key, *pt, *jp, *en;
    };
    // The texts are UTF-8, hence fromUtf8 for them below, while the ASCII keys can go through
    // QLatin1String. A new key needs all three languages: one left out would be a null pointer and
    // give an empty text.
    static const Text kTexts[] = {
        {"title", "Minhas compras", "自分の購入申請", "My purchases"},
        {"sub", "Acompanhe seus pedidos de compra", "購入申請の状況を確認",
         "Follow your purchase requests"},
        {"apply", "Filtrar", "絞り込み", "Filter"},
        {"tab_mine", "Meus", "自分", "Mine"},
        {"tab_team", "Equipe", "チーム", "Team"},
        {"search", "Buscar item, fornecedor…", "品名・仕入先で検索", "Search item, supplier…"},
        {"from", "De", "開始", "From"},
        {"to", "Até", "終了", "To"},
        {"person", "Pessoa", "担当者", "Person"},
        {"case", "Caso", "案件", "Case"},
        {"all", "Todos", "すべて", "All"},
        {"no_case", "Sem caso", "案件なし", "No case"},
        {"empty", "Nenhum pedido encontrado", "該当する申請はありません", "No requests found"},
        {"empty_mine", "Você ainda não pediu nada", "まだ申請がありません",
         "You have not asked for anything yet"},
        {"received", "Recebido em", "受領日", "Received"},
        {"expected", "Previsto", "到着予定", "Expected"},
        {"load_error", "Não foi possível abrir", "開けませんでした", "Could not open"},
        {"clear", "Limpar", "クリア", "Clear"},
        {"qty", "Quantidade", "数量", "Quantity"},
        {"supplier", "Fornecedor", "仕入先", "Supplier"},
        {"requested_at", "Pedido em", "申請日", "Requested"},
        {"decided_by", "Decidido por", "決裁者", "Decided by"},
        {"reason", "Motivo", "理由", "Reason"},
        {"where", "Local", "場所", "Where"},
        {"my_withdrawals", "Minhas retiradas", "自分の払い出し", "My withdrawals"},
        {"timeline", "Andamento", "経過", "Timeline"},
    };
    QJsonObject labels;
    for (const Text &t : kTexts)
        labels.insert(QLatin1String(t.key), QString::fromUtf8(lang == u"jp"   ? t.jp
                                                              : lang == u"en" ? t.en
                                                                              : t.pt));
    return labels;
}

QString stageLabel(const Stage &stage, const QString &lang)
{
    return QString::fromUtf8(lang == u"jp" ? stage.jp : lang == u"en" ? stage.en : stage.pt);
}

/// Request n (1..45): stage, dates, case, person; arrived ones alternate with and without a
/// receipt date.
QJsonObject record(int n, const QString &lang, bool detail)
{
    // The record is derived from n by remainders, so an id gives the same data on each call
    // without any storage. Request 13: 13 % 5 = 3 is "arrived", 13 % 9 = 4 is the insulating tape
    // in "rolos", 13 % 4 = 1 is Misumi, and 13 % 3 = 1 is person 12 with case 302.
    const Stage &stage = kStages[n % 5];
    const int t = n % 9;
    // A higher n is an older request, so walking n upwards lists the newest first. Request 13 is
    // created on 2026-11-17.
    const QDate created = QDate(2026, 11, 30).addDays(-n);
    QJsonObject r;
    r["id"] = n;
    r["photo"] = n % 4 == 0
                     ? QString()
                     : QStringLiteral("/api/mobile/brisel/v1/purchase_photo.php?id=%1").arg(n);
    r["title"] = QString::fromUtf8(kTitles[t]);
    r["quantity"] = QString::number(1 + n % 6);
    r["unit"] = QString::fromUtf8(kUnits[t]);
    r["case_label"] = n % 3 == 0 ? QString() : QString::fromUtf8(kCases[n % 3].label);
    r["supplier"] = QString::fromUtf8(kSuppliers[n % 4]);
    r["stage_key"] = QLatin1String(stage.key);
    r["stage_label"] = stageLabel(stage, lang);
    r["stage_color"] = QLatin1String(stage.color);
    // Multiples of 7 have no expected date, which also takes them out of any list filtered by from
    // or to.
    r["expected_at"] = n % 7 == 0 ? QString() : created.addDays(10).toString(Qt::ISODate);
    // string_view compares the characters; == on two const char pointers would compare addresses.
    // Request 13 gets 2026-11-26T15:20:00; request 8 has arrived too but is even, so its date
    // stays empty.
    r["received_at"] = std::string_view(stage.key) == "arrived" && n % 2 == 1
                           ? created.addDays(9).toString(Qt::ISODate) + QStringLiteral("T15:20:00")
                           : QString();
    r["person_id"] = kPeople[n % 3].id;
    r["case_id"] = n % 3 == 0 ? 0 : kCases[n % 3].id;
    if (!detail)
        return r;
    r["created_at"] =
        created.toString(Qt::ISODate) + QStringLiteral(" 09:4") + QString::number(n % 10);
    r["decided_by"] =
        std::string_view(stage.key) == "requested" ? QString() : QStringLiteral("Marcos Oliveira");
    r["reason"] = std::string_view(stage.key) == "rejected"
                      ? QStringLiteral("Há estoque no almoxarifado")
                      : QStringLiteral("Reposição da linha");
    r["where"] = QStringLiteral("Almoxarifado B");
    r["notes"] = n % 2 == 0 ? QStringLiteral("Preferir a marca de sempre; entregar na portaria 2.")
                            : QString();
    QJsonArray withdrawals;
    if (std::string_view(stage.key) == "arrived") {
        withdrawals.append(
            QJsonObject{{"quantity", "1"},
                        {"consumption_unit_key", r["unit"]},
                        {"last_at", created.addDays(12).toString(Qt::ISODate) + "T08:05:00"}});
        withdrawals.append(QJsonObject{{"quantity", "2"},
                                       {"consumption_unit_key", r["unit"]},
                                       {"last_at", created.addDays(15).toString(Qt::ISODate)}});
    }
    r["withdrawals"] = withdrawals;
    QJsonArray timeline;
    timeline.append(QJsonObject{{"label", stageLabel(kStages[0], lang)},
                                {"at", r["created_at"]},
                                {"by", QString::fromUtf8(kPeople[n % 3].name)},
                                {"note", ""}});
    // The same remainder as the stage index above, so the last step added is the current stage.
    // Request 13 reaches 3: approved on 11-19, ordered on 11-21, arrived on 11-23. Request 5
    // reaches 0 and keeps just the first entry.
    const int reached = n % 5;
    for (int s = 1; s <= reached; ++s)
        timeline.append(
            QJsonObject{{"label", stageLabel(kStages[s], lang)},
                        {"at", created.addDays(s * 2).toString(Qt::ISODate) + "T10:00:00"},
                        {"by", "Marcos Oliveira"},
                        {"note", s == 4 ? QStringLiteral("Fora do orçamento") : QString()}});
    r["timeline"] = timeline;
    return r;
}

// The filters are joined by AND, and an empty parameter leaves its filter out. On the "mine" tab
// the caller has to set person_id to 7 first: with raw records this would keep just the 15
// requests with n % 3 == 0.
bool matches(const QJsonObject &r, const KLocalHttpRequest &request, bool team)
{
    const QString stage = request.queryValue(QStringLiteral("stage"));
    if (!stage.isEmpty() && r["stage_key"].toString() != stage)
        return false;
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    if (!q.isEmpty() && !r["title"].toString().contains(q, Qt::CaseInsensitive) &&
        !r["supplier"].toString().contains(q, Qt::CaseInsensitive))
        return false;
    const QString c = request.queryValue(QStringLiteral("case"));
    // Text that isn't a number turns into 0 with toInt and so selects the same requests as "none".
    if (c == u"none" ? r["case_id"].toInt() != 0
                     : !c.isEmpty() && r["case_id"].toInt() != c.toInt())
        return false;
    const QString date = r["expected_at"].toString();
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString to = request.queryValue(QStringLiteral("to"));
    // The dates are ISO text, where alphabetical order is date order. Both ends are included:
    // request 13, expected on 2026-11-27, passes with from and to both set to that day. A request
    // without an expected date fails as soon as either bound is given.
    if ((!from.isEmpty() && (date.isEmpty() || date < from)) ||
        (!to.isEmpty() && (date.isEmpty() || date > to)))
        return false;
    const int person = request.queryValue(QStringLiteral("person")).toInt();
    if (!team && r["person_id"].toInt() != 7)
        return false;
    return !(team && person > 0 && r["person_id"].toInt() != person);
}

// One route serves both shapes: with an id it answers a single request or a 404, without one the
// filtered list together with the labels and choices of its filters.
const KSampleRoute kMyPurchases(
    "GET", "/api/mobile/v1/my_purchases.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString lang = langOf(request);
        const bool team = request.queryValue(QStringLiteral("tab")) == u"team";
        const QString id = request.queryValue(QStringLiteral("id"));
        if (!id.isEmpty()) {
            // toInt gives 0 for text that isn't a number, so that takes the 404 branch too. Tab
            // and filters play no part once an id is sent.
            const int n = id.toInt();
            if (n < 1 || n > kCount) {
                const QString message = lang == u"jp" ? QStringLiteral("申請が見つかりません")
                                        : lang == u"en" ? QStringLiteral("Request not found")
                                                        : QStringLiteral("Pedido não encontrado");
                kSampleJson(exchange, 404,
                            QJsonDocument(QJsonObject{{"message", message}})
                                .toJson(QJsonDocument::Compact));
                return;
            }
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{"item", record(n, lang, true)}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        // "mine" holds every request of the demo user; "team" adds the others' requests.
        QJsonArray all;
        QHash<QString, int> counts;
        for (int n = 1; n <= kCount; ++n) {
            QJsonObject r = record(n, lang, false);
            if (!team)
                r["person_id"] = 7;
            if (!matches(r, request, team))
                continue;
            // Counted after the filters, the stage filter included: with stage=arrived alone, that
            // stage shows 9 and the others 0. The count covers all pages, not just the one sent.
            ++counts[r["stage_key"].toString()];
            all.append(r);
        }
        // Rounds up: 45 matches give (45 + 14) / 15 = 3 pages. An empty list still has page 1,
        // which also keeps the bounds of std::clamp below in order, as it requires.
        const int pages = std::max(1, int((all.size() + kPerPage - 1) / kPerPage));
        // A missing page reads as 0 and becomes 1; page 9 of 3 becomes 3.
        const int page = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
        QJsonArray items;
        for (int i = (page - 1) * kPerPage; i < std::min(int(all.size()), page * kPerPage); ++i)
            items.append(all.at(i));
        // Built from kStages and not from counts, so a stage without matches is still sent, with
        // 0, and the order stays the same.
        QJsonArray stages;
        for (const Stage &s : kStages)
            stages.append(QJsonObject{{"key", s.key},
                                      {"label", stageLabel(s, lang)},
                                      {"count", counts.value(QLatin1String(s.key))}});
        QJsonArray cases;
        for (const Case &c : kCases)
            cases.append(QJsonObject{{"id", c.id}, {"label", QString::fromUtf8(c.label)}});
        QJsonArray people;
        for (const Person &p : kPeople)
            people.append(QJsonObject{{"id", p.id}, {"label", QString::fromUtf8(p.name)}});
        const QJsonObject answer{
            {"labels", labelsFor(lang)},
            {"capabilities", QJsonObject{{"team", true}}},
            {"stages", stages},
            {"cases", cases},
            {"people", people},
            {"items", items},
            {"pagination",
             QJsonObject{{"page", page}, {"pages", pages}, {"has_more", page < pages}}},
            {"requires_badge", false},
        };
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace samplemypurchases
