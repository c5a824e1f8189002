#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A value and its label: a type or a period the form offers.
struct RequestFormOption {
    QString value;
    QString label;

    [[nodiscard]] static RequestFormOption fromJson(const kjson::Object &item);
};

/// A figure of a summary or a balance: label, value, large when `strong`.
struct RequestFormFigure {
    QString label;
    QString value;
    bool strong = false;

    [[nodiscard]] static RequestFormFigure fromJson(const kjson::Object &item);
};

/// A paid-leave duration chip: its label, its minutes (`hasMinutes` false for a missing or null
/// member: the chip then stands for the whole day of `daily_minutes`) and whether it is the
/// full day.
struct RequestFormDuration {
    QString label;
    bool hasMinutes = false;
    qint64 minutes = 0;
    bool fullDay = false;

    [[nodiscard]] static RequestFormDuration fromJson(const kjson::Object &item);
};

/// A day the server suggests for overtime: the day it sets, its label, period and minutes.
struct RequestFormSuggestion {
    QString date;
    QString label;
    QString period;
    int minutes = 0;

    [[nodiscard]] static RequestFormSuggestion fromJson(const kjson::Object &item);
};

/// A reason preset: its button label, the reason it sets and the comment (kept when blank).
struct RequestFormPreset {
    QString label;
    QString reason;
    QString comment;

    [[nodiscard]] static RequestFormPreset fromJson(const kjson::Object &item);
};

/// A request already filed, opened as a detail: the kind and id the detail is opened with.
struct RequestFormRecent {
    QString title;
    QString sub;
    QString status;
    QString statusLabel;
    QString kind;
    qint64 id = 0;

    [[nodiscard]] static RequestFormRecent fromJson(const kjson::Object &item);
};

/// A step of the approval flow.
struct RequestFormStep {
    QString title;
    QString hint;

    [[nodiscard]] static RequestFormStep fromJson(const kjson::Object &step);
};

/// The server's page of the request form (`attendance_request.php`) for one kind ("overtime",
/// "correction" or an absence of any type). `fromJson` fails the load (throws
/// `KShapeError` naming the member) when a member read as a map or a list of records has
/// another JSON type: for every kind `person`, `labels` (maps), `presets`, `recent` and
/// `flow.steps` (lists); for overtime also `values`, `summary`, `authorized_by`, `early` (maps),
/// `suggestions` and `summary.rows` (lists); for a correction `requested`, `original` and
/// `field_labels`; for an absence `date_mode`, `paid_leave`, `substitute`, `trip` (maps),
/// `types`, `periods`, `paid_leave.balance` and `paid_leave.durations` (lists). Missing or null
/// they read as empty, list entries that are not maps are skipped, and the members a kind does
/// not check read as empty when they have another type. Texts read as `kjson::str` does, flags
/// only as the literal true, numbers as `kjson::integer`; `existing`, `flow` and
/// `early.existing` count only when they are maps (the last one only when not empty). Value
/// type.
struct AttendanceRequestFormPage {
    QString date;
    QString attendanceType;
    QString absencePeriod;
    QString title;
    QString eyebrow;
    QString subtitle;
    QString selfHint;

    struct Person {
        QString name;
        QString email;
        QString code;
        QString avatar;
    } person;

    struct Labels {
        QString date;
        QString reason;
        QString comment;
        QString submit;
    } labels;

    struct Existing {
        QString message;
        QString statusLabel;
        QString cta;
        QString kind;
        qint64 id = 0;
    };
    std::optional<Existing> existing;

    // An absence.
    QString typeLabel;
    QString typeHint;
    QList<RequestFormOption> types;
    QStringList periodTypes;
    QStringList rangeTypes;
    QString periodLabel;
    QString periodHint;
    QList<RequestFormOption> periods;
    struct DateMode {
        QString label;
        QString single;
        QString range;
        QString hint;
        QString start;
        QString end;
        QString singleLabel;
    } dateMode;
    QString remoteHint;
    struct Substitute {
        QString label;
        QString hint;
    } substitute;
    struct Trip {
        QString title;
        QString destination;
        QString destinationHint;
        QString destinationPlaceholder;
        QString distance;
        QString distanceHint;
        QString highway;
        QString returnLabel;
        QString returnHint;
    } trip;
    struct PaidLeave {
        bool hasBalance = false;
        QList<RequestFormFigure> balance;
        QString balanceTitle;
        QString notAvailable;
        QString unavailable;
        QString nextGrant;
        bool external = false;
        QString durationTitle;
        QString durationHint;
        QList<RequestFormDuration> durations;
        qint64 dailyMinutes = 480;
    } paidLeave;

    // A correction.
    QString prefillHint;
    QString requestedIn;
    QString requestedOut;
    QString originalIn;
    QString originalOut;
    struct FieldLabels {
        QString originalIn;
        QString originalOut;
        QString requestedIn;
        QString requestedOut;
    } fieldLabels;

    // Overtime.
    bool canCreate = false;
    QString blockedMessage;
    struct Values {
        QString reasonText;
        QString authorizedBy;
        QString comment;
    } values;
    struct Summary {
        QString title;
        QString hint;
        QString statusLabel;
        QList<RequestFormFigure> rows;
    } summary;
    QString suggestionsTitle;
    QString suggestionsHint;
    QList<RequestFormSuggestion> suggestions;
    struct AuthorizedBy {
        QString label;
        QString hint;
        QString placeholder;
        QStringList suggestions;
    } authorizedBy;
    struct Early {
        QString label;
        QString hint;
        QString normalLabel;
        qint64 withMinutes = 0;
        qint64 onlyMinutes = 0;
        bool onlyAvailable = false;
        struct Filed {
            qint64 minutes = 0;
            QString statusLabel;
        };
        std::optional<Filed> existing;
    } early;

    // The reason panel, recent requests and flow.
    QString reasonHint;
    QString reasonPlaceholder;
    QString presetsHint;
    QList<RequestFormPreset> presets;
    QString recentTitle;
    QString recentEmpty;
    QList<RequestFormRecent> recent;
    struct Flow {
        QString title;
        QList<RequestFormStep> steps;
    };
    std::optional<Flow> flow;

    [[nodiscard]] static AttendanceRequestFormPage fromJson(const kjson::Object &answer,
                                                            const QString &kind);
};

/// The answer of a filed request: the message to show ("" when the server sent none or no text)
/// and the new request's id (below 1 when it has none; numbers read as `kjson::integer`). Any
/// answer reads. Value type.
struct RequestFormFiled {
    QString message;
    qint64 requestId = 0;

    [[nodiscard]] static RequestFormFiled fromJson(const kjson::Object &answer);
};

/// What other screens open a new request form with (`openNewAttendanceRequest`): its `kind`
/// ("absence" when blank), `date`, `attendance_type` and the paid-leave `minutes` to preset, which
/// count only when they are a JSON number (a text or anything else reads as 0). Any values read.
/// Value type.
struct NewAttendanceRequest {
    QString kind;
    QString date;
    QString attendanceType;
    int minutes = 0;

    [[nodiscard]] static NewAttendanceRequest fromJson(const kjson::Object &values);
};
