#include "sample_server.h"

#include "area_menus.h"
#include "sample_lang.h"

#include <QDir>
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
        if (kKeep.contains(key))
            return value;
        if (value.isString())
            return in(value.toString(), lang);
        if (value.isArray()) {
            QJsonArray out;
            for (const QJsonValue &item : value.toArray())
                out.append(in(item, lang));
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
        QJsonDocument document = QJsonDocument::fromJson(body);
        if (lang == KSampleLang::En && document.isObject()) {
            QJsonObject page = document.object();
            for (const QString &drop : texts->englishDrops)
                page.remove(drop);
            document.setObject(page);
        }
        const QJsonValue translated = texts->in(document.isArray() ? QJsonValue(document.array())
                                                                   : QJsonValue(document.object()),
                                                lang);
        exchange->respond(200, {{"Content-Type", "application/json; charset=utf-8"}},
                          (translated.isArray() ? QJsonDocument(translated.toArray())
                                                : QJsonDocument(translated.toObject()))
                              .toJson(QJsonDocument::Compact));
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
