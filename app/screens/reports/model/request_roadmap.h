#pragma once

#include "core/json.h"
#include "core/single_instance.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// The small tag of a tracked request: number, kind (capitals), the kind's and the stage's
/// display texts, progress, who asked for it and the product. Value type.
struct KRequestTag {
    qint64 id = 0;
    QString kind;
    QString kindLabel;
    QString stage;
    QString label;
    std::optional<int> pct;
    QString requesterName;
    QString product;

    /// Nothing unless `item` is a map with an `id` of at least 1 and a non-empty `kind`.
    [[nodiscard]] static std::optional<KRequestTag> fromJson(const kjson::Value &item);
};

/// One step of a request's timeline. Value type.
struct KRequestStep {
    QString step;
    QString label;
    QString state;
    std::optional<QDateTime> at;
};

/// A request with its title, progress text, request moment and timeline. Value type.
struct KRequestDetail {
    KRequestTag tag;
    QString title;
    QString progressText;
    std::optional<QDateTime> requestedAt;
    QList<KRequestStep> timeline;

    /// Nothing when the item is no valid tag. Throws `std::invalid_argument` when `timeline`
    /// is present but not a list.
    [[nodiscard]] static std::optional<KRequestDetail> fromJson(const kjson::Value &item);
};

/// The client of the server's request roadmap: tags of many requests at once, the detail of
/// one, and the texts of the roadmap sheet (kept per session language for the run, once the
/// server gave some). Made by the composition root (`instance()`); UI thread; calls may
/// overlap.
class KRequestRoadmap final : public KSingleInstance<KRequestRoadmap> {
public:
    KRequestRoadmap() = default;

    /// The language the roadmap speaks for a code: "jp", "pt", "en", "tl" as they are, else "en".
    [[nodiscard]] static QString rrLang(const QString &code);
    /// The roadmap's address under the workspace.
    [[nodiscard]] static QString url();

    /// Tags by request id, asked in chunks of 400 ids one after another (ids below 1 and
    /// repeats dropped). Nothing when every chunk failed; an empty map for no ids.
    QCoro::Task<std::optional<QMap<qint64, KRequestTag>>> tags(QList<qint64> ids);
    /// The detail of one request, or nothing when the answer holds none. Failures propagate.
    QCoro::Task<std::optional<KRequestDetail>> detail(qint64 id);
    /// The sheet texts for the session language; empty (and not kept) when the server gave
    /// none or the call failed. Never fails.
    QCoro::Task<QHash<QString, QString>> copy();

    /// Forgets the kept texts (tests).
    void clearCache() { m_copy.clear(); }

private:
    QHash<QString, QHash<QString, QString>> m_copy;
};
