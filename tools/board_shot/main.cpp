// brisel-board-shot: paints a TV board map headlessly.
//
//     brisel-board-shot <map.json> <W>x<H> <out.png> [--at <ISO time>] [--base <URL>]
//                       [--lang <pt|jp|en>] [--wait <ms>]
//
// The map is shown by the boards kit's frame (the board its `kind` names) in a window of W × H
// logical pixels on the offscreen platform, and the window is saved as a PNG. `--at` sets the
// boards' clock to that moment (UTC unless the text names an offset), so clocks, countdowns and
// due states are those of that time; `--base` is the address that relative picture paths are
// taken under (none by default: pictures show their placeholders); `--wait` lets the board run
// that many more milliseconds of real time before the picture (a board's later slides).
//
// A fixture of the sample server (tools/sample_server/data/tv_boards) is read as the server
// answers it: every `<name>_by_lang` (`copy_by_lang`, `labels_by_lang`) gives `<name>` in
// `--lang` (pt, jp, else en) and its object `lang`, every `<name>_offset_ms` becomes
// `<name>_ms`, that long after the clock (an offset of 0 stays 0), and every `<name>_ago_s`
// becomes `<name>_ts`, epoch seconds that long before the clock; the map gets `lang`, and the
// stock board's movements are placed before the clock (`ago_min`) and its purchases' and
// orders' dates after it (`eta_in_days`, `due_in_days`), and the workload boards' dates around
// the clock's Japan date, as the server does.
// Exit status 0 on success, 2 on bad arguments or an unreadable map.
#include "core/json.h"
#include "kits/tv_boards/tv_boards.h"
#include "shell/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class FileSource final : public BoardSource {
public:
    explicit FileSource(kjson::Object map) : m_map(std::move(map)) {}
    QCoro::Task<kjson::Object> board(QString, QString, QString) override
    {
        kjson::Object map = m_map;
        co_return map;
    }

private:
    kjson::Object m_map;
};

int usage(const char *why)
{
    std::fprintf(stderr,
                 "brisel-board-shot: %s\nusage: brisel-board-shot <map.json> <W>x<H> <out.png> "
                 "[--at <ISO time>] [--base <URL>] [--lang <pt|jp|en>] [--wait <ms>]\n",
                 why);
    return 2;
}

/// Times written as offsets from now, anywhere in the map, become epoch milliseconds.
void placeTimes(kjson::Value &value, qint64 now)
{
    if (value.is_array()) {
        for (kjson::Value &item : value.as_array())
            placeTimes(item, now);
        return;
    }
    if (!value.is_object())
        return;
    kjson::Object &object = value.as_object();
    QList<std::string> offsets;
    QList<std::string> agos;
    for (auto &entry : object) {
        const std::string key(entry.key());
        if (key.size() > 10 && key.ends_with("_offset_ms"))
            offsets.append(key);
        else if (key.size() > 6 && key.ends_with("_ago_s"))
            agos.append(key);
        else
            placeTimes(entry.value(), now);
    }
    for (const std::string &key : agos) {
        const double ago = kjson::number(kjson::at(object, key)).value_or(0);
        const std::string name = key.substr(0, key.size() - 6) + "_ts";
        object.erase(key);
        object[name] = now / 1000 - qint64(ago);
    }
    for (const std::string &key : offsets) {
        const double offset = kjson::number(kjson::at(object, key)).value_or(0);
        const std::string name = key.substr(0, key.size() - 10) + "_ms";
        object.erase(key);
        object[name] = offset == 0 ? qint64(0) : now + qint64(offset);
    }
}

/// Every `<name>_by_lang` of an object becomes its value in `lang` as `<name>`, and the object
/// gets `lang`.
void pickLanguage(kjson::Value &value, const QString &lang)
{
    if (value.is_array()) {
        for (kjson::Value &item : value.as_array())
            pickLanguage(item, lang);
        return;
    }
    if (!value.is_object())
        return;
    kjson::Object &object = value.as_object();
    QList<std::string> chosen;
    for (auto &entry : object) {
        const std::string key(entry.key());
        if (key.size() > 8 && key.ends_with("_by_lang"))
            chosen.append(key);
        else
            pickLanguage(entry.value(), lang);
    }
    for (const std::string &key : chosen) {
        const kjson::Object byLang = kjson::object(kjson::at(object, key));
        // Texts and lists too (the flow boards' periods and rows); an empty map when missing.
        const kjson::Value *picked = kjson::at(byLang, lang.toStdString());
        kjson::Value chosenValue = picked ? *picked : kjson::Value(kjson::Object());
        pickLanguage(chosenValue, lang);
        object[key.substr(0, key.size() - 8)] = std::move(chosenValue);
        object.erase(key);
    }
    if (!chosen.isEmpty())
        object["lang"] = kjson::jstr(lang);
}

/// The stock board's data time, movement times (`ago_min` before now, the latest with an
/// identity of that minute) and dates some days ahead (`eta_in_days`, `due_in_days`).
void placeStock(kjson::Object &map, qint64 now)
{
    if (kjson::str(kjson::at(map, "kind")) != u"stock")
        return;
    kjson::Object data = kjson::object(kjson::at(map, "data"));
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
    data["at"] = kjson::jstr(moment.toString(Qt::ISODate));
    const QDate today = moment.addSecs(9 * 3600).date();
    const auto place = [&](const char *list, const auto &change) {
        kjson::Array rows;
        for (kjson::Object row : kjson::objects(kjson::at(data, list))) {
            change(row, rows.empty());
            rows.push_back(std::move(row));
        }
        data[list] = std::move(rows);
    };
    place("movements", [&](kjson::Object &row, bool first) {
        const double ago = kjson::number(kjson::at(row, "ago_min")).value_or(0);
        row.erase("ago_min");
        row["at"] = kjson::jstr(moment.addSecs(-qint64(ago) * 60).toString(Qt::ISODate));
        if (first)
            row["event_id"] = kjson::jstr(QStringLiteral("mv-%1").arg(now / 60000));
    });
    const auto days = [&](const char *offset, const char *field) {
        return [=](kjson::Object &row, bool) {
            if (const std::optional<double> n = kjson::number(kjson::at(row, offset))) {
                row.erase(offset);
                row[field] = kjson::jstr(today.addDays(qint64(*n)).toString(Qt::ISODate));
            }
        };
    };
    place("purchases", days("eta_in_days", "eta"));
    place("orders", days("due_in_days", "due"));
    map["data"] = std::move(data);
}

/// The workload boards' `today` (the Japan date), `updated`, periods (this week from Monday, next
/// week, this month), day figures (`days_offsets`, `days_worked_offsets`: days after this week's
/// Monday) and order due dates (`due_in_days`; null: none).
void placeWorkload(kjson::Object &map, qint64 now)
{
    if (kjson::str(kjson::at(map, "kind")) != u"workload")
        return;
    const QDateTime japan = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).addSecs(9 * 3600);
    const QDate today = japan.date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate first(today.year(), today.month(), 1);
    const auto iso = [](const QDate &date) { return kjson::jstr(date.toString(Qt::ISODate)); };
    kjson::Object payload = kjson::object(kjson::at(map, "payload"));
    payload["today"] = iso(today);
    payload["updated"] = kjson::jstr(japan.toString(QStringLiteral("HH:mm")));
    payload["periods"] =
        kjson::Object{{"week", kjson::Array{iso(monday), iso(monday.addDays(6))}},
                      {"next_week", kjson::Array{iso(monday.addDays(7)), iso(monday.addDays(13))}},
                      {"month", kjson::Array{iso(first), iso(first.addMonths(1).addDays(-1))}}};
    kjson::Array groups;
    for (kjson::Object group : kjson::objects(kjson::at(payload, "groups"))) {
        for (const std::string name : {"days", "days_worked"}) {
            kjson::Object dated;
            for (const auto &entry : kjson::object(kjson::at(group, name + "_offsets")))
                dated[monday.addDays(std::stoi(std::string(entry.key())))
                          .toString(Qt::ISODate)
                          .toStdString()] = entry.value();
            group.erase(name + "_offsets");
            group[name] = std::move(dated);
        }
        if (group.contains("orders")) {
            kjson::Array orders;
            for (kjson::Object order : kjson::objects(kjson::at(group, "orders"))) {
                const std::optional<double> days = kjson::number(kjson::at(order, "due_in_days"));
                order.erase("due_in_days");
                order["due"] = days ? iso(today.addDays(qint64(*days))) : kjson::Value("");
                orders.push_back(std::move(order));
            }
            group["orders"] = std::move(orders);
        }
        groups.push_back(std::move(group));
    }
    payload["groups"] = std::move(groups);
    map["payload"] = std::move(payload);
}

/// A sample-server fixture as the server answers it in `lang`.
void serve(kjson::Object &map, QString lang, qint64 now)
{
    if (lang != u"pt" && lang != u"jp")
        lang = QStringLiteral("en");
    kjson::Value whole = map;
    pickLanguage(whole, lang);
    placeTimes(whole, now);
    map = whole.as_object();
    map["lang"] = kjson::jstr(lang);
    placeStock(map, now);
    placeWorkload(map, now);
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList plain;
    QString at;
    QString base;
    QString lang = QStringLiteral("en");
    int wait = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--at" && i + 1 < args.size())
            at = args[++i];
        else if (args[i] == u"--base" && i + 1 < args.size())
            base = args[++i];
        else if (args[i] == u"--lang" && i + 1 < args.size())
            lang = args[++i];
        else if (args[i] == u"--wait" && i + 1 < args.size())
            wait = std::clamp(args[++i].toInt(), 0, 600'000);
        else
            plain.append(args[i]);
    }
    if (plain.size() != 3)
        return usage("three arguments needed");
    static const QRegularExpression sizeText(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch size = sizeText.match(plain[1]);
    if (!size.hasMatch() || size.captured(1).toInt() < 1 || size.captured(2).toInt() < 1)
        return usage("the size is W x H, such as 1920x1080");
    QFile file(plain[0]);
    if (!file.open(QIODevice::ReadOnly))
        return usage("the map cannot be read");
    std::optional<kjson::Value> parsed = kjson::parse(file.readAll());
    if (!parsed || !parsed->is_object())
        return usage("the map is not a JSON object");
    if (!at.isEmpty()) {
        QDateTime moment = QDateTime::fromString(at, Qt::ISODateWithMs);
        if (!moment.isValid())
            return usage("--at takes an ISO date and time, such as 2025-03-07T12:04:09Z");
        if (moment.timeSpec() == Qt::LocalTime)
            moment.setTimeSpec(Qt::UTC);
        const qint64 ms = moment.toMSecsSinceEpoch();
        tvb::setClock([ms] { return ms; });
    }

    QTemporaryDir profile;
    const std::unique_ptr<KServices> services = KServices::forTests(profile.path());
    kjson::Object map = parsed->as_object();
    serve(map, lang, tvb::nowMs());
    const QString mapLang = kjson::str(kjson::at(map, "lang"));
    FileSource source(std::move(map));
    TvBoardView view(QStringLiteral("board-shot"), &source, mapLang.isEmpty() ? lang : mapLang,
                     BoardHost{base, false}, {});
    view.resize(size.captured(1).toInt(), size.captured(2).toInt());
    view.show();
    // The first load, the board's coalesced build and the pictures' loads.
    settle(base.isEmpty() ? 300 : 1500);
    if (wait > 0)
        settle(wait);
    if (!view.grab().save(plain[2], "PNG")) {
        std::fprintf(stderr, "brisel-board-shot: cannot write %s\n", qPrintable(plain[2]));
        return 2;
    }
    return 0;
}
