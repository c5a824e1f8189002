// Outgoing deliveries of the shipping page:
//   GET shipping_page.php?status_filter=<open|pending|accepted|delivered|all>[&shipment=<id>]
//       eight deliveries of the floor (ENT-2026-0138 to 0146) with their counts and the page's
//       labels in pt, ja or en by ui_lang, filtered by status ("open" keeps all but the
//       delivered ones); with a shipment id also that delivery in full in `selected` (address,
//       contact, route, items, history, the flags of the actions it allows); an unknown id
//       gives an empty `selected`. The cards show every tone word: warning (waiting), info (in
//       transit), success (delivered), danger (urgent), primary (high), a word the page does
//       not know ("secondary"), "Success" in capitals (0145) and a status that is no map (0146);
//       0144 goes to its own client and has no deadline.
//   POST shipping_page.php (multipart) action=accept_delivery with shipment_id and
//       delivery_vehicle: a waiting delivery goes into transit with that vehicle; the vehicle
//       "falha" answers 422 "Veículo inválido". action=complete_delivery with shipment_id,
//       delivery_notes and optionally the file delivery_photo: a delivery in transit is
//       delivered now, its photo kept and answered at /media/uploads/deliveries/<id>.jpg.
//   Changes live as long as the server.
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace shipping_sample {

// Each row is a key and its texts in the order pt, ja, en. `page` sends the whole table with each
// answer, whatever the filter, so a new label needs just a row here.
const KSampleText kLabels[] = {
    {"logistics_filter_status_open", "Em aberto", "未完了", "Open"},
    {"logistics_delivery_status_pending", "Aguardando aceite", "受付待ち", "Waiting"},
    {"logistics_delivery_status_accepted", "Em trânsito", "配送中", "In transit"},
    {"logistics_delivery_status_delivered", "Entregue", "配達済み", "Delivered"},
    {"all", "Todas", "すべて", "All"},
    {"factory_shipping_tv_kpi_overdue", "Atrasadas", "遅延", "Overdue"},
    {"fab_transit_deadline_departed", "Prazo", "納期", "Due"},
    {"manufacturing_empty", "Nenhuma entrega neste filtro.", "この条件の配送はありません。",
     "No deliveries for this filter."},
    {"logistics_accept_delivery", "Aceitar entrega", "配送を受け付ける", "Accept delivery"},
    {"logistics_complete_delivery", "Concluir entrega", "配達完了", "Complete delivery"},
    {"logistics_deliveries_detail_title", "Dados da entrega", "配送情報", "Delivery details"},
    {"logistics_recipient_address", "Endereço", "住所", "Address"},
    {"logistics_recipient_contact", "Contato", "連絡先", "Contact"},
    {"dispatch_date", "Expedição", "出荷日", "Dispatch"},
    {"logistics_transport_provider", "Transportadora", "運送会社", "Carrier"},
    {"logistics_delivery_mode", "Modalidade", "配送方法", "Mode"},
    {"logistics_route_distance", "Distância", "距離", "Distance"},
    {"logistics_route_eta", "Tempo de viagem", "所要時間", "Travel time"},
    {"logistics_service_note", "Observação", "備考", "Service note"},
    {"logistics_view_delivery_photo", "Ver foto da entrega", "配達写真を見る",
     "View delivery photo"},
    {"logistics_receipt_items_title", "Itens", "品目", "Items"},
    {"logistics_receipt_items_empty", "Nenhum item nesta entrega.", "品目がありません。",
     "No items in this delivery."},
    {"work_history", "Histórico", "履歴", "History"},
    {"logistics_history_empty", "Sem histórico ainda.", "履歴はまだありません。",
     "No history yet."},
    {"logistics_delivery_photo_required", "Tire uma foto da carga entregue como comprovante.",
     "納品した荷物の写真を証拠として撮影してください。",
     "Take a photo of the delivered load as proof."},
    {"logistics_delivery_proof_title", "Foto do comprovante", "証拠写真", "Proof photo"},
    {"logistics_delivery_notes_placeholder", "Quem recebeu, observações…", "受取人・備考など…",
     "Who received it, notes…"},
    {"logistics_delivery_vehicle", "Veículo", "車両", "Vehicle"},
    {"logistics_delivery_vehicle_placeholder", "Ex.: Fiorino ABC-1D23", "例：ハイエース 12-34",
     "e.g. Fiorino ABC-1D23"},
};

/// A delivery of the sample floor; `state` is where it starts: "pending", "accepted" or
/// "delivered".
struct Delivery {
    // Part of each key under which changes are stored, so it must be unique in the table, and
    // above 0, since 0 is what a missing or unreadable id becomes. `statusOf`, `partsOf` and
    // `historyOf` also test for 3, 6 or 7 to give those deliveries their odd data; renumbering
    // moves these cases to other rows.
    int id;
    const char *code;
    // Texts in pt, ja, en. The quantity in brackets at the end is more than display text:
    // `partsOf` cuts it off to make the item line.
    const char *title[3];
    const char *client;
    const char *recipient;
    const char *state;
    const char *priority; ///< "urgent", "high" or "normal"
    // Also dates the history and, for a row that starts as "delivered", its arrival. A row with 99
    // must therefore not start as "delivered": its arrival would be placed 99 days ahead.
    int dueDays;          ///< the deadline from today, in days; 99: none
    const char *dueTime;
    const char *address;
    const char *contact[3];
    const char *provider;
    const char *mode[3];
    const char *distance;
    const char *minutes[3];
    const char *note[3];
};

// The queue keeps this order, as nothing sorts it later. At the start three are pending (1, 5, 7),
// three accepted (2, 3, 6) and two delivered (4, 8), so each filter has something to show.
const Delivery kDeliveries[] = {
    {1,
     "ENT-2026-0141",
     {"Flanges DN80 (40 pç)", "フランジ DN80（40個）", "DN80 flanges (40 pcs)"},
     "Toyoda Parts",
     "Almoxarifado — Doca 2",
     "pending",
     "urgent",
     0,
     "16:00",
     "Rua Kariya, 88 — Doca 2, Toyohashi",
     {"Sr. Ito · 0532-44-1180", "伊藤様 · 0532-44-1180", "Mr Ito · 0532-44-1180"},
     "Frota própria",
     {"Caminhão 2 t", "2トン車", "2 t truck"},
     "18 km",
     {"35 min", "35分", "35 min"},
     {"", "", ""}},
    {2,
     "ENT-2026-0142",
     {"Suportes 42B (120 pç)", "ブラケット 42B（120個）", "42B brackets (120 pcs)"},
     "Kanagawa Metal",
     "Recebimento central",
     "accepted",
     "normal",
     -1,
     "10:00",
     "Av. Shin-Yokohama, 2-5 — Recebimento central, Yokohama",
     {"Recebimento · 045-470-2231", "受入係 · 045-470-2231", "Receiving · 045-470-2231"},
     "Yamato Transporte",
     {"Transportadora", "宅配便", "Carrier"},
     "212 km",
     {"3 h 10 min", "3時間10分", "3 h 10 min"},
     {"Agendar pela manhã.", "午前中に時間指定。", "Book a morning slot."}},
    {3,
     "ENT-2026-0143",
     {"Gabaritos de solda (3 pç)", "溶接治具（3個）", "Welding jigs (3 pcs)"},
     "Toyoda Parts",
     "Linha 2 — Sr. Sato",
     "accepted",
     "urgent",
     0,
     "14:00",
     "Av. das Indústrias, 1200 — Galpão 4, Toyohashi",
     {"Tel. 03-1234-5678 (escritório)", "Tel. 03-1234-5678（事務所）",
      "Tel. 03-1234-5678 (office)"},
     "Frota própria",
     {"Entrega direta", "直送", "Direct delivery"},
     "24 km",
     {"40 min", "40分", "40 min"},
     {"Entregar na linha 2, falar com o Sr. Sato.", "2号ラインの佐藤さんに渡してください。",
      "Hand over at line 2 to Mr Sato."}},
    {4,
     "ENT-2026-0139",
     {"Tampas de painel (60 pç)", "パネルカバー（60個）", "Panel covers (60 pcs)"},
     "Hamamatsu Denki",
     "Portaria B",
     "delivered",
     "normal",
     -2,
     "11:00",
     "Rua Sanaru, 410 — Portaria B, Hamamatsu",
     {"Portaria · 053-455-0099", "守衛所 · 053-455-0099", "Gatehouse · 053-455-0099"},
     "Sagawa Express",
     {"Transportadora", "宅配便", "Carrier"},
     "61 km",
     {"1 h 05 min", "1時間5分", "1 h 05 min"},
     {"", "", ""}},
    {5,
     "ENT-2026-0144",
     {"Eixos usinados (12 pç)", "機械加工シャフト（12本）", "Machined shafts (12 pcs)"},
     "Denso Hamamatsu",
     "Denso Hamamatsu",
     "pending",
     "high",
     99,
     "",
     "Rua Kami-Shimizu, 7, Hamamatsu",
     {"Compras · 053-421-7710", "購買 · 053-421-7710", "Purchasing · 053-421-7710"},
     "Frota própria",
     {"Retirada pelo cliente", "お客様引取", "Customer pickup"},
     "",
     {"", "", ""},
     {"", "", ""}},
    {6,
     "ENT-2026-0145",
     {"Chapas cortadas a laser (80 pç)", "レーザー切断板（80枚）", "Laser-cut sheets (80 pcs)"},
     "Suzuki Iwata",
     "Portão 3",
     "accepted",
     "normal",
     1,
     "09:30",
     "Rua Iwata-Minami, 300 — Portão 3, Iwata",
     {"Sra. Mori · ramal 214", "森様 · 内線214", "Ms Mori · ext. 214"},
     "Seino Logix",
     {"Transportadora", "路線便", "Carrier"},
     "38 km",
     {"50 min", "50分", "50 min"},
     {"", "", ""}},
    {7,
     "ENT-2026-0146",
     {"Kits de reposição (5 cx)", "交換部品キット（5箱）", "Spare part kits (5 boxes)"},
     "Yamaha Motor",
     "Assistência técnica — Iwata",
     "pending",
     "normal",
     2,
     "15:00",
     "Rua Shingai, 2500 — Assistência técnica, Iwata",
     {"", "", ""},
     "",
     {"", "", ""},
     "",
     {"", "", ""},
     {"", "", ""}},
    {8,
     "ENT-2026-0138",
     {"Moldes de injeção (2 pç)", "射出成形金型（2型）", "Injection moulds (2 pcs)"},
     "Aisin Seiki",
     "Ferramentaria",
     "delivered",
     "high",
     -3,
     "13:00",
     "Rua Asahi, 2-1 — Ferramentaria, Kariya",
     {"Ferramentaria · 0566-24-8800", "金型課 · 0566-24-8800", "Tool room · 0566-24-8800"},
     "Frota própria",
     {"Entrega direta", "直送", "Direct delivery"},
     "96 km",
     {"1 h 30 min", "1時間30分", "1 h 30 min"},
     {"", "", ""}},
};

// The array reference takes exactly three texts, so a field declared with another length does not
// compile.
QString pick3(KSampleLang lang, const char *const (&texts)[3])
{
    return kSamplePick(lang, texts[0], texts[1], texts[2]);
}

// For id 3 and "state" this gives "shipping/3/state". The other words in use are vehicle,
// accepted_at, delivered_at, notes and photo; writers and readers must agree on them, as a
// misspelt one just reads as empty.
QString stateKey(int id, const char *what)
{
    return QStringLiteral("shipping/%1/%2").arg(id).arg(QString::fromLatin1(what));
}

// A missing entry reads as an empty string, which means that nothing has changed yet and lets the
// table's word stand. The table itself is constant, so read `d.state` through here or a delivery
// accepted since the start still looks pending.
QString stateOf(KSampleServer &server, const Delivery &d)
{
    const QString changed = server.state().value(stateKey(d.id, "state")).toString();
    return changed.isEmpty() ? QString::fromLatin1(d.state) : changed;
}

/// A day from today with a time, as the page writes it: "30/12 14:00", "12/30 14:00" or
/// "Dec 30, 14:00".
QString dayText(KSampleLang lang, int days, const QString &time)
{
    // Counting from the company's today keeps the sample fresh: a delivery due at -1 is overdue on
    // whichever day the server runs.
    const QDate day = kSampleCompanyToday().addDays(days);
    if (lang == KSampleLang::En) {
        // The fixed English locale keeps the month as "Dec" even if the system runs in another
        // language.
        const QString date = QLocale(QLocale::English).toString(day, QStringLiteral("MMM d"));
        return time.isEmpty() ? date : date + QStringLiteral(", ") + time;
    }
    const QString date =
        day.toString(lang == KSampleLang::Pt ? QStringLiteral("dd/MM") : QStringLiteral("MM/dd"));
    return time.isEmpty() ? date : date + QLatin1Char(' ') + time;
}

QJsonObject tone(const QString &label, const char *word)
{
    return QJsonObject{{"label", label}, {"tone", word}};
}

// Returns a QJsonValue and not an object because one delivery answers a plain string. The current
// state is passed in, as `d.state` is only the start.
QJsonValue statusOf(KSampleLang lang, const Delivery &d, const QString &state)
{
    // The kits' box answer carries its status as the bare word: the page shows no chip for it.
    if (d.id == 7 && state == u"pending")
        return QStringLiteral("pendente");
    if (state == u"pending")
        return tone(kSamplePick(lang, "Aguardando aceite", "受付待ち", "Waiting"), "warning");
    // Delivery 7 gets a regular map from here on: its bare word is tied to pending, so accepting
    // it turns the string into an object.
    if (state == u"accepted") {
        // The laser sheets' loading check comes from another system, which writes its word in
        // capitals.
        if (d.id == 6)
            return tone(kSamplePick(lang, "Carregada", "積込済み", "Loaded"), "Success");
        return tone(kSamplePick(lang, "Em trânsito", "配送中", "In transit"), "info");
    }
    // The last case has no test: a word other than pending and accepted reads as delivered, so a
    // new state needs its own branch above.
    return tone(kSamplePick(lang, "Entregue", "配達済み", "Delivered"), "success");
}

QJsonObject priorityOf(KSampleLang lang, const Delivery &d)
{
    const QString p = QString::fromLatin1(d.priority);
    if (p == u"urgent")
        return tone(kSamplePick(lang, "Urgente", "至急", "Urgent"), "danger");
    if (p == u"high")
        return tone(kSamplePick(lang, "Alta", "高", "High"), "primary");
    return tone(kSamplePick(lang, "Normal", "通常", "Normal"), "secondary");
}

// Makes a card of the queue. `selectedOf` starts from the same object, so a field added here shows
// up in both.
QJsonObject row(KSampleServer &server, KSampleLang lang, const Delivery &d)
{
    const QString state = stateOf(server, d);
    QJsonObject out{
        {"id", d.id},
        {"code", d.code},
        {"status", statusOf(lang, d, state)},
        {"priority", priorityOf(lang, d)},
        {"title", pick3(lang, d.title)},
        {"client", d.client},
        {"recipient", d.recipient},
    };
    // Without a deadline the key is left out, not sent empty.
    if (d.dueDays != 99)
        out["deadline"] = dayText(lang, d.dueDays, QString::fromLatin1(d.dueTime));
    return out;
}

QJsonArray partsOf(KSampleLang lang, const Delivery &d)
{
    if (d.id == 3)
        return QJsonArray{
            // The quantities, 1 and 2, add up to the 3 pieces in this delivery's title; change
            // them together.
            QJsonObject{{"name", "Gabarito de solda GS-12"},
                        {"notes", kSamplePick(lang, "Com certificado de medição", "測定成績書付き",
                                              "With measurement report")},
                        {"qty", kSamplePick(lang, "1 pç", "1個", "1 pc")}},
            QJsonObject{{"name", "Gabarito de solda GS-14"},
                        {"notes", ""},
                        {"qty", kSamplePick(lang, "2 pç", "2個", "2 pcs")}},
        };
    if (d.id == 7)
        return {};
    // One line: the title's name and, from its brackets, the quantity.
    static const QRegularExpression bracket(
        QString::fromUtf8("^(.*?)\\s*[(（]([^)）]*)[)）]\\s*$"));
    // The split works on the text of the chosen language: "Flanges DN80 (40 pç)" gives "Flanges
    // DN80" and "40 pç", and the Japanese title, with its full-width brackets, gives "フランジ DN80"
    // and "40個".
    const QString title = pick3(lang, d.title);
    const QRegularExpressionMatch m = bracket.match(title);
    // A title with no brackets at its end stays whole as the name, and its quantity is empty.
    return QJsonArray{QJsonObject{{"name", m.hasMatch() ? m.captured(1) : title},
                                  {"notes", ""},
                                  {"qty", m.hasMatch() ? m.captured(2) : QString()}}};
}

// Builds the entries oldest first: created, checked (delivery 3), accepted, delivered. Steps taken
// through the POST route show their stored time; steps that belong to the sample's start get dates
// worked out from `dueDays`.
QJsonArray historyOf(KSampleServer &server, KSampleLang lang, const Delivery &d,
                     const QString &state)
{
    QJsonArray out;
    // Holds even after this delivery is accepted or delivered, so its history stays empty.
    if (d.id == 7)
        return out;
    // Created two days before the deadline, or two days before today if the deadline is today or
    // later. Delivery 2, due yesterday, was created three days ago; delivery 6, due tomorrow, two
    // days ago.
    out.append(
        QJsonObject{{"label", kSamplePick(lang, "Entrega criada", "配送登録", "Delivery created")},
                    {"when", dayText(lang, std::min(d.dueDays == 99 ? 0 : d.dueDays, 0) - 2,
                                     QStringLiteral("08:40"))},
                    {"who", "Ana Lima"},
                    {"notes", ""},
                    {"photo", ""}});
    if (d.id == 3) {
        out.append(
            QJsonObject{{"label", kSamplePick(lang, "Carga conferida", "積荷確認", "Load checked")},
                        {"when", dayText(lang, 0, QStringLiteral("07:55"))},
                        {"who", "Carlos Lima"},
                        {"notes", kSamplePick(lang, "3 volumes, lacrados", "3梱包・封印済み",
                                              "3 packages, sealed")},
                        {"photo", "/media/uploads/records/pallet.jpg"}});
    }
    // A stored vehicle is the sign that the acceptance came in by POST. This works because the
    // action stores a dash when the vehicle is left blank, so for an accepted delivery an empty
    // value can only mean the sample's own start.
    const QString vehicle = server.state().value(stateKey(d.id, "vehicle")).toString();
    if (state != u"pending") {
        // Accepted from the start means 08:10 on the day before the deadline or before today,
        // whichever is earlier: delivery 2, due at -1, gets day -2. Delivery 3 subtracts nothing,
        // or its acceptance would stand a day before its load check.
        out.append(QJsonObject{
            {"label", kSamplePick(lang, "Entrega aceita", "配送受付", "Delivery accepted")},
            {"when", vehicle.isEmpty()
                         ? dayText(lang, std::min(d.dueDays, 0) - (d.id == 3 ? 0 : 1),
                                   QStringLiteral("08:10"))
                         : server.state().value(stateKey(d.id, "accepted_at")).toString()},
            {"who", vehicle.isEmpty() ? QStringLiteral("Carlos Lima") : QStringLiteral("Ana Lima")},
            {"notes", vehicle.isEmpty() ? QStringLiteral("Fiorino ABC-1D23") : vehicle},
            {"photo", ""}});
    }
    if (state == u"delivered") {
        const QString notes = server.state().value(stateKey(d.id, "notes")).toString();
        // Without a stored time the deadline stands in as the arrival: delivery 4, due at -2 with
        // 11:00, arrived two days ago at 11:00. `selectedOf` uses the same fallback for
        // `delivered_at`; the two must stay alike.
        out.append(QJsonObject{
            {"label", kSamplePick(lang, "Entregue", "配達完了", "Delivered")},
            {"when", server.state()
                         .value(stateKey(d.id, "delivered_at"),
                                dayText(lang, d.dueDays, QString::fromLatin1(d.dueTime)))
                         .toString()},
            {"who", "Carlos Lima"},
            {"notes", notes},
            {"photo", ""}});
    }
    return out;
}

QJsonObject selectedOf(KSampleServer &server, KSampleLang lang, const Delivery &d)
{
    const QString state = stateOf(server, d);
    QJsonObject out = row(server, lang, d);
    // These flags mirror the checks of the POST route: accepting needs pending, completing needs
    // accepted. If only one side changes, the page offers an action that is answered with 409, or
    // hides one that would work.
    out["can_accept"] = state == u"pending";
    out["can_complete"] = state == u"accepted";
    out["address"] = d.address;
    out["contact"] = pick3(lang, d.contact);
    // A day before the deadline, or yesterday if the deadline is today or later or there is none.
    // Delivery 2, due at -1, left two days ago.
    out["dispatch_date"] =
        dayText(lang, std::min(d.dueDays == 99 ? 0 : d.dueDays, 0) - 1, QString());
    out["provider"] = d.provider;
    out["mode"] = pick3(lang, d.mode);
    out["distance"] = d.distance;
    out["minutes"] = pick3(lang, d.minutes);
    out["service_note"] = pick3(lang, d.note);
    out["parts"] = partsOf(lang, d);
    out["history"] = historyOf(server, lang, d, state);
    if (state == u"delivered") {
        const QString at = server.state().value(stateKey(d.id, "delivered_at")).toString();
        out["delivered_at"] =
            at.isEmpty() ? dayText(lang, d.dueDays, QString::fromLatin1(d.dueTime)) : at;
        const bool uploaded = server.state().contains(stateKey(d.id, "photo"));
        // Only `complete_delivery` stores `delivered_at`, so this entry without a photo marks a
        // delivery completed by POST with no picture.
        const bool sentWithout = server.state().contains(stateKey(d.id, "delivered_at"));
        // Three cases: an upload gets the link that `kProofPhotos` answers, a completion without a
        // photo gets no link, and a delivery finished from the start shows a picture of the
        // sample.
        out["delivery_photo"] = uploaded
                                    ? QStringLiteral("/media/uploads/deliveries/%1.jpg").arg(d.id)
                                : sentWithout ? QString()
                                              : QStringLiteral("/media/uploads/records/site.jpg");
    } else {
        out["delivered_at"] = "";
        out["delivery_photo"] = "";
    }
    return out;
}

// Goes through the table once and counts before it filters, so the counts cover the whole floor
// whatever filter is set.
QJsonObject page(KSampleServer &server, KSampleLang lang, const QString &filter, int shipment)
{
    QJsonArray queue;
    int pending = 0;
    int accepted = 0;
    int overdue = 0;
    for (const Delivery &d : kDeliveries) {
        const QString state = stateOf(server, d);
        pending += state == u"pending";
        accepted += state == u"accepted";
        // Compares days, not times: a delivery due today at 14:00 is not overdue in the evening.
        // At the start only delivery 2 counts, and it is counted under accepted as well.
        overdue += state != u"delivered" && d.dueDays < 0;
        // The states' own words double as filter words, so "pending" or "accepted" needs no case
        // of its own. An unknown filter keeps nothing and gives an empty queue.
        const bool kept =
            filter == u"all" || (filter == u"open" && state != u"delivered") || filter == state;
        if (kept)
            queue.append(row(server, lang, d));
    }
    QJsonObject answer{
        {"title", kSamplePick(lang, "Entregas", "公開配送", "Deliveries")},
        {"labels", kSampleTexts(lang, kLabels)},
        {"counts", QJsonObject{{"pending", pending}, {"accepted", accepted}, {"overdue", overdue}}},
        {"queue", queue},
    };
    // A missing or non-numeric id arrives as 0 and leaves the `selected` key out, which differs
    // from the empty object for an unknown id.
    if (shipment > 0) {
        QJsonObject selected;
        // Searches the whole table, not the queue, so a delivery hidden by the filter can still be
        // opened.
        for (const Delivery &d : kDeliveries)
            if (d.id == shipment)
                selected = selectedOf(server, lang, d);
        answer["selected"] = selected;
    }
    return answer;
}

// Points into the constant table, so the result stays valid and nobody frees it. It is null for an
// unknown id and must be tested before use.
const Delivery *deliveryOf(int id)
{
    for (const Delivery &d : kDeliveries)
        if (d.id == id)
            return &d;
    return nullptr;
}

const KSampleRoute kShippingPage(
    "GET", "/api/mobile/brisel/v1/shipping_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        QString filter = request.queryValue(QStringLiteral("status_filter"));
        if (filter.isEmpty())
            filter = QStringLiteral("open");
        const int shipment = request.queryValue(QStringLiteral("shipment")).toInt();
        kSampleJson(
            exchange, 200,
            QJsonDocument(page(server, lang, filter, shipment)).toJson(QJsonDocument::Compact));
    });

// The checks go from the form to the delivery to the action, and each failure returns before the
// state is touched. An unknown action on an unknown delivery thus answers 404, not 400.
const KSampleRoute kShippingAction(
    "POST", "/api/mobile/brisel/v1/shipping_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
        if (!parts) {
            kSampleJson(exchange, 400, R"({"message":"multipart/form-data esperado"})");
            return;
        }
        // Gives an empty string for a missing field and for a part that is a file, so callers
        // cannot tell "not sent" from "empty".
        const auto field = [&parts](const char *name) {
            const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
            return part && !part->file ? QString::fromUtf8(part->value) : QString();
        };
        const QString action = field("action");
        const Delivery *d = deliveryOf(field("shipment_id").toInt());
        if (!d) {
            kSampleJson(exchange, 404, R"({"message":"Entrega não encontrada"})");
            return;
        }
        const QString state = stateOf(server, *d);
        // Finished text in the language of this request, stored as it is: later answers in another
        // language show it unchanged.
        const QString now =
            dayText(lang, 0, QTime::currentTime().toString(QStringLiteral("HH:mm")));
        if (action == u"accept_delivery") {
            const QString vehicle = field("delivery_vehicle").trimmed();
            // Tested before the state, so this word answers 422 whatever state the delivery is in,
            // and nothing is stored.
            if (vehicle.compare(QStringLiteral("falha"), Qt::CaseInsensitive) == 0) {
                kSampleJson(exchange, 422, R"({"message":"Veículo inválido"})");
                return;
            }
            // Keeps the order pending, accepted, delivered: without it a delivered load could be
            // put back in transit.
            if (state != u"pending") {
                kSampleJson(exchange, 409, R"({"message":"Esta entrega já foi aceita"})");
                return;
            }
            server.state().insert(stateKey(d->id, "state"), QStringLiteral("accepted"));
            // `historyOf` takes an empty vehicle for an acceptance from the sample's start, so a
            // blank one is stored as a dash; otherwise the time stored below would not be shown.
            server.state().insert(stateKey(d->id, "vehicle"),
                                  vehicle.isEmpty() ? QStringLiteral("—") : vehicle);
            server.state().insert(stateKey(d->id, "accepted_at"), now);
            const QString message =
                kSamplePick(lang, "Entrega aceita", "配送を受け付けました", "Delivery accepted");
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{"ok", true}, {"message", message}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        if (action == u"complete_delivery") {
            // Refuses a delivery still waiting and one already delivered, so a repeated request
            // cannot overwrite the first time, notes and photo.
            if (state != u"accepted") {
                kSampleJson(exchange, 409, R"({"message":"Aceite a entrega antes de concluí-la"})");
                return;
            }
            server.state().insert(stateKey(d->id, "state"), QStringLiteral("delivered"));
            server.state().insert(stateKey(d->id, "delivered_at"), now);
            server.state().insert(stateKey(d->id, "notes"), field("delivery_notes").trimmed());
            // The photo is optional. The entry is written only for a file with bytes, because
            // `selectedOf` goes by the presence of the key alone: an empty entry would give a link
            // that `kProofPhotos` answers with 404.
            if (const KSamplePart *photo = kSamplePart(*parts, QStringLiteral("delivery_photo"));
                photo && photo->file && !photo->value.isEmpty())
                server.state().insert(stateKey(d->id, "photo"), photo->value);
            kSampleJson(exchange, 200, R"({"ok":true})");
            return;
        }
        kSampleJson(exchange, 400, R"({"message":"Ação desconhecida"})");
    });

/// The proof photos sent with a completed delivery, as public links like the other pictures
/// of the floor.
const KSampleGate kProofPhotos([](KSampleServer &server,
                                  const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    static const QRegularExpression path(
        QStringLiteral("^/media/uploads/deliveries/(\\d+)\\.jpg$"));
    const QRegularExpressionMatch match = path.match(request.path);
    // False leaves the request unanswered for others to handle; true further down means that it
    // has been answered, even if with 404.
    if (request.method != "GET" || !match.hasMatch())
        return false;
    // A number too large for an int turns into 0, which has no photo, and so ends in the 404 as
    // well.
    const QByteArray bytes =
        server.state().value(stateKey(match.captured(1).toInt(), "photo")).toByteArray();
    if (bytes.isEmpty()) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return true;
    }
    exchange->respond(200, {{"Content-Type", "image/jpeg"}}, bytes);
    return true;
});

} // namespace shipping_sample
