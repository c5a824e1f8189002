/*
 * Turns plain values, records and JSON maps into small trees of V2 elements, with texts set inside
 * boxes, strips and columns. The root comes back without a parent, so the caller has to place it
 * in a layout or delete it. The JSON overloads only convert their input and then call the record
 * overloads, so both forms draw alike. The span helpers answer an optional that v2Join can drop,
 * and the joined list can serve as the second line of v2Main. No state is kept between calls.
 */
#include "kits/tv_frame/v2_cells.h"

#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/tv_frame_style.h"

namespace {

using tv_frame_style::v2_cells::kCellGrey;
using tv_frame_style::v2_cells::kRed;

V2TextStyle styleOf(qreal size, int weight, QColor color, qreal lineHeight = 1.2)
{
    // The line height is set after v2Style, so the argument here wins over whatever that style
    // came with.
    V2TextStyle style = v2Style(size, weight, color);
    style.lineHeight = lineHeight;
    return style;
}

// Knows nothing of "late": that tone would fall through to the neutral colour, so v2Due picks
// white for it before asking here.
QColor dueColor(const QString &tone)
{
    const KToneKind kind = tone == QLatin1String("day")    ? KToneKind::Danger
                           : tone == QLatin1String("soon") ? KToneKind::Warning
                           : tone == QLatin1String("ok")   ? KToneKind::Success
                                                           : KToneKind::Neutral;
    return tv_frame_style::kDueTones.of(kind).fg;
}

} // namespace

V2Item *v2Tag(const QString &text, const QString &tone, qreal size, qreal radius, bool solidRed)
{
    // With solidRed the tone is not looked at.
    const auto [background, foreground] =
        solidRed ? std::pair<QColor, QColor>(QColor::fromRgba(kRed), Qt::white) : vaduTone(tone);
    auto *label = new V2Text(text, styleOf(size, 900, foreground));
    label->flex = 1;
    auto *tag = new V2Box;
    tag->fill = background;
    tag->radius = radius;
    tag->padding = QMarginsF(7, 2, 7, 2);
    tag->setChild(label);
    tag->setObjectName(QStringLiteral("tv-v2-tag"));
    return tag;
}

V2Item *v2Main(const VaduMetrics &m, const QString &title, V2MainOptions options)
{
    QList<V2Span> spans;
    // Code and title are spans of one text, so the gap between them is a space inside the code's
    // span. That span has its own colour and weight, which is why titleColor recolours the title
    // alone.
    if (!options.code.isEmpty())
        spans.append(V2Span{options.code + QLatin1Char(' '),
                            QColor(tv_frame_style::kV2MainV2SpanDarkSlateBlue),
                            900,
                            {}});
    spans.append(V2Span{title, {}, {}, {}});
    V2TextStyle style = styleOf(
        m.fs(), 800, options.titleColor.value_or(QColor(tv_frame_style::kV2MainStyleBlack)));
    auto *titleLine = new V2Text(spans, style);
    titleLine->setObjectName(QStringLiteral("tv-v2-main-title"));
    titleLine->flex = 1;
    titleLine->loose = true;
    auto *first = new V2Strip;
    first->add(titleLine);
    if (options.trailing)
        first->add(options.trailing, 4);

    auto *column = new V2Column;
    column->add(first);
    if (!options.sub.isEmpty()) {
        auto *sub = new V2Text(options.sub, styleOf(m.fsS(), 600, QColor::fromRgba(kCellGrey)));
        sub->setObjectName(QStringLiteral("tv-v2-main-sub"));
        column->add(sub);
    }
    column->flex = 1;
    return column;
}

V2Item *v2Due(const VaduMetrics &m, const kjson::Object &due, const QString &noDue)
{
    return v2Due(m, VaduDue::fromJson(due), noDue);
}

V2Item *v2Due(const VaduMetrics &m, const VaduDue &due, const QString &noDue)
{
    const QString &tone = due.tone;
    QString text = due.text;
    // Filled in before the comparison with noDue below, so a noDue of "—" also counts as equal and
    // is not shown twice.
    if (text.isEmpty())
        text = QStringLiteral("—");
    const QString &date = due.date;
    // With noDue "No date": text "3 d" and date "12/05" give "12/05"; text "3 d" without a date
    // gives "No date"; text "No date" gives no second line, even if a date is set.
    const QString second = text == noDue ? QString() : (date.isEmpty() ? noDue : date);

    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    const bool late = tone == QLatin1String("late");
    auto *main =
        new V2Text(text, styleOf(m.fsS(), 900, late ? QColor(Qt::white) : dueColor(tone), 1.15));
    main->setShrink(true);
    main->setObjectName(QStringLiteral("tv-v2-due-text"));
    if (late) {
        main->flex = 1;
        auto *label = new V2Box;
        label->fill = QColor::fromRgba(kRed);
        label->radius = 7;
        label->padding = QMarginsF(6, 1, 6, 1);
        label->setChild(main);
        label->setObjectName(QStringLiteral("tv-v2-due-late"));
        column->add(label);
    } else {
        column->add(main);
    }
    if (!second.isEmpty()) {
        auto *line = new V2Text(second, styleOf(m.fsXs(), 700, QColor::fromRgba(kCellGrey)));
        line->setShrink(true);
        line->setObjectName(QStringLiteral("tv-v2-due-date"));
        column->add(line);
    }
    column->flex = 1;
    return column;
}

V2Item *v2Faces(const VaduMetrics &m, const QList<kjson::Object> &people, int n)
{
    QList<VaduPerson> faces;
    faces.reserve(people.size());
    for (const kjson::Object &person : people) {
        QString photo = kjson::textOrJson(kjson::at(person, "photo"));
        // An empty photo counts as missing, so the avatar entry is used then too.
        if (photo.isEmpty())
            photo = kjson::textOrJson(kjson::at(person, "avatar"));
        faces.append(VaduPerson(kjson::textOrJson(kjson::at(person, "name")), photo, {}));
    }
    // Everyone is converted first; the cut to n faces happens in the overload called here.
    return v2Faces(m, faces, n);
}

V2Item *v2Faces(const VaduMetrics &m, const QList<VaduPerson> &people, int n)
{
    auto *box = new V2Item;
    box->setObjectName(QStringLiteral("tv-v2-faces"));
    // A negative n counts as 0, and n may exceed the number of people.
    const int k = std::min<int>(std::max(n, 0), int(people.size()));
    if (k == 0)
        return box;
    const qreal a = m.av() * 0.85;
    // Each face after the first adds its width less the 8 pixel overlap. With av() at 40, a is 34,
    // so three faces need 2 * 26 + 34 = 86 pixels and stand at 0, 26 and 52.
    box->resize({(k - 1) * (a - 8) + a, a});
    VaduAvatar::Options options;
    options.ring = QColor(tv_frame_style::kV2FacesRingLavender);
    for (int i = 0; i < k; ++i) {
        // The box is the parent, so the faces are deleted with it; later siblings paint over
        // earlier ones, which puts each face on top of its left neighbour.
        auto *avatar = new VaduAvatar(people[i], a, options, box);
        avatar->setPos(i * (a - 8), 0);
    }
    return box;
}

QList<V2Span> v2Join(const QList<std::optional<V2Span>> &spans)
{
    QList<V2Span> out;
    for (const std::optional<V2Span> &span : spans) {
        if (!span)
            continue;
        // The separator goes in only once something precedes it, so absent spans leave no stray
        // dots: A, none, B gives "A · B", and none, B gives just "B".
        if (!out.isEmpty())
            out.append(V2Span{QStringLiteral(" · "), {}, {}, {}});
        out.append(*span);
    }
    return out;
}

std::optional<V2Span> v2Plain(const QString &text)
{
    // Answering none rather than an empty span is what lets v2Join leave out the separator as
    // well.
    if (text.isEmpty())
        return std::nullopt;
    return V2Span{text, {}, {}, {}};
}

std::optional<V2Span> v2Bold(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return V2Span{text, QColor(tv_frame_style::kV2BoldV2SpanDarkSlateGray), 800, {}};
}

V2Item *v2Chip(const VaduChipLook &look)
{
    auto *wrap = new V2Wrap(vaduChipItem(look, 1e6));
    wrap->setObjectName(QStringLiteral("v2-chip"));
    return wrap;
}
