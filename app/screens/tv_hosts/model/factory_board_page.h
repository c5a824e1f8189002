#pragma once

#include "core/json.h"
#include "screens/tv_hosts/model/factory_board_logic.h"
#include "screens/tv_hosts/model/wall_answer.h"

#include <QHash>
#include <QList>
#include <QString>

/// A notice over the factory board's key figures ("urgent" or another word that names its
/// label).
struct FactoryBoardNotice {
    QString type;
    QString message;
};

/// The answer of factory_board_page.php as the factory board shows it. The load fails only by
/// the wall displays' check (`payload.ok` the boolean true, `WallAnswer`); everything here reads
/// as empty: texts as `str` (a number as its digits, "" for none or null), `copy` and `kpi` that
/// are no maps as empty ones, `notices` that is no list as empty (entries that are not maps
/// skipped), whole numbers as `integer` (0 when they do not read), the cards by
/// `factory_board::cardsOf`; `idle_ms` and `rotate_ms` as
/// `integer`, at least `kWallMinPeriodMs`. Value type.
struct FactoryBoardPage {
    /// The board's texts (`copy`), blanks kept: `text` reads a missing or blank one as its key.
    QHash<QString, QString> copy;
    QString logo;
    qint64 idleMs = kWallMinPeriodMs;
    qint64 rotateMs = kWallMinPeriodMs;
    QList<FactoryBoardNotice> notices;
    /// The key figures (`payload.kpi`) by key.
    QHash<QString, qint64> kpi;
    /// The grid the answer asks for (0: as many as fit).
    qint64 columns = 0;
    qint64 rows = 0;
    /// The data time (`payload.updated`).
    QString updated;
    QList<factory_board::Card> cards;

    /// The text of `key`, or the key itself when the copy has none.
    [[nodiscard]] QString text(const QString &key) const;

    [[nodiscard]] static FactoryBoardPage fromJson(const kjson::Object &answer);
};
