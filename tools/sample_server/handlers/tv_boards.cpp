// The TV boards kit's page.
//   GET tv_board_page.php?key=K&screen_lang=L[&sig=S]   the board map of K from
//       data/tv_boards/<name>.json ("department_tasks_tv" → department, "factory_capacity_tv" →
//       factory_capacity) with the `copy` of L (pt, jp, else en) and `lang`; `sig` changes every
//       five minutes and the current one answers {"same":true}. Task times in the data are
//       offsets from now (`created_offset_ms`, `due_offset_ms`). An unknown key is 404.
//   brisel-sample-server --tv-board <name> answers every key from data/tv_boards/<name>.json.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The fixture named on the command line ("--tv-board <name>"), or empty.
QString fixtureOverride(KSampleServer &server)
{
    const QString name = server.state().value(QStringLiteral("tv_boards/fixture")).toString();
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            return {};
    }
    return name;
}

QString fixtureOf(KSampleServer &server, const QString &key)
{
    const QString chosen = fixtureOverride(server);
    if (!chosen.isEmpty())
        return chosen;
    if (key == u"department_tasks_tv")
        return QStringLiteral("department");
    if (key == u"factory_capacity_tv")
        return QStringLiteral("factory_capacity");
    return {};
}

QString boardSig(const QString &name)
{
    return QStringLiteral("%1-%2").arg(name).arg(QDateTime::currentSecsSinceEpoch() / 300);
}

/// Task times written as offsets from now become epoch milliseconds.
void placeTimes(QJsonObject &board)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject payload = board.value("payload").toObject();
    QJsonArray departments = payload.value("departments").toArray();
    for (qsizetype d = 0; d < departments.size(); ++d) {
        QJsonObject department = departments.at(d).toObject();
        QJsonArray tasks = department.value("tasks").toArray();
        for (qsizetype t = 0; t < tasks.size(); ++t) {
            QJsonObject task = tasks.at(t).toObject();
            if (task.contains("created_offset_ms"))
                task.insert("created_ms", now + qint64(task.take("created_offset_ms").toDouble()));
            if (task.contains("due_offset_ms")) {
                const qint64 offset = qint64(task.take("due_offset_ms").toDouble());
                task.insert("due_ms", offset == 0 ? 0 : now + offset);
            }
            tasks.replace(t, task);
        }
        department.insert("tasks", tasks);
        departments.replace(d, department);
    }
    payload.insert("departments", departments);
    if (payload.contains("updated"))
        payload.insert("updated", QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm"));
    board.insert("payload", payload);
}

const KSampleRoute
    tvBoardPage("GET", "/api/mobile/brisel/v1/tv_board_page.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    if (!kSampleAuthorized(server, exchange))
                        return;
                    const KLocalHttpRequest &request = exchange->request();
                    const QString name =
                        fixtureOf(server, request.queryValue(QStringLiteral("key")));
                    QFile file(server.dataDir() + QStringLiteral("/tv_boards/%1.json").arg(name));
                    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
                        kSampleJson(exchange, 404, R"({"error":"not_found"})");
                        return;
                    }
                    const QString sig = boardSig(name);
                    if (request.queryValue(QStringLiteral("sig")) == sig) {
                        kSampleJson(exchange, 200, R"({"same":true})");
                        return;
                    }
                    QJsonObject board = QJsonDocument::fromJson(file.readAll()).object();
                    QString lang = request.queryValue(QStringLiteral("screen_lang"));
                    if (lang != u"pt" && lang != u"jp")
                        lang = QStringLiteral("en");
                    const QJsonObject copies = board.take("copy_by_lang").toObject();
                    board.insert("copy", copies.value(lang).toObject());
                    board.insert("lang", lang);
                    board.insert("sig", sig);
                    placeTimes(board);
                    kSampleJson(exchange, 200, QJsonDocument(board).toJson(QJsonDocument::Compact));
                });

} // namespace
