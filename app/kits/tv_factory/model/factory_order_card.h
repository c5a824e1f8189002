#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

/// An order as the factory views' order modal shows it, without widgets: the detail answer's
/// `card` (the process tab's facts and stage table) or, before that answer, the board's own
/// entry for the order (the modal's header). Any thread.
namespace factory_common {

/// The object member `key` of `parent` as it stands in the answer, or an empty object: a reader
/// takes what it keeps from it without copying the member first.
[[nodiscard]] const kjson::Object &objectAt(const kjson::Object &parent, std::string_view key);

/// Calls `take` with each object entry of the list member `key` of `parent`, as it stands in the
/// answer (other entries and other values: none).
template <class Take>
void eachObject(const kjson::Object &parent, std::string_view key, Take &&take)
{
    if (const kjson::Array *entries = kjson::arr(kjson::at(parent, key))) {
        for (const kjson::Value &entry : *entries) {
            if (const kjson::Object *map = entry.if_object())
                take(*map);
        }
    }
}

/// A person of a stage or the order's owner. The map stays as it came (the kit's avatar reads
/// its name, photo and colours from it); `name` and `sinceHm` ("since_hm") are its texts.
struct OrderPerson {
    kjson::Object face;
    QString name;
    QString sinceHm;

    [[nodiscard]] static OrderPerson fromJson(const kjson::Object &person);
};

/// A flag chip ("flags"): label, tone word and key ("problem" takes the warning glyph).
struct OrderFlag {
    QString label;
    QString tone;
    QString key;

    [[nodiscard]] static QList<OrderFlag> listOf(const kjson::Object &owner);
};

/// The due date ("deadline"): the text shown, the date behind it and the server's tone word
/// ("late", "day", "soon", "ok", or none).
struct Deadline {
    QString text;
    QString date;
    QString tone;

    /// The text, then the date in brackets when there is one.
    [[nodiscard]] QString withDate() const;
    [[nodiscard]] static Deadline fromJson(const kjson::Object &deadline);
};

/// One stage of the order's plan ("stages").
struct CardStage {
    QString key;
    QString label;
    /// The glyph name ("fa-truck").
    QString icon;
    /// "done", "in_progress", "paused" or any other word (not started).
    QString status;
    bool problem = false;
    QString problemNote;
    /// Since when the problem stands (server ms; 0 when not given).
    qint64 problemSinceMs = 0;
    /// No standard time is set for the stage.
    bool missing = false;
    /// The stage ran over its plan.
    bool over = false;
    double plannedMinutes = 0;
    double workedMinutes = 0;
    double remainingMinutes = 0;
    /// Server times in ms; 0 when not given.
    qint64 runSinceMs = 0;
    qint64 pausedSinceMs = 0;
    QString startedMd;
    QString doneMd;
    /// How many people work on the stage now ("active_count").
    qint64 activeCount = 0;
    QList<OrderPerson> activePeople;
    QList<OrderPerson> assignedPeople;
    /// The assigned people's names as a list of texts ("assigned"; entries read as text).
    QStringList assignedNames;

    [[nodiscard]] static CardStage fromJson(const kjson::Object &stage);
};

/// The order. Nothing fails, an answer without a card reads as the empty order: a member of the
/// wrong kind reads as empty (a list that is no list, a map that is no map), list entries that
/// are no maps are left out; texts read any value as text ("" for none or null); minutes are
/// the tolerant number (a number, or a text that reads as one; 0 otherwise); counts are whole
/// numbers (0 when they do not read); flags are the JSON literal true only.
struct OrderCard {
    /// Whether the map had any member (an empty map reads as no order).
    bool known = false;
    qint64 id = 0;
    /// The execution number.
    qint64 exec = 0;
    QString code;
    QString title;
    QString client;
    /// "paused", or a copy key of the view's texts ("in_progress", …).
    QString status;
    /// The owner; `face`, the board's person of the order, stands in for it in the header.
    OrderPerson owner;
    OrderPerson face;
    Deadline deadline;
    bool problem = false;
    bool overdue = false;
    bool priority = false;
    bool missing = false;
    double workedMinutes = 0;
    double plannedMinutes = 0;
    double remainingMinutes = 0;
    qint64 completed = 0;
    qint64 required = 0;
    /// The people at work on the order now ("running_people").
    qint64 runningPeople = 0;
    /// The key of the stage the order stands at ("current"'s "key").
    QString currentKey;
    QList<OrderFlag> flags;
    QList<CardStage> stages;

    [[nodiscard]] static OrderCard fromJson(const kjson::Object &card);
};

/// The detail answer of an order: its `card` and its `detail` map. The detail's stages,
/// materials and history stay the maps they came as (the kit's modal draws those lists); its
/// entries that are no maps are left out. An answer that is no map reads as one without card
/// and detail.
struct OrderDetail {
    /// The card; `hasCard` when "card" is a map with members.
    OrderCard card;
    bool hasCard = false;
    /// Whether "detail" is a map (an empty one counts).
    bool hasDetail = false;
    /// The detail's "web_url".
    QString webUrl;
    QList<kjson::Object> stages;
    QList<kjson::Object> materials;
    QList<kjson::Object> history;

    [[nodiscard]] static OrderDetail fromJson(const kjson::Object &answer);
    /// `fromJson` of the answer's map (none for another value).
    [[nodiscard]] static OrderDetail fromAnswer(const kjson::Value &answer);
};

} // namespace factory_common
