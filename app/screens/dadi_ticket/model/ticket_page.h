#pragma once

#include "core/json.h"
#include "screens/dadi_ticket/model/gyoumu_page.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The order's header record (`ticket`): its code and the code's label, title and client, the
/// quantity of the header's band and the deadline editor's record (empty when none), which the
/// deadline button reads.
struct DadiTicketHeader {
    QString ref;
    QString refLabel;
    QString title;
    QString client;
    /// `dadiTicketQuantity`.
    QString quantity;
    kjson::Object deadlineEditor;
};

/// A text on a tone word: a material's pill, the schedule's pill.
struct DadiTicketTonedText {
    QString text;
    QString tone;
};

/// A labelled time of the summary ("Started: 08:10").
struct DadiTicketTime {
    QString label;
    QString value;
};

/// A photo of the order: its name and address.
struct DadiTicketPhoto {
    QString name;
    QString url;
};

/// The previous or next order of the summary's navigation. `id` is 0 unless the server's `id`
/// reads as a whole number in its text form.
struct DadiTicketNavTarget {
    QString ref;
    QString statusLabel;
    QString tone;
    qint64 id = 0;
};

/// The order's health panel: its tone word, badge label, line and alerts.
struct DadiTicketHealth {
    QString tone;
    QString label;
    QString line;
    QStringList alerts;
};

/// What the header card shows under the order's name (`summary`).
struct DadiTicketSummary {
    QList<DadiTicketTonedText> materials;
    QString noMaterials;
    QString eta;
    QString noEta;
    QList<DadiTicketPhoto> photos;
    /// The people of the team, as records for their faces.
    QList<kjson::Object> team;
    QList<DadiTicketTime> times;
    /// `schedule.label` and its tone; no pill while the label is empty.
    DadiTicketTonedText schedule;
    QString remaining;
    QString available;
    /// Whether `nav` is a map with any member; `prev` and `next` when they are maps.
    bool hasNav = false;
    QString navLabel;
    std::optional<DadiTicketNavTarget> prev;
    std::optional<DadiTicketNavTarget> next;
    QString flowHint;
    std::optional<DadiTicketHealth> health;
    /// The facts strip's texts (none: no strip).
    QStringList facts;
    /// `released_count` in its text form on the first fact ("0" when absent), and as the
    /// whole number of the steps tab's badge.
    QString releasedText = QStringLiteral("0");
    qint64 releasedCount = 0;
};

/// A person on a step: the name, for who started or completed it the source and the time
/// (`at`), and the record their face is drawn from (name, photo).
struct DadiTicketPerson {
    QString name;
    QString source;
    QString at;
    kjson::Object record;
};

/// A released step of the order (an entry of `steps`). `status` is the server's word as sent
/// ("" when none); `closing` and `stationFocus` read `is_closing` and `is_station_focus` as
/// the JSON literal true; `stLabel` and `stTone` are those of `st` when it is a map; the people
/// lists keep their map entries only, `startedBy` and `completedBy` are set when they are maps.
struct DadiTicketStep {
    QString key;
    QString label;
    QString status;
    QString statusLabel;
    QString tone;
    QString phase;
    bool closing = false;
    bool stationFocus = false;
    QString closingBadge;
    QString closingWarning;
    QString stLabel;
    QString stTone;
    QString plannedLabel;
    QString gyoumuLabel;
    QString workedLabel;
    QString description;
    QList<DadiTicketPerson> assigned;
    QList<DadiTicketPerson> active;
    std::optional<DadiTicketPerson> startedBy;
    std::optional<DadiTicketPerson> completedBy;

    [[nodiscard]] static DadiTicketStep fromJson(const kjson::Object &step);
};

/// An entry of the history tab (`history`): the action word and its label, the step, the
/// note, who acted (name and photo), from where and when.
struct DadiTicketHistoryEntry {
    QString action;
    QString actionLabel;
    QString step;
    QString notes;
    QString actor;
    QString actorPhoto;
    QString source;
    QString atLabel;

    [[nodiscard]] static DadiTicketHistoryEntry fromJson(const kjson::Object &entry);
};

/// A line of the time tab (`time_report`): the day, the person (name and photo of `person`
/// when it is a map), the production and justified times, and whether the work runs now
/// (`active` the JSON literal true).
struct DadiTicketTimeLine {
    QString day;
    QString personName;
    QString personPhoto;
    QString production;
    QString justified;
    bool active = false;

    [[nodiscard]] static DadiTicketTimeLine fromJson(const kjson::Object &line);
};

/// A use of a material: who, in which process and when.
struct DadiTicketMaterialUse {
    QString by;
    QString process;
    QString at;
};

/// A labelled fact of the material detail.
struct DadiTicketFact {
    QString label;
    QString value;
};

/// A material of the order (an entry of `materials`): name, photo, SKU and grade (`spec`),
/// state (label and tone word of `state` when it is a map), quantity, order, arrival (late
/// when `eta_late` is the JSON literal true), stock, uses and facts (their map entries only),
/// the texts for no uses and the note (`factory_note`, else `notes`), and the filter keys it
/// belongs to (the text entries of `filters`: a number 5 is not the key "5").
struct DadiTicketMaterial {
    QString name;
    QString photo;
    QString sku;
    QString spec;
    QString stateLabel;
    QString stateTone;
    QString qtyLabel;
    QString ordered;
    QString eta;
    bool etaLate = false;
    QString arrived;
    QString stockDetail;
    QList<DadiTicketMaterialUse> usage;
    QString usageEmpty;
    QList<DadiTicketFact> facts;
    QString factoryNote;
    QString notes;
    QStringList filters;

    [[nodiscard]] static DadiTicketMaterial fromJson(const kjson::Object &material);
};

/// A filter of the materials tab (`material_filters`): its key, label and count text.
struct DadiTicketMaterialFilter {
    QString key;
    QString label;
    QString count;
};

/// The work order an answer of the station endpoint's `op=lookup` names: its `ticket_id` when
/// `ok` is the JSON literal true and the id is a JSON integer above 0 (a text of digits does
/// not name one); else 0.
[[nodiscard]] qint64 dadiTicketLookupId(const kjson::Object &reply);

/// A file of the order (an entry of `files`, or a business-case drawing as its card shows it):
/// its `id` as text and as an attachment id (its text a decimal integer of 1 or more, else 0: not
/// viewable), names, kind (`preview`), type, extension, size (a whole number in its text form,
/// else 0) and its label, date, description and group, and the addresses the viewer falls back
/// to.
struct DadiTicketFile {
    QString idText;
    qint64 id = 0;
    QString name;
    QString label;
    QString preview;
    QString typeLabel;
    QString ext;
    qint64 size = 0;
    QString sizeLabel;
    QString createdLabel;
    QString description;
    QString group;
    QString downloadUrl;
    QString url;

    /// `label`, else `name`.
    [[nodiscard]] QString title() const { return label.isEmpty() ? name : label; }
    [[nodiscard]] static DadiTicketFile fromJson(const kjson::Object &file);
};

/// A step's cut-label record (`cut_labels.steps.<key>`, or the `cut_labels` of an action's
/// answer): its status word ("printed" once printed), the button's label and count texts,
/// the printed note, and the print id and label count as whole numbers
/// (`kjson::wholeText`).
struct DadiTicketCut {
    QString status;
    QString label;
    QString labelsText;
    QString printedText;
    qint64 printId = 0;
    qint64 labels = 0;

    [[nodiscard]] bool printed() const { return status == QLatin1String("printed"); }
    [[nodiscard]] static DadiTicketCut fromJson(const kjson::Object &cut);
};

/// A lost-time choice of a problem (`reasons.durations`): its label and minutes text.
struct DadiTicketDuration {
    QString label;
    QString minutes;
};

/// One answer of the station endpoint (`station.php?id=…`) for the work-order ticket, read once
/// where it arrives (after its `ok` was checked). No member fails the load: a member of another
/// kind reads as empty. Texts read as `kjson::str` (a number as its digits, "" for null), lists
/// keep their map entries only (other entries left out), `released_count` reads as a whole
/// number. The steps read into `DadiTicketStep`, the history and time report into
/// `DadiTicketHistoryEntry` and `DadiTicketTimeLine`, the materials and their filters into
/// `DadiTicketMaterial` and `DadiTicketMaterialFilter`, the cut labels and the lost-time
/// choices into `DadiTicketCut` and `DadiTicketDuration`, the files into `DadiTicketFile`; the
/// team's people and the drawing entries stay the records the faces and drawing views draw. The
/// business-case blocks `gyoumu` and `gyoumu_case` read, when they are maps, into `DadiGyoumuTime`
/// and `DadiGyoumuCase` (model/gyoumu_page.h), and `labels` is the page's texts map
/// (`DadiTicketLabels`). Value type.
struct DadiTicketPage {
    DadiTicketHeader ticket;
    DadiTicketSummary summary;
    /// Every member of `labels` as its text ("" for null; none when it is not a map).
    QHash<QString, QString> labels;
    /// The steps in the answer's order.
    QList<DadiTicketStep> steps;
    QList<DadiTicketFile> files;
    QList<DadiTicketMaterial> materials;
    QList<DadiTicketMaterialFilter> materialFilters;
    QList<DadiTicketHistoryEntry> history;
    QList<DadiTicketTimeLine> timeReport;
    std::optional<DadiGyoumuTime> gyoumu;
    std::optional<DadiGyoumuCase> gyoumuCase;
    /// `gyoumu.tab`, else `gyoumu_case.labels.tab` ("" when neither has one).
    QString caseTab;
    /// The drawing entries of `drawing_hero.steps` that have a `hero` map, by step key, each
    /// with `thumb` set to its `hero`.
    QHash<QString, kjson::Object> drawings;
    /// `drawing_hero.texts`, when it is a map.
    std::optional<kjson::Object> drawingTexts;
    /// The cut-label records of `cut_labels.steps` that are maps, by step key.
    QHash<QString, DadiTicketCut> cuts;
    /// The reasons a pause and a problem offer (`reasons.pause`, `reasons.problem`: every
    /// entry as text) and a problem's lost-time choices (`reasons.durations`).
    QStringList pauseReasons;
    QStringList problemReasons;
    QList<DadiTicketDuration> durations;
    /// `texts.closing_warning`.
    QString closingWarning;

    /// The steps, the station's own (`is_station_focus` true) first, each group in the
    /// answer's order.
    [[nodiscard]] QList<DadiTicketStep> orderedSteps() const;
    /// The tab keys shown, in order: "released", "gyoumu" (with either business-case block),
    /// "pieces", "files", "materials", "history", "time".
    [[nodiscard]] QStringList tabKeys() const;
    /// The step's cut-label record (by its `key`), when there is one.
    [[nodiscard]] std::optional<DadiTicketCut> cutFor(const DadiTicketStep &step) const;
    /// The step's drawing entry (by its `key`), when there is one.
    [[nodiscard]] std::optional<kjson::Object> drawingFor(const DadiTicketStep &step) const;

    [[nodiscard]] static DadiTicketPage fromJson(const kjson::Object &answer);
};

/// The quantity of the header's band: `piece_qty` when its text reads as a whole number of 1
/// or more, else the `qty` text.
[[nodiscard]] QString dadiTicketQuantity(const kjson::Object &ticket);
