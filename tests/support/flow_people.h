#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <utility>

/// The time by person of a large company, as the flow display's page holds it: `n` people, each
/// a table row with a status chip, a department, a value of hours with its unit and a meter in
/// one of five tones, and `n` weeks for the side bars. `turn` moves every value and share; the
/// texts stay, so two turns are two pages of the same rows.
inline std::pair<QJsonArray, QJsonArray> flowPeopleAndWeeks(int n, int turn)
{
    const char *const tones[] = {"green", "amber", "red", "blue", "violet"};
    const char *const people[] = {"Carlos Souza", "Tanaka Hiroshi", "Ana Lima", "Kenji Morita",
                                  "Maria Santos"};
    const char *const departments[] = {"Welding", "Design", "Cutting", "Painting", "Assembly"};
    QJsonArray rows;
    QJsonArray weeks;
    for (int i = 0; i < n; ++i) {
        const int logged = 90 + (i * 7 + turn) % 80;
        rows.append(QJsonObject{{"code", QStringLiteral("P-%1").arg(i + 1, 3, 10, QChar('0'))},
                                {"title", people[i % 5]},
                                {"meta", departments[i % 5]},
                                {"status", i % 7 == 0 ? "Behind" : "On track"},
                                {"value", QStringLiteral("%1 h").arg(logged)},
                                {"unit", "of 172 h"},
                                {"progress", logged * 100 / 172},
                                {"tone", tones[i % 5]}});
        weeks.append(QJsonObject{{"title", QStringLiteral("Week %1").arg(i + 1)},
                                 {"meta", QStringLiteral("%1% logged").arg(60 + i % 40)},
                                 {"value", QStringLiteral("%1 h").arg(300 + i + turn)},
                                 {"progress", 60 + (i + turn) % 40},
                                 {"tone", tones[(i + 2) % 5]}});
    }
    return {rows, weeks};
}
