#include "sample_server.h"

#include "area_menus.h"
#include "sample_errors.h"
#include "sample_lang.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <memory>
#include <vector>

namespace {

struct Entry {
    QByteArray method;
    QString path;
    KSampleHandler handler;
};

std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

bool safeRelativePath(const QString &path)
{
    // Only plain path segments may reach the data folder.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String(".") ||
            part.contains(QLatin1Char('\\')))
            return false;
    }
    return true;
}

std::vector<KSampleGateCheck> &gates()
{
    static std::vector<KSampleGateCheck> checks;
    return checks;
}

// A data page's texts in the other languages: data/page_texts/<page>.json beside the page's
// path, {"texts": [[pt, ja, en], …]}; a Portuguese text with numbered holes ("{1} notas")
// stands for every text of its shape, what stood in each hole put in the language too.
struct PageTexts {
    QHash<QString, std::pair<QString, QString>> exact;
    struct Shape {
        QRegularExpression pattern;
        QList<int> holes;
        QString ja;
        QString en;
    };
    QList<Shape> shapes;
    /// Members an English answer leaves out (a title's Japanese reading).
    QStringList englishDrops;
    /// Members kept as written with all they hold (a record an editor sends back).
    QStringList keep;
    /// Members usually kept that hold shown texts on this page (a fact's "value").
    QStringList shown;

    /// A JSON answer with its texts in `lang` (Japanese or English); anything that is not a
    /// JSON object or list goes out as it came. The texts are put in place in the answer as
    /// written, so its members keep their order (the client shows some maps in that order).
    QByteArray inJson(const QByteArray &body, KSampleLang lang) const
    {
        QJsonParseError error{};
        QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || document.isNull())
            return body;
        if (lang == KSampleLang::En && document.isObject() && !englishDrops.isEmpty()) {
            QJsonObject page = document.object();
            for (const QString &drop : englishDrops)
                page.remove(drop);
            document.setObject(page);
            return inJsonText(document.toJson(QJsonDocument::Compact), lang);
        }
        return inJsonText(body, lang);
    }

    /// `json` (checked well formed) with each string value put in `lang`; the member that
    /// holds a value (for a list's items, the member that holds the list) decides whether it
    /// is kept as written.
    QByteArray inJsonText(const QByteArray &json, KSampleLang lang) const
    {
        struct Frame {
            bool object;
            QString key; // the member being read, or the member holding the list
            bool expectKey = false;
            bool kept = false; // inside a member kept as written
        };
        QList<Frame> frames;
        QByteArray out;
        out.reserve(json.size() + json.size() / 4);
        const auto valueKey = [&frames]() {
            return frames.isEmpty() ? QString() : frames.last().key;
        };
        qsizetype i = 0;
        while (i < json.size()) {
            const char ch = json.at(i);
            if (ch == '"') {
                qsizetype end = i + 1;
                while (end < json.size() && json.at(end) != '"')
                    end += json.at(end) == '\\' ? 2 : 1;
                const QByteArray token = json.mid(i, end + 1 - i);
                i = end + 1;
                if (!frames.isEmpty() && frames.last().object && frames.last().expectKey) {
                    frames.last().key =
                        QJsonDocument::fromJson("[" + token + "]").array().at(0).toString();
                    frames.last().expectKey = false;
                    out += token;
                    continue;
                }
                if (!frames.isEmpty() && frames.last().kept) {
                    out += token;
                    continue;
                }
                const QString text =
                    QJsonDocument::fromJson("[" + token + "]").array().at(0).toString();
                const QJsonValue put = in(QJsonValue(text), lang, valueKey());
                if (put.toString() == text) {
                    out += token;
                } else {
                    const QByteArray encoded =
                        QJsonDocument(QJsonArray{put}).toJson(QJsonDocument::Compact);
                    out += encoded.mid(1, encoded.size() - 2);
                }
                continue;
            }
            const auto keptHere = [&frames, &valueKey, this]() {
                return (!frames.isEmpty() && frames.last().kept) || keep.contains(valueKey());
            };
            if (ch == '{') {
                frames.append({true, valueKey(), true, keptHere()});
            } else if (ch == '[') {
                frames.append({false, valueKey(), false, keptHere()});
            } else if (ch == '}' || ch == ']') {
                if (!frames.isEmpty())
                    frames.removeLast();
            } else if (ch == ',' && !frames.isEmpty() && frames.last().object) {
                frames.last().expectKey = true;
            }
            out += ch;
            ++i;
        }
        return out;
    }

    QString in(const QString &text, KSampleLang lang) const
    {
        const auto pick = [lang](const QString &ja, const QString &en) {
            return lang == KSampleLang::Ja ? ja : en;
        };
        if (const auto it = exact.find(text); it != exact.end())
            return pick(it->first, it->second);
        for (const Shape &shape : shapes) {
            const QRegularExpressionMatch m = shape.pattern.match(text);
            if (!m.hasMatch())
                continue;
            QString out = pick(shape.ja, shape.en);
            for (qsizetype i = 0; i < shape.holes.size(); ++i)
                out.replace(QStringLiteral("{%1}").arg(shape.holes.at(i)),
                            in(m.captured(int(i) + 1), lang));
            return out;
        }
        return text;
    }

    QJsonValue in(const QJsonValue &value, KSampleLang lang, const QString &key = {}) const
    {
        // Values the client keys on or links to stay as written, as do names.
        static const QStringList kKeep = {
            QStringLiteral("key"),   QStringLiteral("value"), QStringLiteral("id"),
            QStringLiteral("route"), QStringLiteral("url"),   QStringLiteral("web_url"),
            QStringLiteral("code"),  QStringLiteral("slug"),  QStringLiteral("icon"),
            QStringLiteral("name"),  QStringLiteral("kind"),  QStringLiteral("type")};
        if (kKeep.contains(key) && !shown.contains(key))
            return value;
        if (value.isString())
            return in(value.toString(), lang);
        if (value.isArray()) {
            QJsonArray out;
            for (const QJsonValue &item : value.toArray())
                out.append(in(item, lang, key));
            return out;
        }
        if (value.isObject()) {
            QJsonObject out = value.toObject();
            for (auto it = out.begin(); it != out.end(); ++it)
                it.value() = in(it.value(), lang, it.key());
            return out;
        }
        return value;
    }
};

/// `body` without the page's reading (its top "kana", the title read in kana) unless asked in
/// Japanese: the reading helps a Japanese reader with the title's kanji and means nothing
/// beside a title in another language. A person's reading beside their name stays.
QByteArray withoutPageReading(const QByteArray &body, KSampleLang lang)
{
    if (lang == KSampleLang::Ja || !body.startsWith('{') || !body.contains("\"kana\""))
        return body;
    // A page written by hand keeps its members' order: its top member is taken out as text.
    static const QRegularExpression written(QStringLiteral("\n \"kana\": *\"[^\"]*\","));
    if (body.startsWith("{\n")) {
        QString text = QString::fromUtf8(body);
        text.remove(written);
        return text.toUtf8();
    }
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.object().contains("kana"))
        return body;
    QJsonObject page = document.object();
    page.remove(QStringLiteral("kana"));
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

const PageTexts *pageTextsOf(const QString &dataDir, const QString &relative)
{
    static QHash<QString, std::shared_ptr<PageTexts>> loaded;
    const QString file =
        dataDir + QStringLiteral("/page_texts/") + relative + QStringLiteral(".json");
    if (const auto it = loaded.find(file); it != loaded.end())
        return it->get();
    std::shared_ptr<PageTexts> texts;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        texts = std::make_shared<PageTexts>();
        static const QRegularExpression hole(QStringLiteral("\\{(\\d)\\}"));
        for (const QJsonValue &row : QJsonDocument::fromJson(f.readAll())
                                         .object()
                                         .value(QStringLiteral("texts"))
                                         .toArray()) {
            const QJsonArray three = row.toArray();
            const QString pt = three.at(0).toString();
            const QString ja = three.at(1).toString();
            const QString en = three.at(2).toString();
            PageTexts::Shape shape{{}, {}, ja, en};
            QString pattern = QStringLiteral("^");
            qsizetype at = 0;
            for (const QRegularExpressionMatch &m : hole.globalMatch(pt)) {
                pattern += QRegularExpression::escape(pt.mid(at, m.capturedStart() - at)) +
                           QStringLiteral("(.+?)");
                shape.holes.append(m.captured(1).toInt());
                at = m.capturedEnd();
            }
            if (shape.holes.isEmpty()) {
                texts->exact.insert(pt, {ja, en});
                continue;
            }
            shape.pattern = QRegularExpression(pattern + QRegularExpression::escape(pt.mid(at)) +
                                               QStringLiteral("$"));
            texts->shapes.append(shape);
        }
    }
    if (texts) {
        f.seek(0);
        for (const QJsonValue &drop : QJsonDocument::fromJson(f.readAll())
                                          .object()
                                          .value(QStringLiteral("english_drops"))
                                          .toArray())
            texts->englishDrops.append(drop.toString());
        f.seek(0);
        for (const QJsonValue &kept :
             QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("keep")).toArray())
            texts->keep.append(kept.toString());
        f.seek(0);
        for (const QJsonValue &member :
             QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("shown")).toArray())
            texts->shown.append(member.toString());
    }
    loaded.insert(file, texts);
    return texts.get();
}

} // namespace

KSampleGate::KSampleGate(KSampleGateCheck check)
{
    gates().push_back(std::move(check));
}

KSampleRoute::KSampleRoute(const char *method, const char *path, KSampleHandler handler)
{
    registry().push_back({QByteArray(method), QString::fromUtf8(path), std::move(handler)});
}

namespace {
KSampleClock &sampleClock()
{
    static KSampleClock clock;
    return clock;
}
} // namespace

void kSampleSetClock(KSampleClock clock)
{
    sampleClock() = std::move(clock);
}

qint64 kSampleNowMs()
{
    const KSampleClock &clock = sampleClock();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime kSampleJapanNow()
{
    return QDateTime::fromMSecsSinceEpoch(kSampleNowMs() + 9LL * 3600 * 1000, QTimeZone::utc());
}

QDateTime kSampleUtcNow()
{
    return QDateTime::fromMSecsSinceEpoch(kSampleNowMs(), QTimeZone::utc());
}

QDateTime KSampleServer::now() const
{
    return QDateTime::fromMSecsSinceEpoch(kSampleNowMs(), QTimeZone::utc());
}

void KSampleServer::setFixedNow(const QDateTime &at)
{
    const qint64 ms = at.toMSecsSinceEpoch();
    kSampleSetClock([ms] { return ms; });
    m_setsClock = true;
}

void KSampleServer::setNowRunningFrom(const QDateTime &at, std::function<qint64()> steadyMs)
{
    if (!steadyMs) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        steadyMs = [timer] { return timer->elapsed(); };
    }
    const qint64 atMs = at.toMSecsSinceEpoch();
    const qint64 fromMs = steadyMs();
    kSampleSetClock(
        [atMs, fromMs, steady = std::move(steadyMs)] { return atMs + (steady() - fromMs); });
    m_setsClock = true;
}

KSampleServer::~KSampleServer()
{
    // A clock stood by this server does not outlive it (a test's next server runs on time).
    if (m_setsClock)
        kSampleSetClock({});
}

QStringList kSampleGetRoutes()
{
    QStringList paths;
    for (const Entry &entry : registry()) {
        if ((entry.method == "GET" || entry.method == "*") && !paths.contains(entry.path))
            paths.append(entry.path);
    }
    return paths;
}

void kSampleJson(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                 const QByteArray &json)
{
    exchange->respondJson(status, json);
}

KSampleServer::KSampleServer(const QString &dataDir, QObject *parent)
    : QObject(parent), m_dataDir(dataDir)
{
    m_http.setHandler([this](std::shared_ptr<KLocalHttpExchange> ex) { handle(std::move(ex)); });
}

bool KSampleServer::listen(quint16 port)
{
    return m_http.listen(port);
}

QByteArray KSampleServer::dataFile(const QString &host, const QString &path) const
{
    if (!safeRelativePath(path))
        return {};
    const QString relative = path.mid(path.startsWith(QLatin1Char('/')) ? 1 : 0);
    QStringList candidates;
    if (!host.isEmpty() && !host.contains(QLatin1Char('/')) && host != QLatin1String(".."))
        candidates << m_dataDir + QStringLiteral("/hosts/") + host + QLatin1Char('/') + relative;
    candidates << m_dataDir + QLatin1Char('/') + relative;
    const QString shared = m_dataDir + QLatin1Char('/') + relative;
    for (const QString &base : std::as_const(candidates)) {
        for (const QString &file : {base + QStringLiteral(".json"), base}) {
            QFile f(file);
            if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
                continue;
            // The shared menus take the areas' own entries; a workspace's own file stands alone.
            if (base == shared)
                return kSampleMergeAreaMenus(m_dataDir, file.mid(m_dataDir.size() + 1),
                                             f.readAll());
            return f.readAll();
        }
    }
    return {};
}

void KSampleServer::serveFile(const std::shared_ptr<KLocalHttpExchange> &exchange) const
{
    const auto &request = exchange->request();
    const QByteArray body = dataFile(request.host(), request.path);
    if (body.isNull()) {
        exchange->respondJson(404, R"({"error":"not_found"})");
        return;
    }
    const bool json = request.path.endsWith(QLatin1String(".php")) || body.startsWith('{') ||
                      body.startsWith('[');
    const KSampleLang lang = kSampleLangOf(request);
    const QString relative = request.path.mid(request.path.startsWith(QLatin1Char('/')) ? 1 : 0);
    if (const PageTexts *texts = json && lang != KSampleLang::Pt && safeRelativePath(relative)
                                     ? pageTextsOf(m_dataDir, relative)
                                     : nullptr) {
        exchange->respond(200, {{"Content-Type", "application/json; charset=utf-8"}},
                          texts->inJson(body, lang));
        return;
    }
    exchange->respond(
        200,
        {{"Content-Type", json ? "application/json; charset=utf-8" : "application/octet-stream"}},
        body);
}

void KSampleServer::handle(std::shared_ptr<KLocalHttpExchange> exchange)
{
    const auto &request = exchange->request();
    if (m_verbose) {
        fprintf(stderr, "[sample] %s %s%s\n", request.method.constData(),
                qPrintable(request.host()), request.target.constData());
    }
    // A handler's page takes the texts it writes in Portuguese from the page's table too, as a
    // data page does; a refusal's message is put in the asked language whoever writes it (the
    // gates too).
    const QString relative = request.path.mid(request.path.startsWith(u'/') ? 1 : 0);
    const KSampleLang lang = kSampleAskedLang(request);
    const PageTexts *texts = lang != KSampleLang::Pt && safeRelativePath(relative)
                                 ? pageTextsOf(m_dataDir, relative)
                                 : nullptr;
    exchange->setJsonFilter([texts, lang](int status, const QByteArray &body) {
        const bool refusal = status >= 400;
        const QByteArray told =
            refusal ? kSampleRefusalInLanguage(body, lang) : withoutPageReading(body, lang);
        return texts && (refusal || (status >= 200 && status < 300)) ? texts->inJson(told, lang)
                                                                     : told;
    });
    for (const KSampleGateCheck &gate : gates()) {
        if (gate(*this, exchange))
            return;
    }
    for (const Entry &entry : registry()) {
        if ((entry.method == "*" || entry.method == request.method) && entry.path == request.path) {
            entry.handler(*this, exchange);
            return;
        }
    }
    serveFile(exchange);
}
