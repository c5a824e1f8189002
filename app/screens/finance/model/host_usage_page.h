#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

namespace area::finance {

/// A byte count divided by 1024 while it is at least 1024, up to TiB; no decimals in B, one in
/// the larger units (ties away from zero): "1023 B", "1.5 KiB", "1024.0 TiB", "-5 B".
[[nodiscard]] QString hostBytes(double bytes);
/// A share in per cent with two decimals (ties away from zero) and "%".
[[nodiscard]] QString hostPercent(double percent);

/// One table of the host report.
struct HostSection {
    /// "capacity", "systems", "special" or "docker_detail" (others are not shown).
    QString key;
    QString title;
    QString hint;
    QStringList columns;
    /// Each row's cells as text; entries of `rows` that are not lists are dropped.
    QList<QStringList> rows;
};

struct HostUsagePage;

/// The figures of one service card, as shown.
struct HostServiceCard {
    QString name;
    /// The label of the service's `note`, " · " and its `scale`.
    QString line;
    QString ramNow;
    /// `ram_host_pct` as a share, "% " and the "host_ram_share" label.
    QString ramHint;
    /// The limit in bytes when `limited` is the literal true, else the "shared" label.
    QString ramCapacity;
    QString cpu;
    QString disk;

    [[nodiscard]] static HostServiceCard of(const kjson::Object &service,
                                            const HostUsagePage &page);
};

/// The hosting report, read once where the dashboards endpoint answers ("report" = "host").
///
/// Reading rules: every entry is optional and read tolerantly (`kjson::textOrJson`, `kjson::real`,
/// `kjson::object`, `kjson::objects`): texts empty, figures 0, lists empty; a `counts` that is not
/// a map gives 0 systems and 0 containers. `available` is true only for the JSON literal true. A
/// section's `columns` or `rows` that is not a list reads as empty. Sections of a kind keep their
/// order; entries of `sections` and `services` that are not maps are dropped, and each service is
/// read into its card here. `texts` (every label, by key, as `labelsOf` reads them) is a table,
/// since the services name labels by key. Nothing makes the load fail. Value type; any thread.
struct HostUsagePage {
    QHash<QString, QString> texts;
    QString title;
    QString subtitle;
    QString status;
    QString statusKey;
    QString generatedAt;
    QString healthNote;
    QString lastSync;
    /// `counts.systems` and `counts.containers`, written by the screen as whole numbers.
    double systems = 0;
    double containers = 0;
    bool available = false;
    QList<HostSection> sections;
    QList<HostServiceCard> services;

    [[nodiscard]] static HostUsagePage fromJson(const kjson::Object &answer);

    /// The label of `key`; empty when the server sent none.
    [[nodiscard]] QString t(std::string_view key) const;
    /// The label of a key the report names (a service's `note`).
    [[nodiscard]] QString label(const QString &key) const;
    /// The sections of the given keys, in report order.
    [[nodiscard]] QList<HostSection> sectionsOf(std::initializer_list<std::string_view> keys) const;
};

} // namespace area::finance
