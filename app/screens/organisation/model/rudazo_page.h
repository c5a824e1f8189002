#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One site box of the list. Texts as they come (a number as its digits, another kind as "");
/// `id` a whole number (0 when it does not read); the counts only as JSON numbers (0
/// otherwise). Value type.
struct RudazoBox {
    qint64 id = 0;
    QString code;
    QString name;
    QString photoUrl;
    QString status;
    QString statusLabel;
    double itemsCount = 0;
    double shortageCount = 0;
    double pendingReplenishments = 0;
    double upcomingReservations = 0;

    [[nodiscard]] static RudazoBox fromJson(const kjson::Object &box);
};

/// One key figure: its key, label and value as text ("0" when absent or null). Value type.
struct RudazoStat {
    QString key;
    QString label;
    QString value;
};

/// One filter option: its value and label. Value type.
struct RudazoOption {
    QString value;
    QString label;
};

/// The answer of the site boxes list (`rudazo.php`). An `items` entry that is not a map fails
/// the load (`fromJson` throws); `items` that is not a list reads as no boxes. Otherwise
/// nothing fails: `title` is none when the member is absent (the screen's own title then
/// stands), `stats` none when it is not a list (its entries that are not maps skipped),
/// `labels`, `statuses` and `shortage_filters` of another kind read as empty. Value type.
struct RudazoPage {
    std::optional<QString> title;
    QString eyebrow;
    std::optional<QList<RudazoStat>> stats;
    QString statusCaption;
    QString shortageCaption;
    QList<RudazoOption> statuses;
    QList<RudazoOption> shortageFilters;
    QList<RudazoBox> boxes;

    [[nodiscard]] static RudazoPage fromJson(const kjson::Object &answer);
};

/// One item of a box: its photo, name, code and unit as they come; the current, expected and
/// missing quantities only as JSON numbers (0 otherwise). Value type.
struct RudazoItem {
    QString photoUrl;
    QString name;
    QString code;
    QString unit;
    double current = 0;
    double expected = 0;
    double missing = 0;

    [[nodiscard]] static RudazoItem fromJson(const kjson::Object &item);
};

/// One reservation of a box: its dates, slot, title and responsible person as they come.
/// Value type.
struct RudazoReservation {
    QString startDate;
    QString endDate;
    QString slot;
    QString title;
    QString responsible;

    [[nodiscard]] static RudazoReservation fromJson(const kjson::Object &reservation);
};

/// One box as its page shows it (`rudazo.php?id=…`): the answer's `box` map, whose texts read
/// as they come; `items` and `reservations` of another kind read as none and their entries that
/// are not maps are skipped. An answer without a `box` map fails the load (`KShapeError`).
/// Value type.
struct RudazoBoxPage {
    QString code;
    QString name;
    QString photoUrl;
    QString statusLabel;
    QString notes;
    QString webUrl;
    QList<RudazoItem> items;
    QList<RudazoReservation> reservations;

    [[nodiscard]] static RudazoBoxPage fromJson(const kjson::Object &answer);
};
