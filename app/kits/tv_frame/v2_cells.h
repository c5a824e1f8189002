#pragma once

#include "core/json.h"
#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/model/cell_records.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/v2_items.h"

struct VaduChipLook;

#include <optional>

/// The table cells of the V2 views: toned labels, the main cell, the due-date cell, overlapping
/// faces and text spans. Each answers a new unparented element. UI thread.

/// A toned label: the tone's colours (`vaduTone`), or white on red with `solidRed`; corner
/// `radius`, one line that ends in an ellipsis when narrowed.
[[nodiscard]] V2Item *v2Tag(const QString &text, const QString &tone, qreal size, qreal radius = 7,
                            bool solidRed = false);

/// The optional parts of the main cell.
struct V2MainOptions {
    /// A code before the title, in blue.
    QString code;
    /// A second line of spans.
    QList<V2Span> sub;
    std::optional<QColor> titleColor;
    /// An element 4 pixels after the title.
    V2Item *trailing = nullptr;
};

/// The main cell: the title line (code and title, then the trailing element) over an optional
/// line of spans, centred vertically and filling its cell's width.
[[nodiscard]] V2Item *v2Main(const VaduMetrics &m, const QString &title,
                             V2MainOptions options = {});

/// The due-date cell of a `due` object (`tone`, `text`, `date`): the text by tone ("late" white
/// on red, "day" red, "soon" amber, "ok" green, else slate; "—" when empty) over the date, or
/// over `noDue` when there is no date (nothing under a text that is `noDue` itself). Both lines
/// shrink to fit, never grow.
[[nodiscard]] V2Item *v2Due(const VaduMetrics &m, const VaduDue &due, const QString &noDue);
/// The same cell of a `due` map as it came (`VaduDue::fromJson`).
[[nodiscard]] V2Item *v2Due(const VaduMetrics &m, const kjson::Object &due, const QString &noDue);

/// Up to `n` overlapping avatars of `people`, each 8 pixels over the one before; an empty
/// element for nobody.
[[nodiscard]] V2Item *v2Faces(const VaduMetrics &m, const QList<VaduPerson> &people, int n);
/// The same of face maps as they came (`name`, and `photo` or else `avatar`).
[[nodiscard]] V2Item *v2Faces(const VaduMetrics &m, const QList<kjson::Object> &people, int n);

/// The spans that are present, with " · " between each two.
[[nodiscard]] QList<V2Span> v2Join(const QList<std::optional<V2Span>> &spans);
/// A plain span; none for an empty text.
[[nodiscard]] std::optional<V2Span> v2Plain(const QString &text);
/// A bold span in the strong slate; none for an empty text.
[[nodiscard]] std::optional<V2Span> v2Bold(const QString &text);

/// The kit's toned chip (the detail modal's chip): label, optional icon and count above 0, in
/// the tone's colours.
[[nodiscard]] V2Item *v2Chip(const VaduChipLook &look);
