#pragma once

#include "core/json.h"
#include "core/json_shape.h"
#include "screens/requests/model/overtime_board_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A key fact of a request: label, value (large when `strong`), CSS accent and a sub line.
struct RequestDetailFact {
    QString label;
    QString value;
    QString accent;
    QString sub;
    bool strong = false;
};

/// A step of the request's flow: its tone word, title and sub line.
struct RequestDetailStep {
    QString tone;
    QString title;
    QString sub;
};

/// A person involved: photo (blanks around cut), name and the two parts of the sub line.
struct RequestDetailPerson {
    QString photo;
    QString name;
    QString label;
    QString sub;
};

/// The answer of one attendance request (`attendance_request_view.php`). A `person` that is not
/// a map or `facts`, `flow` or `people` that are not lists fail the load (`fromJson` throws
/// `KShapeError`); missing or null they read as empty, and list entries that are not maps
/// are skipped. `linked` counts only when it is a map. Texts read as `kjson::str` does, flags
/// only as the literal true; a chip of the person's `chips` list is shown when its text is not
/// empty. `board` holds the overtime-limit figures, shown by the shared overtime-board views when
/// `needs_board` is set (the approvals read the same fields of their items). Value type.
struct RequestDetailPage {
    QString title;
    QString subtitle;
    QString icon;
    QString tone;
    QString id;
    QString numberLabel;
    QString status;
    QString statusLabel;
    QString withdrawnNotice;
    bool needsBoard = false;
    OvertimeBoardItem board;
    struct Person {
        QString name;
        QString photo;
        QString eyebrow;
        QString code;
        QStringList chips;
    } person;
    QList<RequestDetailFact> facts;
    QString reasonTitle;
    QString reasonHint;
    QString reason;
    QString comment;
    struct Linked {
        QString label;
        QString webUrl;
    };
    std::optional<Linked> linked;
    QString flowTitle;
    QList<RequestDetailStep> flow;
    QString peopleTitle;
    QList<RequestDetailPerson> people;
    bool canReview = false;
    bool canWithdraw = false;
    bool canDelete = false;
    QString withdrawLabel;
    QString withdrawTitle;
    QString withdrawHint;
    QString withdrawConfirm;
    QString webUrl;

    [[nodiscard]] static RequestDetailPage fromJson(const kjson::Object &answer);
};
