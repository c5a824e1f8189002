#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// A material chip of a planned demand's summary: its text (`label`, a space, `count`), its
/// Bootstrap tone word (`color`) and the colour texts that override the tone's background and
/// text (`background_color`, `text_color`; the panel reads "#RRGGBB" or "#RRGGBBAA").
struct DadiPlannedMaterial {
    QString text;
    QString tone;
    QString background;
    QString ink;
};

/// A photo of a planned demand: its trimmed address and its name.
struct DadiPlannedPhoto {
    QString url;
    QString name;
};

/// A person of a planned demand's team: the name and the trimmed photo address ("" for none).
struct DadiPlannedPerson {
    QString name;
    QString photoUrl;
};

/// A labelled figure of the summary's second line.
struct DadiPlannedFact {
    QString label;
    QString value;
};

/// A planned demand's summary (`summary`). `facts` always holds the planned, worked and
/// deadline figures, in that order; the schedule's pill shows only with both its label and its
/// `schedule_key`.
struct DadiPlannedSummary {
    QList<DadiPlannedMaterial> materials;
    QString noMaterials;
    QString eta;
    QString noEta;
    QList<DadiPlannedPhoto> photos;
    QList<DadiPlannedPerson> team;
    QList<DadiPlannedFact> facts;
    QString scheduleLabel;
    QString scheduleTone;
    bool showsSchedule = false;
};

/// One planned demand (an entry of `planned`). `id` is the JSON number `id` truncated (0 when
/// it is missing, no number or out of range); `quantity` is the `piece_quantity` text when it is
/// a JSON number above 0, else ""; the flags read as `kjson::isTrue`. The business-case badge's
/// record (`gyoumu`), the drawing (`drawing`) and the deadline editor's record stay the records
/// the floor kit's badge, thumbnail and deadline button draw. Value type.
struct DadiPlannedRow {
    qint64 id = 0;
    QString code;
    bool legacyNumber = false;
    QString name;
    QString quantity;
    std::optional<kjson::Object> gyoumu;
    std::optional<DadiPlannedSummary> summary;
    std::optional<kjson::Object> drawing;
    QString dueLabel;
    kjson::Object deadlineEditor;
    QString statusLabel;
    QString statusTone;
    QString statusColor;
    bool canStart = false;
    bool canPause = false;
    bool canEnd = false;

    [[nodiscard]] static DadiPlannedRow fromJson(const kjson::Object &row);
};

/// The planned demands under the work-order lookup: the station endpoint's answer to
/// `op=planned`. Nothing fails the load: a member of another kind reads as empty, `planned`
/// keeps its map entries only, texts read as `kjson::str` (a number as its digits, "" for
/// null). `texts` and its `batch` map are the page's texts maps, each member kept even when
/// empty (a batch text present but empty wins over the page's); `texts.drawing` stays the
/// record the drawing thumbnails read. Value type.
struct DadiPlannedPage {
    QList<DadiPlannedRow> rows;
    QHash<QString, QString> texts;
    QHash<QString, QString> batchTexts;
    kjson::Object drawingTexts;

    /// The page's text under `key`, "" when there is none.
    [[nodiscard]] QString text(const QString &key) const { return texts.value(key); }
    /// A batch text: the `batch` map's when it has `key`, else the page's when it has it, else
    /// `fallback`.
    [[nodiscard]] QString batchText(const QString &key, const QString &fallback = {}) const;

    [[nodiscard]] static DadiPlannedPage fromJson(const kjson::Object &answer);
};
