// The gas cylinder page:
//   GET  gas_page.php                     the list: eight cylinders of the sample company (each
//        status), the counts per status and the uses of the last 30 days
//   GET  gas_page.php?cylinder_id=N       one cylinder: labels, 30 places (25 normal, 2 recent,
//        3 other), five staff (the signed-in Ana Lima is 42), its history, today and yesterday;
//        an unknown id gives the list
//   GET  gas_page.php?view=new|edit[&cylinder_id=N]   the form: the cylinder (edit), the
//        proposed code "GAS-0009" (new), gas types, sizes, suppliers and statuses
//   POST gas_page.php  JSON log_usage (cylinder_id, place, used_at, taken_by_staff_id, notes)
//        puts the cylinder in use and adds a history entry; finish_usage ends the use (empty);
//        multipart create_cylinder / update_cylinder (cylinder_code, gas_type, capacity_label,
//        capacity_other, supplier_name, supplier_other, status, photo); a code another
//        cylinder has gives 422 {"message":"Código duplicado"}. Changes last until the server
//        stops.
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace gas_page_sample {

using Lang = KSampleLang;

// Arguments go pt, ja, en, like the columns of the tables below. All three are plain char
// pointers, so a swap still compiles and merely shows the wrong language.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// The key is what cylinders store and the form posts; the three names are for display and are
// picked by language when an answer is built.
struct Gas {
    const char *key, *pt, *ja, *en;
};

// The row order is the order of the form's choices. The seed refers to these keys, and a key that
// has no row here is shown to the user as it stands.
const Gas kGases[] = {
    {"oxygen", "Oxigênio", "酸素", "Oxygen"},
    {"acetylene", "Acetileno", "アセチレン", "Acetylene"},
    {"argon", "Argônio", "アルゴン", "Argon"},
    {"mix", "Mistura Ar/CO₂", "混合ガス Ar/CO₂", "Ar/CO₂ mix"},
    {"co2", "CO₂", "炭酸ガス", "CO₂"},
    {"nitrogen", "Nitrogênio", "窒素", "Nitrogen"},
};

struct Status {
    const char *key, *pt, *ja, *en, *color;
};

// These keys are also written out elsewhere: in seed(), in the zero counts of listOf(), and in the
// POST handler, which sets "full", "in_use" and "empty". Renaming one means changing it there too,
// or its label and count come apart.
const Status kStatuses[] = {
    {"full", "Cheio", "満タン", "Full", "#15803D"},
    {"in_use", "Em uso", "使用中", "In use", "#B45309"},
    {"empty", "Vazio", "空", "Empty", "#B91C1C"},
    {"returned", "Devolvido", "返却済", "Returned", "#64748B"},
};

// Capacities have no key and no translation: the text itself is stored in the cylinder and shown
// in each language, so editing one here does not alter cylinders that hold the old text.
const char *const kCapacities[] = {"7 m³", "10 m³", "40 L", "25 kg"};
const char *const kSuppliers[] = {"White Martins", "Air Liquide", "Iwatani"};

// The names are QString because most are built with a running number. The tier is a bare pointer,
// so it must point to text that outlives the list, as the literals "recent", "other" and "" do.
struct Place {
    QString key, pt, ja, en;
    const char *tier;
};

/// 25 machines and corners of the floor, 2 used lately, 3 offered only on demand.
QList<Place> places()
{
    QList<Place> out;
    out.append({"p-1", "A2-01 Solda MIG 1", "A2-01 MIG溶接 1", "A2-01 MIG welding 1", "recent"});
    out.append({"p-2", "A2-02 Solda TIG", "A2-02 TIG溶接", "A2-02 TIG welding", "recent"});
    // The counts add up to 25 (5 + 4 + 4 + 4 + 4 + 4). Keys are numbered straight through the
    // kinds, so changing a count or the order moves the later keys, and the places named in seed()
    // or in kept uses then point to another machine.
    const struct {
        const char *pt, *ja, *en;
        int count;
    } kinds[] = {{"Prensa", "プレス", "Press", 5},
                 {"Solda MIG", "MIG溶接", "MIG welding", 4},
                 {"Corte a plasma", "プラズマ切断", "Plasma cutting", 4},
                 {"Oxicorte", "ガス切断", "Oxy-fuel cutting", 4},
                 {"Bancada de montagem", "組立台", "Assembly bench", 4},
                 {"Manutenção", "保全", "Maintenance", 4}};
    // Starts at 3 because p-1 and p-2 are taken above. n runs on across the kinds while i restarts
    // in each: the presses are p-3 to p-7, so "Solda MIG 1" is p-8 and "Oxicorte 1" is p-16.
    int n = 3;
    for (const auto &kind : kinds) {
        for (int i = 1; i <= kind.count; ++i, ++n) {
            const QString suffix = QStringLiteral(" %1").arg(i);
            out.append({QStringLiteral("p-%1").arg(n), QString::fromUtf8(kind.pt) + suffix,
                        QString::fromUtf8(kind.ja) + suffix, QString::fromUtf8(kind.en) + suffix,
                        ""});
        }
    }
    // n has reached 28 here, so the last three places become p-28, p-29 and p-30.
    out.append({QStringLiteral("p-%1").arg(n++), "Obra externa — Cliente Yamada",
                "社外工事 — 山田様", "Site work — Yamada", "other"});
    out.append(
        {QStringLiteral("p-%1").arg(n++), "Laboratório de ensaios", "試験室", "Test lab", "other"});
    out.append({QStringLiteral("p-%1").arg(n++), "Empréstimo a terceiros", "他社貸出", "Lent out",
                "other"});
    return out;
}

// Builds the whole place list on each call and searches it. A key that is not found comes back
// unchanged, so a use logged with an unlisted place still shows the text that was posted.
QString placeLabel(const QString &key, Lang lang)
{
    for (const Place &p : places()) {
        if (p.key == key)
            return lang == Lang::Ja ? p.ja : lang == Lang::En ? p.en : p.pt;
    }
    return key;
}

struct Staff {
    int id;
    const char *name;
};

// The id 42 must stay in this table, because detailOf() sends it as my_staff_id next to the staff
// list built from these rows.
const Staff kStaff[] = {{42, "Ana Lima"},
                        {12, "Bruno Sato"},
                        {3, "Carla Mendes"},
                        {27, "Diego Tanaka"},
                        {31, "Luíza Souza"}};

// An unknown id gives an empty name, unlike the label lookups, which return the key. This covers
// id 0, which a cylinder that was never used carries in lastBy.
QString staffName(int id)
{
    for (const Staff &s : kStaff) {
        if (s.id == id)
            return QString::fromUtf8(s.name);
    }
    return {};
}

/// A cylinder as the server keeps it (the seed below, then the posts).
struct Cylinder {
    // Zero stands for no cylinder: real ids start at 1. seed() and cylinders() fill this struct by
    // position, and most fields are QString, so reordering the fields would mix up values without
    // a compile error.
    int id = 0;
    QString code;
    // A key of kGases as posted by the form, not a label; the form's value is stored without a
    // lookup.
    QString gas;
    QString capacity;
    QString supplier;
    QString status;
    QString photo;
    // Place key of the latest use, empty when there was none. Together with lastUsed and lastBy it
    // repeats the newest log_usage entry, so the list can be built without reading the histories.
    QString lastPlace;
    // An ISO date as text, such as "2026-12-29"; dayLabel() turns it into the user's form.
    QString lastUsed;
    int lastBy = 0;
};

// The starting stock, used until the first change is kept. The places and dates are fixed, and
// GAS-0004 shows the never-used case: no place, no date, staff id 0.
QList<Cylinder> seed()
{
    return {
        {1, "GAS-0001", "oxygen", "10 m³", "White Martins", "in_use", "/uploads/stock/pipe.jpg",
         "p-3", "2026-12-29", 12},
        {2, "GAS-0002", "acetylene", "7 m³", "White Martins", "in_use", "", "p-16", "2026-12-28",
         27},
        {3, "GAS-0003", "mix", "10 m³", "Air Liquide", "in_use", "/uploads/stock/bars.jpg", "p-1",
         "2026-12-30", 42},
        {4, "GAS-0004", "argon", "10 m³", "Air Liquide", "full", "/uploads/stock/pipe.jpg", "", "",
         0},
        {5, "GAS-0005", "co2", "25 kg", "Iwatani", "full", "", "p-8", "2026-12-18", 3},
        {6, "GAS-0006", "nitrogen", "40 L", "Iwatani", "empty", "/uploads/stock/bars.jpg", "p-23",
         "2026-12-22", 31},
        {7, "GAS-0007", "oxygen", "10 m³", "White Martins", "empty", "", "p-12", "2026-12-20", 12},
        {8, "GAS-0008", "acetylene", "7 m³", "Air Liquide", "returned", "", "p-17", "2026-12-09",
         27},
    };
}

// Returns a copy, so a change to it counts only after keep() has stored the list again.
QList<Cylinder> cylinders(KSampleServer &server)
{
    const QVariant kept = server.state().value(QStringLiteral("gas/cylinders"));
    // Tests whether a list was ever kept, not whether it has entries. Reading does not store the
    // seed; the first successful POST does that through keep().
    if (!kept.isValid())
        return seed();
    QList<Cylinder> out;
    for (const QVariant &v : kept.toList()) {
        const QVariantMap m = v.toMap();
        // Values are given in the field order of Cylinder, and the map names must match those
        // written by keep(). A name missing from the map reads as 0 or an empty string.
        out.append({m.value("id").toInt(), m.value("code").toString(), m.value("gas").toString(),
                    m.value("capacity").toString(), m.value("supplier").toString(),
                    m.value("status").toString(), m.value("photo").toString(),
                    m.value("lastPlace").toString(), m.value("lastUsed").toString(),
                    m.value("lastBy").toInt()});
    }
    return out;
}

// Stores the full list, not just the changed cylinder, so callers must pass everything cylinders()
// gave them. From the first call on, seed() no longer has a say in what the pages show.
void keep(KSampleServer &server, const QList<Cylinder> &list)
{
    QVariantList out;
    for (const Cylinder &c : list)
        out.append(QVariantMap{{"id", c.id},
                               {"code", c.code},
                               {"gas", c.gas},
                               {"capacity", c.capacity},
                               {"supplier", c.supplier},
                               {"status", c.status},
                               {"photo", c.photo},
                               {"lastPlace", c.lastPlace},
                               {"lastUsed", c.lastUsed},
                               {"lastBy", c.lastBy}});
    server.state().insert(QStringLiteral("gas/cylinders"), out);
}

// Falls back to the key itself, so a gas type that has no row in the table is shown as posted
// instead of blank.
QString gasLabel(const QString &key, Lang lang)
{
    for (const Gas &g : kGases) {
        if (key == QLatin1String(g.key))
            return pick(lang, g.pt, g.ja, g.en);
    }
    return key;
}

// Gives the key, label and color that the pages use for a status. An unknown status keeps its key
// as the label and gets the grey that "returned" also has.
QJsonObject statusOf(const QString &key, Lang lang)
{
    for (const Status &s : kStatuses) {
        if (key == QLatin1String(s.key))
            return {{"key", s.key}, {"label", pick(lang, s.pt, s.ja, s.en)}, {"color", s.color}};
    }
    return {{"key", key}, {"label", key}, {"color", "#64748B"}};
}

// For "2026-12-29" this gives 2026-12-29 in English, 12月29日 in Japanese and 29/12/2026 in
// Portuguese. Text that is no ISO date comes back unchanged, which lets the empty end date of an
// open use stay empty.
QString dayLabel(const QString &iso, Lang lang)
{
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    if (!day.isValid())
        return iso;
    if (lang == Lang::En)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    if (lang == Lang::Ja)
        return day.toString(QStringLiteral("M月d日"));
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// The common part of both pages: a line of the list as it is, and the base that detailOf()
// extends. A field added here therefore shows up in both answers.
QJsonObject rowOf(const Cylinder &c, Lang lang)
{
    return {{"id", c.id},
            {"code", c.code},
            {"gas_label", gasLabel(c.gas, lang)},
            {"capacity", c.capacity},
            {"last_place", c.lastPlace.isEmpty() ? QString() : placeLabel(c.lastPlace, lang)},
            {"last_used", dayLabel(c.lastUsed, lang)},
            {"photo", c.photo},
            {"status", statusOf(c.status, lang)}};
}

QJsonArray statusesOf(Lang lang)
{
    QJsonArray out;
    for (const Status &s : kStatuses)
        out.append(statusOf(QString::fromLatin1(s.key), lang));
    return out;
}

// The uses logged by POST, oldest first, kept in one state entry per cylinder. A cylinder without
// any gives an empty list; the older sample uses are not stored here but added by detailOf().
QVariantList historyOf(KSampleServer &server, int id)
{
    return server.state().value(QStringLiteral("gas/history/%1").arg(id)).toList();
}

QJsonObject listOf(KSampleServer &server, Lang lang)
{
    QJsonArray rows;
    // Each status starts at 0 so that it is present in the answer even when no cylinder has it.
    // The seed gives full 2, in_use 3, empty 2 and returned 1.
    QJsonObject stats{{"full", 0}, {"in_use", 0}, {"empty", 0}, {"returned", 0}};
    for (const Cylinder &c : cylinders(server)) {
        rows.append(rowOf(c, lang));
        stats[c.status] = stats.value(c.status).toInt() + 1;
    }
    // A fixed 23 plus one for each use logged since the start, so two log_usage posts give 25.
    // finish_usage changes an entry without adding one and leaves the figure alone.
    int uses = 23;
    for (const Cylinder &c : cylinders(server))
        uses += int(historyOf(server, c.id).size());
    stats["usages_30d"] = uses;
    return {{"mode", "list"},
            {"title", pick(lang, "Cilindros de gás", "ガスボンベ", "Gas cylinders")},
            {"stats", stats},
            {"statuses", statusesOf(lang)},
            {"cylinders", rows}};
}

QJsonObject detailOf(KSampleServer &server, const Cylinder &c, Lang lang)
{
    // The sample company's own date, which finish_usage also takes as the end date, so the page
    // and the history agree on what today is.
    const QDate today = kSampleCompanyToday();
    QJsonObject cylinder = rowOf(c, lang);
    cylinder["supplier"] = c.supplier;
    // The same path serves as the small and the full picture.
    cylinder["photo_full"] = c.photo;
    cylinder["last_taken_by"] = staffName(c.lastBy);
    QJsonArray placeList;
    for (const Place &p : places())
        placeList.append(QJsonObject{{"key", p.key},
                                     {"label", lang == Lang::Ja   ? p.ja
                                               : lang == Lang::En ? p.en
                                                                  : p.pt},
                                     {"tier", QString::fromLatin1(p.tier)}});
    QJsonArray staff;
    for (const Staff &s : kStaff)
        staff.append(QJsonObject{{"id", s.id}, {"name", QString::fromUtf8(s.name)}});
    QJsonArray history;
    const QVariantList added = historyOf(server, c.id);
    // Uses are appended as they are logged, so walking backwards puts the newest first.
    for (auto it = added.crbegin(); it != added.crend(); ++it) {
        const QVariantMap m = it->toMap();
        history.append(QJsonObject{{"place", placeLabel(m.value("place").toString(), lang)},
                                   {"used_at", dayLabel(m.value("used_at").toString(), lang)},
                                   {"ended_at", dayLabel(m.value("ended_at").toString(), lang)},
                                   {"taken_by", staffName(m.value("by").toInt())},
                                   {"notes", m.value("notes").toString()}});
    }
    // Cylinders 1, 2, 3, 6 and 7 also get two finished uses from early and mid December. They come
    // after the logged ones to keep the newest on top. The place of the first is p-(id + 4):
    // cylinder 1 gives p-5, which is "Prensa 3".
    if (c.id <= 3 || c.id == 6 || c.id == 7) {
        history.append(
            QJsonObject{{"place", placeLabel(QStringLiteral("p-%1").arg(c.id + 4), lang)},
                        {"used_at", dayLabel(QStringLiteral("2026-12-15"), lang)},
                        {"ended_at", dayLabel(QStringLiteral("2026-12-19"), lang)},
                        {"taken_by", "Bruno Sato"},
                        {"notes", pick(lang, "Troca de regulador", "レギュレーター交換",
                                       "Regulator replaced")}});
        history.append(QJsonObject{{"place", placeLabel(QStringLiteral("p-1"), lang)},
                                   {"used_at", dayLabel(QStringLiteral("2026-12-02"), lang)},
                                   {"ended_at", dayLabel(QStringLiteral("2026-12-10"), lang)},
                                   {"taken_by", "Carla Mendes"},
                                   {"notes", ""}});
    }
    return {
        {"mode", "detail"},
        {"title", c.code},
        {"cylinder", cylinder},
        {"labels", QJsonObject{{"gas_date_today", pick(lang, "Hoje", "今日", "Today")},
                               {"gas_date_yesterday", pick(lang, "Ontem", "昨日", "Yesterday")}}},
        {"places", placeList},
        {"staff", staff},
        {"history", history},
        {"my_staff_id", 42},
        {"today", today.toString(Qt::ISODate)},
        {"yesterday", today.addDays(-1).toString(Qt::ISODate)}};
}

// With id 0, or an id that is not found, the cylinder stays an empty object and only the choices
// and the proposed code are filled. The handler passes 0 for a new cylinder.
QJsonObject formOf(KSampleServer &server, int id, Lang lang)
{
    QJsonObject cylinder;
    for (const Cylinder &c : cylinders(server)) {
        // Carries keys where rowOf() carries labels, because the form has to match the gas and the
        // status against the choices sent below.
        if (id > 0 && c.id == id)
            cylinder = {{"code", c.code},
                        {"gas_type", c.gas},
                        {"capacity", c.capacity},
                        {"supplier", c.supplier},
                        {"status", QJsonObject{{"key", c.status}}}};
    }
    QJsonArray gases;
    for (const Gas &g : kGases)
        gases.append(QJsonObject{{"key", g.key}, {"label", pick(lang, g.pt, g.ja, g.en)}});
    QJsonArray capacities;
    for (const char *c : kCapacities)
        capacities.append(QString::fromUtf8(c));
    QJsonArray suppliers;
    for (const char *s : kSuppliers)
        suppliers.append(QString::fromUtf8(s));
    QJsonArray statuses;
    for (const Status &s : kStatuses)
        statuses.append(QJsonObject{{"key", s.key}, {"label", pick(lang, s.pt, s.ja, s.en)}});
    // One more than the highest id: the seed ends at 8, so next is 9 and the code is padded to
    // four digits. The POST handler counts the id of a new cylinder the same way, but takes the
    // code from the form, so this is only a proposal.
    int next = 1;
    for (const Cylinder &c : cylinders(server))
        next = std::max(next, c.id + 1);
    return {{"cylinder", cylinder},
            {"suggest_code", QStringLiteral("GAS-%1").arg(next, 4, 10, QLatin1Char('0'))},
            {"gas_types", gases},
            {"capacities", capacities},
            {"suppliers", suppliers},
            {"statuses", statuses}};
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute
    kGasPage("GET", "/api/mobile/brisel/v1/gas_page.php",
             [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                 if (!kSampleAuthorized(server, exchange))
                     return;
                 const KLocalHttpRequest &request = exchange->request();
                 const Lang lang = kSampleLangOf(request);
                 // A missing or non-numeric cylinder_id becomes 0, which the id > 0 test below
                 // rejects, so the request ends at the list.
                 const int id = request.queryValue(QStringLiteral("cylinder_id")).toInt();
                 const QString view = request.queryValue(QStringLiteral("view"));
                 // The form is decided before the lookup. An edit with an unknown id therefore
                 // answers with an empty form, not with the list.
                 if (view == u"new" || view == u"edit")
                     return answer(exchange, 200, formOf(server, view == u"new" ? 0 : id, lang));
                 for (const Cylinder &c : cylinders(server)) {
                     if (id > 0 && c.id == id)
                         return answer(exchange, 200, detailOf(server, c, lang));
                 }
                 answer(exchange, 200, listOf(server, lang));
             });

// A missing part and an empty one both give an empty string. Where the difference matters, as for
// the photo, the handler asks kSamplePart() directly.
QString field(const QList<KSamplePart> &parts, const char *name)
{
    const KSamplePart *part = kSamplePart(parts, QString::fromLatin1(name));
    return part ? QString::fromUtf8(part->value) : QString();
}

const KSampleRoute kGasActions(
    "POST", "/api/mobile/brisel/v1/gas_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const QJsonObject invalid{
            {"message", pick(lang, "Ação inválida", "無効な操作", "Invalid action")}};
        // A working copy for both kinds of request. Each refusal returns before keep(), so a
        // refused request leaves the stored cylinders as they were.
        QList<Cylinder> list = cylinders(server);
        // The body type chooses the branch: multipart means the form that creates or updates, and
        // anything else is read as JSON for the two usage actions.
        if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
            const QString action = field(*parts, "action");
            const int id = field(*parts, "cylinder_id").toInt();
            const QString code = field(*parts, "cylinder_code").trimmed();
            if ((action != u"create_cylinder" && action != u"update_cylinder") || code.isEmpty())
                return answer(exchange, 400, invalid);
            // Case is ignored and the code was trimmed, so " gas-0001 " clashes with GAS-0001. An
            // update skips its own id, otherwise saving a cylinder without changing its code would
            // be refused.
            for (const Cylinder &c : list) {
                if (c.code.compare(code, Qt::CaseInsensitive) == 0 &&
                    (action == u"create_cylinder" || c.id != id))
                    return answer(exchange, 422, {{"message", "Código duplicado"}});
            }
            // The value "__other__" means the user typed an entry of their own, which is then
            // taken from the second field and trimmed. With capacity_label "__other__" and
            // capacity_other " 5 kg " the result is "5 kg".
            const auto chosen = [&](const char *name, const char *other) {
                const QString value = field(*parts, name);
                return value == u"__other__" ? field(*parts, other).trimmed() : value;
            };
            Cylinder made;
            // The assignments below write through this pointer: to the new cylinder on create, or
            // straight into the element of the list on update.
            Cylinder *target = &made;
            if (action == u"update_cylinder") {
                // Starts from null so that an id without a match is told apart and refused with
                // 400, before any field is written.
                target = nullptr;
                for (Cylinder &c : list)
                    target = c.id == id ? &c : target;
                if (!target)
                    return answer(exchange, 400, invalid);
            } else {
                int next = 1;
                for (const Cylinder &c : list)
                    next = std::max(next, c.id + 1);
                made.id = next;
            }
            target->code = code;
            target->gas = field(*parts, "gas_type");
            target->capacity = chosen("capacity_label", "capacity_other");
            target->supplier = chosen("supplier_name", "supplier_other");
            // An empty or missing status becomes "full", on an update as well as for a new
            // cylinder.
            target->status = field(*parts, "status").isEmpty() ? QStringLiteral("full")
                                                               : field(*parts, "status");
            // The uploaded bytes are not stored; a stock picture stands in for them. Without a
            // photo part an update keeps the picture it had, and a new cylinder has none.
            if (kSamplePart(*parts, QStringLiteral("photo")))
                target->photo = QStringLiteral("/uploads/stock/pipe.jpg");
            // Must follow the assignments, since the list takes a copy of the cylinder as it is at
            // this moment.
            if (action == u"create_cylinder")
                list.append(made);
            keep(server, list);
            return answer(exchange, 200,
                          {{"message", pick(lang, "Salvo", "保存しました", "Saved")}});
        }
        // A body that is not a JSON object gives an empty object, hence id 0 and no action, and
        // ends in the 400 below.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const int id = body.value("cylinder_id").toInt();
        // Points into the list, so the list must not grow or shrink until keep() has stored it.
        Cylinder *cylinder = nullptr;
        for (Cylinder &c : list)
            cylinder = c.id == id ? &c : cylinder;
        const QString action = body.value("action").toString();
        if (!cylinder || (action != u"log_usage" && action != u"finish_usage"))
            return answer(exchange, 400, invalid);
        // The same state key that historyOf() reads; the two must stay alike or logged uses would
        // not appear on the page.
        const QString key = QStringLiteral("gas/history/%1").arg(id);
        QVariantList history = server.state().value(key).toList();
        if (action == u"log_usage") {
            const QString place = body.value("place").toString();
            if (place.isEmpty())
                return answer(exchange, 400,
                              {{"message", pick(lang, "Escolha o local", "使用場所を選んでください",
                                                "Choose the place")}});
            const int by = body.value("taken_by_staff_id").toInt();
            const QString day = body.value("used_at").toString();
            // An empty ended_at marks the use as still open; finish_usage looks for exactly that.
            history.append(QVariantMap{{"place", place},
                                       {"used_at", day},
                                       {"ended_at", QString()},
                                       {"by", by},
                                       {"notes", body.value("notes").toString()}});
            cylinder->status = QStringLiteral("in_use");
            cylinder->lastPlace = place;
            cylinder->lastUsed = day;
            cylinder->lastBy = by;
        } else {
            // Closes the newest logged use if it is still open, and leaves earlier entries alone.
            // A cylinder that is in use from the seed has no logged entry, so only its status
            // changes.
            if (!history.isEmpty()) {
                QVariantMap last = history.last().toMap();
                if (last.value("ended_at").toString().isEmpty()) {
                    last["ended_at"] = kSampleCompanyToday().toString(Qt::ISODate);
                    history.last() = last;
                }
            }
            cylinder->status = QStringLiteral("empty");
        }
        // The history and the cylinder live under separate state keys, so both have to be written
        // for the detail page and the list to agree.
        server.state().insert(key, history);
        keep(server, list);
        answer(exchange, 200, {{"message", pick(lang, "Salvo", "保存しました", "Saved")}});
    });

} // namespace gas_page_sample
} // namespace
