/*
 * Builds the time tab and the history tab of a ticket as plain columns whose entries are drawn
 * with a painter instead of being made of child widgets. Each builder hands its list to a
 * `DadiRows` together with a pair of functions, one that gives a row's height for a width and one
 * that paints the row. The two functions of a pair work out the same geometry separately, so a
 * changed gap, padding or font size has to be changed in both. Height functions keep their costly
 * text measurements in a per-row cache, while paint functions measure again.
 */
#include "screens/dadi_ticket/ticket_history_tab.h"

#include "dadi/dadi.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/dadi_ticket/ticket_rows.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kHistGrey = KRole::kTextMuted;
const QColor kHistInk = KRole::kText;

constexpr int kTimePad = 10;
constexpr int kTimeFace = 30;
// Measured from the inner left edge to the face; the day text itself gets 6 px less, so it cannot
// touch the face.
constexpr int kDayColumn = 96;
constexpr int kBadgeGap = 6;
/// Below this room for the name the badges move to a second line.
constexpr int kLeastName = 80;

constexpr int kHistoryPad = 12;
constexpr int kHistoryFace = 38;

// Each badge adds its width and one gap, and the gap after the last one is taken off again: badges
// of 50 and 60 px give 50 + 6 + 60 + 6 - 6 = 116. An empty list gives 0, not -6.
int badgesWidth(const QStringList &badges)
{
    int width = 0;
    for (const QString &badge : badges)
        width += dadirow::badgeSize(badge).width() + kBadgeGap;
    return badges.isEmpty() ? 0 : width - kBadgeGap;
}

/// The least width that keeps a time line on one line.
int timeOneLineWidth(const DadiTicketTimeLine &entry)
{
    // The 8 is the gap between face and name, the 10 the gap between name and badges. The fixed
    // parts add up to 20 + 96 + 30 + 8 + 10 + 80 = 244, so badges of 116 px need a row of at least
    // 360.
    return 2 * kTimePad + kDayColumn + kTimeFace + 8 + 10 + badgesWidth(dadiTimeBadges(entry)) +
           kLeastName;
}

/// Whether the badges stand on their own line at this width.
bool timeTwoLines(const DadiTicketTimeLine &entry, int width)
{
    return width < timeOneLineWidth(entry);
}

// The cache holds the one-line width at 0 and the badge height at 1. Neither depends on `width`,
// so the same cache answers for another width without measuring again, but it fits only the entry
// it was filled from.
int timeHeight(const DadiTicketTimeLine &entry, DadiRowList::Cache &cache, int width)
{
    if (cache.empty())
        cache = {timeOneLineWidth(entry), dadirow::badgeSize(QStringLiteral("0")).height()};
    // With badges 22 px high a row takes 20 + 30 = 50 px, and 50 + 6 + 22 = 78 when the badges
    // wrap.
    int height = 2 * kTimePad + std::max(kTimeFace, cache[1]);
    // Must stay the same test as `timeTwoLines`, which the painter uses; otherwise the badges
    // would be painted on a line the row has no height for.
    if (width < cache[0])
        height += 6 + cache[1];
    return height;
}

void paintTime(QPainter &painter, const QRect &rect, const DadiTicketTimeLine &entry,
               KRecordPictures &pictures)
{
    dadirow::paintCard(painter, rect);
    const QRect inner = rect.adjusted(kTimePad, kTimePad, -kTimePad, -kTimePad);
    // Takes the full row width, not the inner one, because `timeOneLineWidth` already counts the
    // padding.
    const bool twoLines = timeTwoLines(entry, rect.width());
    const int lineHeight = std::max(kTimeFace, dadirow::badgeSize(QStringLiteral("0")).height());
    const QRect line(inner.left(), inner.top(), inner.width(), lineHeight);
    const QFont bold = KKitStyle::font(dadi_ticket_type::kPaintTimePx, QFont::Bold);
    painter.setFont(bold);
    painter.setPen(kHistInk);
    const QFontMetrics metrics(bold);
    const QRect day(line.left(), line.top(), kDayColumn - 6, line.height());
    painter.drawText(day, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(entry.day, Qt::ElideRight, day.width()));
    const int faceX = line.left() + kDayColumn;
    // `QRect::center` rounds down for even heights, which the + 1 makes up for: in a line at top 0
    // and 30 px high the centre is 14, and 14 - 15 + 1 puts the face at 0.
    dadirow::paintFace(painter,
                       QRect(faceX, line.center().y() - kTimeFace / 2 + 1, kTimeFace, kTimeFace),
                       entry.personName, entry.personPhoto, pictures);
    const QStringList badges = dadiTimeBadges(entry);
    const int nameX = faceX + kTimeFace + 8;
    // On two lines the name may use the whole rest of the line; on one line it stops 10 px before
    // the badges. The result can lie left of `nameX` in a very narrow row, hence the clamps to 0
    // below.
    const int nameRight = twoLines ? line.right() : line.right() - badgesWidth(badges) - 10;
    painter.setFont(bold);
    painter.setPen(kHistInk);
    painter.drawText(
        QRect(nameX, line.top(), std::max(0, nameRight - nameX), line.height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(entry.personName, Qt::ElideRight, std::max(0, nameRight - nameX)));
    const int badgeHeight = dadirow::badgeSize(QStringLiteral("0")).height();
    int x = twoLines ? nameX : line.right() - badgesWidth(badges) + 1;
    // `bottom()` is the last pixel inside the line, so + 7 leaves the 6 px gap that `timeHeight`
    // adds.
    const int y = twoLines ? line.bottom() + 7 : line.center().y() - badgeHeight / 2 + 1;
    for (qsizetype i = 0; i < badges.size(); ++i) {
        // Relies on the order in `dadiTimeBadges`, where the third badge exists only for an active
        // entry and is the dot.
        const bool dot = i == 2;
        x += dadirow::paintBadge(painter, QPoint(x, y), badges.at(i),
                                 dot ? QStringLiteral("primary") : QStringLiteral("light")) +
             kBadgeGap;
    }
}

// What remains to the right of the face: a row 400 px wide leaves 400 - 24 - 38 - 12 = 326.
int historyContentWidth(int width)
{
    return width - 2 * kHistoryPad - kHistoryFace - 12;
}

// Wraps the note in the content width less 16 for the box's side padding and 20 for the icon
// column, so 326 leaves 290. The floor of 20 keeps the wrap width positive in a tiny row.
// Measuring here, the one-line check in `historyHeight` and the painting each name their own font
// size constant; these must agree for the text to fit its box.
QRect noteTextRect(const QString &note, int contentWidth)
{
    const QFontMetrics metrics(KKitStyle::font(dadi_ticket_type::kNoteTextRectPx));
    return metrics.boundingRect(QRect(0, 0, std::max(20, contentWidth - 16 - 20), 100000),
                                Qt::TextWordWrap, note);
}

int historyHeight(const DadiTicketHistoryEntry &entry, DadiRowList::Cache &cache, int width)
{
    const QString &note = entry.notes;
    if (cache.empty()) {
        const QFont noteFont = KKitStyle::font(dadi_ticket_type::kHistoryHeightNotePx);
        // Index 0 is the note's width on a single line, or -1 for no note, 1 the height of a note
        // line and 2 the height of the footer line.
        cache = {note.isEmpty() ? -1 : KKitStyle::advance(noteFont, note),
                 QFontMetrics(noteFont).height(),
                 QFontMetrics(KKitStyle::font(dadi_ticket_type::kHistoryHeightPx)).height()};
    }
    const int content = historyContentWidth(width);
    int height = 24; // badge and step line
    if (cache[0] >= 0) {
        // Most notes fit on one line; only a longer one is wrapped to measure it.
        const bool oneLine = cache[0] <= std::max(20, content - 16 - 20);
        height += 6 + (oneLine ? cache[1] : noteTextRect(note, content).height()) + 12;
    }
    height += 6 + cache[2];
    // A row is never lower than its face. With a one-line note 18 px high and a footer of 16, the
    // height is 24 + (6 + 18 + 12) + (6 + 16) = 82, plus 24 of padding: 106.
    return 2 * kHistoryPad + std::max(kHistoryFace, height);
}

// Moves `y` down by the same steps that `historyHeight` sums: 24 for the badge line, 6 plus the
// note box if there is a note, then 6 and the footer.
void paintHistory(QPainter &painter, const QRect &rect, const DadiTicketHistoryEntry &entry,
                  KRecordPictures &pictures)
{
    dadirow::paintCard(painter, rect);
    const QRect inner = rect.adjusted(kHistoryPad, kHistoryPad, -kHistoryPad, -kHistoryPad);
    dadirow::paintFace(painter, QRect(inner.left(), inner.top(), kHistoryFace, kHistoryFace),
                       entry.actor, entry.actorPhoto, pictures);
    const int left = inner.left() + kHistoryFace + 12;
    const int content = historyContentWidth(rect.width());
    int y = inner.top();

    // The action badge, fully rounded, then the step.
    const QString &label = entry.actionLabel;
    const KToneColors colours = dadiActionColours(entry.action);
    const QFont badgeFont = KKitStyle::font(dadi_ticket_type::kPaintHistoryBadgePx, QFont::Bold);
    const QFontMetrics badgeMetrics(badgeFont);
    // The label gets 10 px on either side, but the badge never takes more than half the content,
    // which leaves room for the step. A longer label is elided: at 326 px of content the cap is
    // 163.
    const int badgeWidth = std::min(content / 2, badgeMetrics.horizontalAdvance(label) + 20);
    const QRect badge(left, y + 1, badgeWidth, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.bg);
    painter.drawRoundedRect(QRectF(badge), 11, 11);
    painter.setPen(colours.fg);
    painter.setFont(badgeFont);
    painter.drawText(badge, Qt::AlignCenter,
                     badgeMetrics.elidedText(label, Qt::ElideRight, badgeWidth - 16));
    const QFont stepFont = KKitStyle::font(dadi_ticket_type::kPaintHistoryStepPx, QFont::Bold);
    const int stepX = badge.right() + 9;
    const int stepWidth = std::max(0, left + content - stepX);
    painter.setFont(stepFont);
    painter.setPen(kHistInk);
    painter.drawText(QRect(stepX, y, stepWidth, 24), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(stepFont).elidedText(entry.step, Qt::ElideRight, stepWidth));
    y += 24;

    const QString &note = entry.notes;
    if (!note.isEmpty()) {
        y += 6;
        const QRect text = noteTextRect(note, content);
        // The box shrinks to a short note and stops at the content width for a long one; the 12 is
        // 6 px above and below the text.
        const QRect box(left, y, std::min(content, text.width() + 16 + 20), text.height() + 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KRole::kAttentionSoft);
        painter.drawRoundedRect(QRectF(box), 4, 4);
        const QColor brown = KRole::kAttentionDeep;
        painter.drawPixmap(QRect(box.left() + 8, box.top() + 6 + 2, 13, 13),
                           KIcons::pixmap(QStringLiteral("tag"), 13, brown,
                                          painter.device()->devicePixelRatioF()));
        painter.setPen(brown);
        painter.setFont(KKitStyle::font(dadi_ticket_type::kPaintHistoryPx));
        // The 2 spare pixels of width keep rounding from wrapping a line that fitted when it was
        // measured.
        painter.drawText(QRect(box.left() + 8 + 20, box.top() + 6, text.width() + 2, text.height()),
                         Qt::TextWordWrap, note);
        y = box.bottom() + 1;
    }
    y += 6;
    const QFont small = KKitStyle::font(dadi_ticket_type::kPaintHistoryPx2);
    painter.setFont(small);
    painter.setPen(kHistGrey);
    painter.drawText(
        QRect(left, y, content, QFontMetrics(small).height()), Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(small).elidedText(dadiHistoryFooter(entry), Qt::ElideRight, content));
}

// The layout must remain a `QVBoxLayout`, since both tab builders cast `host->layout()` to it
// without a check.
QWidget *histColumn(QWidget *parent, const char *name)
{
    auto *host = new QWidget(parent);
    host->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return host;
}

KKitLabel *histCentred(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new KKitLabel(text, dadi_ticket_type::kHistCentredLabelNormalPx, QFont::Normal,
                                kHistGrey, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

KToneColors dadiActionColours(const QString &action)
{
    // The floor's soft tones: a pause warns, a completion succeeds, a problem is a danger, a
    // reset is neutral; every other action (a start) the floor's blue.
    static constexpr KToneColors kBlue = kToneOn(KRole::kFloorAccent, DadiTokens::kInfoFill);
    // The entries are positional, so their order matters; blue fills two places.
    static constexpr KToneMap kActionTones{
        DadiTokens::kIdleSoft,
        kBlue,
        kBlue,
        DadiTokens::kOkSoft,
        kToneOn(DadiTokens::kWarnText, DadiTokens::kWarnSoft.bg),
        kToneOn(KRole::kFloorDanger, DadiTokens::kErrorSoft.bg),
    };
    // The match is exact and case-sensitive, so an empty or unknown action ends up as the accent
    // blue.
    const KToneKind kind = action == QLatin1String("pause")      ? KToneKind::Warning
                           : action == QLatin1String("complete") ? KToneKind::Success
                           : action == QLatin1String("problem")  ? KToneKind::Danger
                           : action == QLatin1String("reset")    ? KToneKind::Neutral
                                                                 : KToneKind::Accent;
    return kActionTones.of(kind);
}

// Empty parts are left out together with their separator: actor "A", no source and time "10:05"
// give "A  ·  10:05". With all three empty the result is empty.
QString dadiHistoryFooter(const DadiTicketHistoryEntry &entry)
{
    QStringList parts;
    for (const QString *part : {&entry.actor, &entry.source, &entry.atLabel}) {
        if (!part->isEmpty())
            parts << *part;
    }
    return parts.join(QStringLiteral("  ·  "));
}

// Used for measuring as well as painting, so both see the same badges. Production and justified
// time are present even when their text is empty; new badges belong after the dot, as `paintTime`
// finds it by index.
QStringList dadiTimeBadges(const DadiTicketTimeLine &entry)
{
    QStringList badges{QStringLiteral("⏱ ") + entry.production,
                       QStringLiteral("✎ ") + entry.justified};
    if (entry.active)
        badges << QStringLiteral("●");
    return badges;
}

QWidget *dadiTimeTab(const QList<DadiTicketTimeLine> &entries, const DadiTicketLabels &labels,
                     const DadiS &texts, QWidget *parent)
{
    QWidget *host = histColumn(parent, "dadi-time-tab");
    auto *layout = static_cast<QVBoxLayout *>(host->layout());
    auto *heading = new QWidget;
    auto *headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(KTheme::kSpaceXs);
    auto *title = new KKitLabel(labels.l("trp_title"), dadi_ticket_type::kDadiTimeTabTitleBlackPx,
                                QFont::Black, kHistInk, heading);
    title->setObjectName(QStringLiteral("dadi-time-title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    headingColumn->addWidget(title);
    // Without a description no label is created, so the heading keeps no blank line or extra
    // spacing for it.
    if (const QString desc = labels.l("trp_desc"); !desc.isEmpty()) {
        auto *description = new KKitLabel(desc, dadi_ticket_type::kDadiTimeTabDescriptionNormalPx,
                                          QFont::Normal, kHistGrey, heading);
        description->setObjectName(QStringLiteral("dadi-time-desc"));
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        headingColumn->addWidget(description);
    }
    QWidget *box = dadiWhiteBox(heading, 14, host);
    box->setObjectName(QStringLiteral("dadi-time-heading"));
    layout->addWidget(box);
    layout->addSpacing(KTheme::kSpaceS);
    // The heading is already in place here, so an empty list still shows it above the message.
    if (entries.isEmpty()) {
        QLabel *empty = histCentred(texts.empty(), host, "dadi-time-empty");
        empty->setContentsMargins(0, 16, 0, 16);
        layout->addWidget(empty);
        return host;
    }
    auto *rows = new DadiRows<DadiTicketTimeLine>(entries, {timeHeight, paintTime}, 6, host);
    rows->setObjectName(QStringLiteral("dadi-time-rows"));
    layout->addWidget(rows);
    return host;
}

// Unlike the time tab this one has no heading; an empty list leaves just the centred message.
QWidget *dadiHistoryTab(const QList<DadiTicketHistoryEntry> &entries,
                        const DadiTicketLabels &labels, const DadiS &texts, QWidget *parent)
{
    QWidget *host = histColumn(parent, "dadi-history-tab");
    auto *layout = static_cast<QVBoxLayout *>(host->layout());
    if (entries.isEmpty()) {
        QLabel *empty =
            histCentred(labels.l("history_empty", texts.empty()), host, "dadi-history-empty");
        empty->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(empty);
        return host;
    }
    auto *rows =
        new DadiRows<DadiTicketHistoryEntry>(entries, {historyHeight, paintHistory}, 8, host);
    rows->setObjectName(QStringLiteral("dadi-history-rows"));
    layout->addWidget(rows);
    return host;
}
