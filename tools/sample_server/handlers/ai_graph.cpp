// The sample company's knowledge graph, screen "graph" of ai_screens_page.php. It is the same
// knowledge as the galaxy's (handlers/ai_galaxy.cpp): one set of brains, notes, links and
// learning, so that the two pages count the same notes and the same learned today.
//   call=bootstrap   the galaxy's six brains (key, color, name, icon, what, how, use) and
//                    `today`
//   call=graph       the galaxy's notes as [id, brain, title, weight, time, level] and its links,
//                    with one link from a note to itself and one past the last note
//   call=feed        the galaxy's feed (something learned every 40 s in working hours), newest
//                    first, since the cursor (else the last 30), with `now` and `today`
// Titles in Portuguese, Japanese or English ("jp" and "ja" read Japanese, "pt" Portuguese,
// others English).
#include "handlers/ai_graph.h"

#include "handlers/ai_galaxy.h"

#include <QJsonArray>

QJsonObject kSampleAiGraph(const QString &call, const QString &lang, const QString &since,
                           qint64 nowMs)
{
    const QString in = lang == u"pt"                    ? QStringLiteral("pt")
                       : lang == u"jp" || lang == u"ja" ? QStringLiteral("ja")
                                                        : QStringLiteral("en");
    if (call == u"bootstrap") {
        const QJsonObject galaxy = kSampleAiGalaxyFeed(in, QString(), nowMs);
        return QJsonObject{{"ok", true},
                           {"vaults", kSampleAiGalaxyVaults(in)},
                           {"today", galaxy.value(QStringLiteral("today"))}};
    }
    if (call == u"graph") {
        const QJsonObject galaxy = kSampleAiGalaxyBoot(in);
        QJsonArray links = galaxy.value(QStringLiteral("links")).toArray();
        const qsizetype notes = galaxy.value(QStringLiteral("nodes")).toArray().size();
        // Two entries the client skips: a note linked to itself, an end past the last note.
        links.append(QJsonArray{3, 3});
        links.append(QJsonArray{0, notes});
        return QJsonObject{
            {"ok", true}, {"nodes", galaxy.value(QStringLiteral("nodes"))}, {"links", links}};
    }
    if (call == u"feed") {
        QJsonObject galaxy = kSampleAiGalaxyFeed(in, since, nowMs);
        galaxy.insert(QStringLiteral("ok"), true);
        return galaxy;
    }
    return QJsonObject{{"ok", false}, {"error", QStringLiteral("unknown call")}};
}
