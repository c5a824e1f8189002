// The boxes kept for the work sites (Rudazo):
//   GET rudazo.php?q=<text>  the list: eight boxes (code or name matching `q`), key figures of
//       the four keys, status options whose values are lower case ("ok", "in_use") and upper
//       case ("MAINTENANCE", which no box status matches: the screen lower-cases only the box's
//       status), the shortage options all / only / without. Photos are https addresses on the
//       demo workspace host, one a relative path (shown as the icon square).
//   GET rudazo.php?id=<n>    one box with its items (3/5 pcs with 2 missing, 1.5 kg …),
//       reservations (one day, several days, one without a title) and notes; 404 for another id.
// Names, labels, units and notes in pt, ja or en by ui_lang (searched as shown).
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rudazo_sample {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kRudazoPhrases[] = {
    {"Ferramentas elétricas · equipe Norte", "電動工具 · 北チーム", "Power tools · North team"},
    {"Em ordem", "良好", "In order"},
    {"Fixação e parafusos M6–M12", "締結部品とボルト M6–M12", "Fasteners and bolts M6–M12"},
    {"Caixa de medição e nivelamento", "測定・水平出し用の箱", "Measuring and levelling box"},
    {"Em uso na obra", "現場で使用中", "In use on site"},
    {"EPI · capacetes, luvas e óculos", "保護具 · ヘルメット・手袋・眼鏡",
     "Protective gear · helmets, gloves and glasses"},
    {"Caixa A", "箱 A", "Box A"},
    {"Solda e corte · kit de campo", "溶接・切断 · 現場キット", "Welding and cutting · field kit"},
    {"Em manutenção", "整備中", "Under maintenance"},
    {"Elétrica de painel · reserva", "盤の電気部品 · 予備", "Panel electrics · spare"},
    {"Hidráulica e conexões", "油圧と継手", "Hydraulics and fittings"},
    {"Parafusadeira de impacto 18 V", "インパクトドライバー 18 V", "Impact driver 18 V"},
    {"Massa de vedação", "シーリング材", "Sealant"},
    {"Trena laser 40 m", "レーザー距離計 40 m", "Laser tape 40 m"},
    {"Fita isolante", "絶縁テープ", "Insulating tape"},
    {"rolos", "巻", "rolls"},
    {"un", "個", "pc"},
    {"jg", "セット", "set"},
    {"Obra Vila Mariana", "Vila Mariana の現場", "Vila Mariana site"},
    {"dia inteiro", "終日", "all day"},
    {"Montagem do galpão 3", "第3倉庫の組立", "Shed 3 assembly"},
    {"Conferir as baterias na devolução. A trena fica na bolsa azul.",
     "返却時にバッテリーを確認すること。距離計は青いバッグに入っています。",
     "Check the batteries on return. The tape stays in the blue bag."},
    {"Furadeira de bancada portátil", "携帯型ボール盤", "Portable bench drill"},
    {"Jogo de brocas HSS", "HSS ドリルセット", "HSS drill bit set"},
    {"Graxa de lítio", "リチウムグリース", "Lithium grease"},
    {"Manutenção da subestação", "変電設備の保守", "Substation maintenance"},
    {"Caixa não encontrada.", "箱が見つかりません。", "Box not found."},
    {"Obras e campo", "現場", "Sites and field"},
    {"Caixas do Rudazo", "Rudazo の箱", "Rudazo boxes"},
    {"Situação", "状態", "Status"},
    {"Faltas", "不足", "Shortages"},
    {"Caixas", "箱", "Boxes"},
    {"Itens", "品目", "Items"},
    {"Reposições pendentes", "未補充", "Pending restocks"},
    {"Todas", "すべて", "All"},
    {"Em uso", "使用中", "In use"},
    {"Com faltas", "不足あり", "With shortages"},
    {"Sem faltas", "不足なし", "Without shortages"},
};

/// Answers `out` in the asked language.
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &out)
{
    // The handler's texts are written in Portuguese, and this one call puts them in the request's
    // language by way of kRudazoPhrases. A Portuguese text changed in a box or an answer needs the
    // same change in the first column of that table, or the two no longer match.
    kSampleJson(
        exchange, status,
        QJsonDocument(kSampleInLanguage(out, kSampleLangOf(exchange->request()), kRudazoPhrases))
            .toJson(QJsonDocument::Compact));
}

// Ends in a slash, so a bare file name can be appended directly, as photoOf() and detail() do.
const QString kPhotos = QStringLiteral("https://core.brisel.test/uploads/records/");

// One fixed record from which both the list row and the box page are built. The texts are UTF-8
// literals in Portuguese, spelled as in the first column of kRudazoPhrases so that they can be
// translated.
struct Box {
    int id;
    const char *code;
    const char *name;
    const char *photo; // file under kPhotos, or a relative path when it starts with "/"
    // Sent as written, in either case: "OK" and "ok" both occur and nothing here lower-cases them,
    // so whoever reads the JSON has to compare without regard to case.
    const char *status;
    const char *statusLabel;
    // A figure of its own, not the length of the array detail() builds: box 1 says 14 while its
    // page lists three items. Zero makes detail() leave items and reservations empty.
    int items;
    // Added up in the list's key figures. For boxes other than 5 that have items, it also sets how
    // many drill bit sets are missing on the box page.
    int shortage;
    // Shown in the list and its key figures; the box page does not carry it.
    int pending;
    // The list shows this number, while detail() just asks whether it is above zero, except for
    // box 5, whose three reservations are written out.
    int reservations;
};

// Without a search the rows add up to 8 boxes, 110 items, 11 shortages and 7 pending restocks. Ids
// must stay unique, since handle() answers with the first match, and id 5 has its own branch in
// detail().
const Box kBoxes[] = {
    {1, "RZ-01", "Ferramentas elétricas · equipe Norte", "machine.jpg", "OK", "Em ordem", 14, 0, 0,
     2},
    {2, "RZ-02", "Fixação e parafusos M6–M12", "part.png", "ok", "Em ordem", 22, 3, 1, 0},
    {3, "RZ-03", "Caixa de medição e nivelamento", "site.jpg", "in_use", "Em uso na obra", 9, 0, 2,
     0},
    {4, "RZ-04", "EPI · capacetes, luvas e óculos", "/uploads/records/pallet.jpg", "in_use",
     "Em uso na obra", 30, 5, 0, 1},
    {5, "RZ-05", "Caixa A", "pallet.jpg", "OK", "Em ordem", 6, 2, 1, 3},
    {6, "RZ-06", "Solda e corte · kit de campo", "", "maintenance", "Em manutenção", 11, 1, 3, 0},
    {7, "RZ-07", "Elétrica de painel · reserva", "machine.jpg", "ok", "Em ordem", 18, 0, 0, 0},
    {8, "RZ-08", "Hidráulica e conexões", "", "maintenance", "Em manutenção", 0, 0, 0, 0},
};

QString photoOf(const Box &box)
{
    const QString photo = QString::fromUtf8(box.photo);
    // An empty photo stays empty (boxes 6 and 8) and a path with a leading slash stays relative
    // (box 4), leaving the reader to resolve it. A bare name such as "machine.jpg" goes on to get
    // kPhotos in front.
    if (photo.isEmpty() || photo.startsWith(u'/'))
        return photo;
    return kPhotos + photo;
}

// Shares its identity, photo and status keys with detail(), so a change to one of those belongs in
// both. The four counts are sent from here alone.
QJsonObject listRow(const Box &box)
{
    return QJsonObject{
        {"id", box.id},
        {"code", box.code},
        {"name", QString::fromUtf8(box.name)},
        {"photo_url", photoOf(box)},
        {"status", box.status},
        {"status_label", QString::fromUtf8(box.statusLabel)},
        {"items_count", box.items},
        {"shortage_count", box.shortage},
        {"pending_replenishments", box.pending},
        {"upcoming_reservations", box.reservations},
    };
}

// The value is the token a filter compares and has no row in kRudazoPhrases, so it stays the same
// in each language; the label is a Portuguese text that does have one.
QJsonObject option(const char *value, const char *label)
{
    return QJsonObject{{"value", value}, {"label", QString::fromUtf8(label)}};
}

// Amounts are doubles so that 1.5 kg and 3 pieces take the same path. The missing amount comes
// from the caller and is not worked out from expected and current.
QJsonObject item(const char *name, const char *code, const QString &photo, double current,
                 double expected, double missing, const char *unit)
{
    QJsonObject out{{"name", QString::fromUtf8(name)},
                    {"code", code},
                    {"photo_url", photo},
                    {"current", current},
                    {"unit", unit}};
    // Zero stands for "no expected amount" and leaves the key out: the sealant is sent with 1.5 kg
    // and nothing to compare it with.
    if (expected > 0)
        out["expected"] = expected;
    // Left out when nothing is missing, so the laser tape, 1 of 1, has an expected amount but no
    // missing one.
    if (missing > 0)
        out["missing"] = missing;
    return out;
}

// Dates are passed on as day/month/year text without being parsed. The end may be null, but the
// other arguments are expected to be real strings; an empty title is still sent, as "".
QJsonObject reservation(const char *start, const char *end, const char *slot, const char *title,
                        const char *responsible)
{
    QJsonObject out{{"start_date", start},
                    {"slot", QString::fromUtf8(slot)},
                    {"title", QString::fromUtf8(title)},
                    {"responsible", QString::fromUtf8(responsible)}};
    // A null end drops the key, as for the reservation of 05/05/2026. An end equal to the start is
    // kept, so a one-day reservation can arrive in either form.
    if (end)
        out["end_date"] = end;
    return out;
}

// Gives one of three shapes: box 5 written out in full, a common set for other boxes with items,
// and empty arrays with empty notes for box 8, which has none.
QJsonObject detail(const Box &box)
{
    QJsonArray items;
    QJsonArray reservations;
    QString notes;
    // Tied to the id in kBoxes, not to the row's position or name; renumbering that box would give
    // it the common set below.
    if (box.id == 5) {
        items = QJsonArray{
            item("Parafusadeira de impacto 18 V", "FER-0412", kPhotos + "machine.jpg", 3, 5, 2,
                 "pcs"),
            item("Massa de vedação", "MAT-1180", QString(), 1.5, 0, 0, "kg"),
            item("Trena laser 40 m", "MED-0033", "/uploads/records/part.png", 1, 1, 0, "un"),
            item("Fita isolante", "ELE-0201", QString(), 4, 6, 2, "rolos"),
        };
        reservations = QJsonArray{
            reservation("24/04/2026", "24/04/2026", "08:00–12:00", "Obra Vila Mariana",
                        "Carlos Lima"),
            reservation("28/04/2026", "30/04/2026", "dia inteiro", "Montagem do galpão 3",
                        "Mariana Costa"),
            reservation("05/05/2026", nullptr, "13:00–17:00", "", "João Pereira"),
        };
        notes = QStringLiteral("Conferir as baterias na devolução. A trena fica na bolsa azul.");
    } else if (box.items > 0) {
        // The drill bit sets follow the box's shortage: box 2 has 3, so it shows 2 of 5 with 3
        // missing, while box 1 has none and shows 2 of 2 with no missing key.
        items = QJsonArray{
            item("Furadeira de bancada portátil", "FER-0101", kPhotos + "machine.jpg", 1, 1, 0,
                 "un"),
            item("Jogo de brocas HSS", "FER-0210", QString(), 2, 2 + box.shortage, box.shortage,
                 "jg"),
            item("Graxa de lítio", "MAT-0905", QString(), 0.75, 1, 0.25, "kg"),
        };
        // One reservation is added however many the row counts: box 1 says 2 and box 4 says 1, and
        // both get this one.
        if (box.reservations > 0)
            reservations.append(reservation("02/05/2026", "03/05/2026", "07:00–17:00",
                                            "Manutenção da subestação", "Ana Lima"));
        // Blanks rather than an empty text, so the notes look empty only to a reader that trims
        // them.
        notes = QStringLiteral("   ");
    }
    // Items and reservations are present even when empty, so the reader finds an array for box 8
    // too.
    return QJsonObject{
        {"id", box.id},
        {"code", box.code},
        {"name", QString::fromUtf8(box.name)},
        {"photo_url", photoOf(box)},
        {"status", box.status},
        {"status_label", QString::fromUtf8(box.statusLabel)},
        {"notes", notes},
        {"items", items},
        {"reservations", reservations},
        {"web_url",
         QStringLiteral("https://core.brisel.test/modules/rudazo/box.php?id=%1").arg(box.id)},
    };
}

void handle(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString id = request.queryValue(QStringLiteral("id"));
    // A non-empty id decides the answer by itself, and `q` is then not read.
    if (!id.isEmpty()) {
        for (const Box &box : kBoxes) {
            // Compared as text, so no number has to be parsed: "5" finds box 5, while "05" or
            // "abc" match nothing and end in the 404.
            if (QString::number(box.id) == id) {
                answerIn(exchange, 200, QJsonObject{{"box", detail(box)}});
                return;
            }
        }
        answerIn(exchange, 404, {{"message", "Caixa não encontrada."}});
        return;
    }
    // Trimmed first, so a search of blanks counts as no search and gives the whole list.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    QJsonArray items;
    int boxes = 0;
    int contents = 0;
    int shortages = 0;
    int pending = 0;
    for (const Box &box : kBoxes) {
        // A row is skipped when neither its code nor its name in the asked language contains the
        // text. "power" finds box 1 in English but not in Portuguese, where the name starts with
        // "Ferramentas"; "rz-02" finds box 2 in any language.
        if (!q.isEmpty() && !QString::fromUtf8(box.code).contains(q, Qt::CaseInsensitive) &&
            !kSamplePhraseIn(QString::fromUtf8(box.name), kSampleLangOf(request), kRudazoPhrases)
                 .contains(q, Qt::CaseInsensitive))
            continue;
        items.append(listRow(box));
        // The figures are counted past the filter, so they describe the rows sent: a search for
        // "RZ-02" gives 1 box, 22 items, 3 shortages and 1 pending.
        ++boxes;
        contents += box.items;
        shortages += box.shortage;
        pending += box.pending;
    }
    // The status and shortage options are the same for any search, and the request is not read for
    // a chosen one, so filtering by them is left to the reader. Pending is sent as text while the
    // other three figures are numbers.
    const QJsonObject out{
        {"eyebrow", "Obras e campo"},
        {"title", "Caixas do Rudazo"},
        {"labels", QJsonObject{{"status", "Situação"}, {"shortage", "Faltas"}}},
        {"stats",
         QJsonArray{QJsonObject{{"key", "boxes"}, {"label", "Caixas"}, {"value", boxes}},
                    QJsonObject{{"key", "items"}, {"label", "Itens"}, {"value", contents}},
                    QJsonObject{{"key", "shortages"}, {"label", "Faltas"}, {"value", shortages}},
                    QJsonObject{{"key", "pending"},
                                {"label", "Reposições pendentes"},
                                {"value", QString::number(pending)}}}},
        {"statuses",
         QJsonArray{option("all", "Todas"), option("ok", "Em ordem"), option("in_use", "Em uso"),
                    option("MAINTENANCE", "Em manutenção")}},
        {"shortage_filters", QJsonArray{option("all", "Todas"), option("only", "Com faltas"),
                                        option("without", "Sem faltas")}},
        {"items", items},
    };
    answerIn(exchange, 200, out);
}

} // namespace rudazo_sample

namespace {
// Binds GET on this path to handle(), which tells the list from a single box by the query.
const KSampleRoute kRudazo("GET", "/api/mobile/brisel/v1/rudazo.php", rudazo_sample::handle);
} // namespace
