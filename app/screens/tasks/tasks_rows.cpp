/*
 * Shows tasks grouped by section, either as cards or as a table, painted by hand in a list view.
 * The model flattens sections and tasks into entries, caches a height per entry for a single
 * width, and paints an entry through the helpers in `tasks_rows`. Those helpers take a null
 * painter too: the same layout code then measures a card or finds the translation switch without
 * drawing, so sizes and click areas follow the picture. The delegate forwards painting and sizes
 * to the model. The view fixes its own height to the sum of the rows and refits whenever the model
 * signals a change or its width changes.
 */
#include "screens/tasks/tasks_rows.h"

#include "core/media.h"
#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/translation/reader_translation.h"
#include "viewers/viewer_sources.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tasks_rows {

constexpr int kPad = 14;     // inside a card and the table
constexpr int kCardGap = 10; // between two cards
// Fixed heights: the next three are the table's column header, section band and task row, and
// `kHeadH` is the section head among cards. A card is the one row that has to be measured.
constexpr int kHeaderH = 40;
constexpr int kBandH = 38;
constexpr int kRowH = 58;
constexpr int kHeadH = 40;

// The JSON fields `updateTasks` passes on for merging. Entries are not regrouped after such a
// merge, so a field that decides a task's section would need more than being added here.
const QStringList kTranslated = {QStringLiteral("title"), QStringLiteral("excerpt")};

QFont font(qreal px, QFont::Weight weight = QFont::Normal)
{
    return KKitStyle::font(px, weight);
}

/// Up to `maxLines` lines of `text` at `width`, the last one cut with an ellipsis.
QStringList lines(const QString &text, const QFont &f, int width, int maxLines)
{
    QStringList out;
    if (text.isEmpty() || width <= 0)
        return out;
    QTextLayout layout(text, f);
    layout.beginLayout();
    QList<std::pair<int, int>> spans;
    bool more = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Tested after `createLine` succeeded, so `more` means that text is really left over. With
        // `maxLines` 2, a text of exactly two lines ends at the invalid third line and gets no
        // ellipsis; a longer one stops here with two spans.
        if (spans.size() == maxLines) {
            more = true;
            break;
        }
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    for (const auto &[start, length] : spans)
        out.append(text.mid(start, length).trimmed());
    // Elides everything from the start of the last kept line to the end of the text, not just that
    // line: the line alone fits the width and would get no ellipsis. The empty check covers a
    // `maxLines` of 0, where `last()` would have nothing to refer to.
    if (more && !out.isEmpty())
        out.last() = QFontMetrics(f).elidedText(text.mid(spans.last().first).simplified(),
                                                Qt::ElideRight, width);
    return out;
}

// Draws one line, elided to the width of `r`. Without a painter it does nothing, which lets the
// layout code call it unconditionally while measuring.
void text(QPainter *p, const QRect &r, const QString &s, const QFont &f, QColor colour,
          int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    if (!p)
        return;
    p->setFont(f);
    p->setPen(colour);
    p->drawText(r, flags | Qt::TextSingleLine,
                QFontMetrics(f).elidedText(s, Qt::ElideRight, r.width()));
}

/// The whole pixels a text needs: its exact advance rounded up, so that a box of this width
/// holds the text without eliding it (the rounded advance can fall short of a fractional one).
int textWidth(const QString &s, const QFont &f)
{
    return int(std::ceil(QFontMetricsF(f).horizontalAdvance(s)));
}

/// A fully rounded pill with `label` in `ink`; answers its width.
int pill(QPainter *p, QPoint at, int height, const QString &label, QColor ink, qreal fill,
         qreal border, int maxWidth)
{
    const QFont f = font(tasks_type::kPillBoldPx, QFont::Bold);
    // The 18 is the 9 pixels of padding on both sides that the text rectangle below takes off
    // again. A label 40 wide gives a pill of 58; with `maxWidth` 50 the pill is 50 and the label
    // is elided into 32.
    const int w = std::min(maxWidth, textWidth(label, f) + 18);
    if (p && w > 0) {
        const QRectF r(at.x(), at.y(), w, height);
        p->setRenderHint(QPainter::Antialiasing);
        // A `border` of 0 means no outline at all. The half-pixel inset below centres the
        // one-pixel pen on whole pixels and keeps the outline inside the box.
        p->setPen(border > 0 ? QPen(taskspal::withAlpha(ink, border), 1) : Qt::NoPen);
        p->setBrush(taskspal::withAlpha(ink, fill));
        p->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), height / 2.0, height / 2.0);
        text(p, r.toRect().adjusted(9, 0, -9, 0), label, f, ink, Qt::AlignCenter);
    }
    return w;
}

/// A meta chip; answers its width.
int chip(QPainter *p, QPoint at, const KMetaChipData &data, int maxWidth)
{
    // The size is worked out even without a painter, because callers place the next item by the
    // returned width.
    const QSize size = KMetaChipPaint::size(data, maxWidth);
    if (p)
        KMetaChipPaint::paint(*p, QRect(at, size), data);
    return size.width();
}

// A round picture of the person, or the initial on a filled circle as long as there is no picture
// to show.
void avatar(QPainter *p, KRecordPictures *pictures, QRect r, const QString &photo,
            const QString &name, qreal dpr)
{
    // Leaving before the picture lookup also means that measuring and hit testing never ask for a
    // tile.
    if (!p)
        return;
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(taskspal::kAvatarFill);
    p->drawEllipse(r);
    // A null tile falls through to the initial, and the lookup is repeated at the next paint. The
    // view gives the pictures a callback that updates the viewport.
    if (pictures && !photo.isEmpty()) {
        const QPixmap tile = pictures->tile(KMedia::absolute(photo), true, r.width(), dpr);
        if (!tile.isNull()) {
            p->drawPixmap(r, tile);
            return;
        }
    }
    QFont f = font(r.height() * 0.45, QFont::Bold);
    text(p, r, tasks::taskInitial(name), f, taskspal::kSlate, Qt::AlignCenter);
}

void icon(QPainter *p, QRect r, const QString &name, QColor colour)
{
    if (p)
        KIcons::named(name, colour).paint(p, r);
}

/// The section head: accent bar, label, count chip.
void sectionHead(QPainter *p, QRect r, const tasks::TasksSection &section, int count, bool compact)
{
    if (!p)
        return;
    const QColor accent = taskspal::accentColour(section.accent);
    // The compact form is the one used inside the table's bands.
    const int barH = compact ? 14 : 20;
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(accent);
    p->drawRoundedRect(QRectF(r.left(), r.center().y() - barH / 2.0, 4, barH), 2, 2);
    const QFont f = font(compact ? 13 : 15, QFont::Bold);
    const QString &label = section.label;
    // Keeps 60 pixels back from a long label for the bar, the gaps and the count. The text box
    // gets 2 pixels more than the measured width, and the chip starts 8 pixels after the label's
    // end.
    const int lw = std::min(textWidth(label, f), r.width() - 60);
    text(p, QRect(r.left() + 12, r.top(), lw + 2, r.height()), label, f, accent);
    const KMetaChipData data{QString::number(count), {}, accent};
    const QSize size = KMetaChipPaint::size(data, 60);
    KMetaChipPaint::paint(
        *p, QRect(QPoint(r.left() + 20 + lw, r.center().y() - size.height() / 2), size), data);
}

// What the painting of a row needs besides the task. The pointers are borrowed for the one call;
// `pictures` may be null, as it is when a height is measured. `original` chooses the original text
// over the translation.
struct Ctx {
    const TasksRowTexts *texts;
    bool original;
    KRecordPictures *pictures;
    qreal dpr;
};

/// A task card; answers its height (without the gap). `toggle` gets the switch's rectangle.
int card(QPainter *p, QRect r, const tasks::TasksRow &task, const Ctx &c, QRect *toggle)
{
    const bool personal = task.personal;
    const QString &bucket = task.bucket;
    const int inner = r.width() - 2 * kPad;
    const int x = r.left() + kPad;
    int y = r.top() + kPad;
    // 1: scope chip, id, status pill.
    const KMetaChipData scope{
        personal ? c.texts->personal : c.texts->official,
        KIcons::named(personal ? QStringLiteral("lock_person") : QStringLiteral("apartment"),
                      personal ? taskspal::kPersonal : taskspal::kOfficial),
        personal ? taskspal::kPersonal : taskspal::kOfficial};
    const QString &status = task.statusLabel;
    const QFont small = font(tasks_type::kTasksRowSmallPx);
    // Needed before the pill is drawn, since the id between chip and pill gets what is left. It
    // repeats the sum in `pill`, which measures with `kPillBoldPx`: if the two font sizes drift
    // apart, the pill either elides its label or ends short of the right edge.
    const int statusW =
        status.isEmpty()
            ? 0
            : std::min(inner / 2, textWidth(status, font(tasks_type::kTasksRowsCardStatusWBoldPx,
                                                         QFont::Bold)) +
                                      18);
    int cx = x + chip(p, QPoint(x, y), scope, inner / 2) + 8;
    // With `inner` 300, a chip of 90 and a pill of 70, the id gets 300 - 70 - 8 - 98 = 124 pixels.
    // On a narrow card the remainder can go negative, hence the floor of 0.
    text(p, QRect(cx, y, std::max(0, x + inner - statusW - 8 - cx), 22),
         QStringLiteral("#") + task.idText, small, taskspal::kMuted);
    if (!status.isEmpty())
        pill(p, QPoint(x + inner - statusW, y), 22, status,
             taskspal::statusColour(task.statusColor), 0.12, 0.35, statusW);
    y += 22 + 8;
    // 2: title (two lines), excerpt, translation switch.
    const QFont titleFont = font(tasks_type::kTasksRowsCardTitleBoldPx, QFont::Bold);
    // An empty title yields no lines and takes no height.
    const QStringList title = lines(task.title.text(c.original), titleFont, inner, 2);
    const int lineH = QFontMetrics(titleFont).height();
    for (const QString &line : title) {
        text(p, QRect(x, y, inner, lineH), line, titleFont, taskspal::kDark);
        y += lineH;
    }
    const QString &excerpt = task.excerpt.text(c.original);
    if (!excerpt.isEmpty()) {
        y += 2;
        // Line breaks in the excerpt are folded into spaces, because it gets a single elided line.
        text(p, QRect(x, y, inner, 18), excerpt.simplified(), font(tasks_type::kTasksRowTextPx),
             taskspal::kMuted);
        y += 18;
    }
    if (task.cardTranslated()) {
        // The label names what a click will bring, so it is the opposite of what is being shown.
        const QString label = c.original ? c.texts->showTranslation : c.texts->showOriginal;
        const QFont f = font(tasks_type::kTasksRowsCardDemiBoldPx, QFont::DemiBold);
        // The box starts 4 below `y` and is 20 high, which is the 24 that `y` moves on by. Its
        // width includes the 20 pixels in front of the label that hold the icon.
        const QRect tr(x, y + 4, std::min(inner, textWidth(label, f) + 22), 20);
        icon(p, QRect(tr.left(), tr.top() + 3, 14, 14), QStringLiteral("translate"),
             taskspal::kOfficial);
        text(p, tr.adjusted(20, 0, 0, 0), label, f, taskspal::kOfficial);
        // Written with or without a painter, and left untouched when the card has no switch. The
        // caller has to start with an empty rectangle to tell the two apart.
        if (toggle)
            *toggle = tr;
        y += 24;
    }
    // 3: person and priority.
    const QString &name = task.assignedName;
    const QString &priority = task.priorityLabel;
    if (!name.isEmpty() || !priority.isEmpty()) {
        y += 8;
        int px = x;
        if (!name.isEmpty()) {
            avatar(p, c.pictures, QRect(px, y + 1, 24, 24), task.assignedPhoto, name, c.dpr);
            const QFont f = font(tasks_type::kTasksRowsCardBoldPx, QFont::Bold);
            // Half the card at most, so that a long name leaves room for the priority chip. The 30
            // used around it is the avatar's 24 plus a gap of 6.
            const int w = std::min(textWidth(name, f) + 2, inner / 2);
            text(p, QRect(px + 30, y, w, 26), name, f, taskspal::kDark);
            px += 30 + w + 10;
        }
        if (!priority.isEmpty()) {
            const KMetaChipData data{priority, {}, taskspal::priorityColour(task.priorityColor)};
            // The chip may use the rest of the line, but is offered at least 40 pixels even when
            // the name has taken nearly everything.
            const QSize size = KMetaChipPaint::size(data, std::max(40, x + inner - px));
            if (p)
                KMetaChipPaint::paint(*p, QRect(QPoint(px, y + (26 - size.height()) / 2), size),
                                      data);
        }
        y += 26;
    }
    // 4: due date with its bucket, creation date.
    const QString &due = task.dueAt;
    const QString &created = task.createdAt;
    const bool marked = task.marked();
    if (!due.isEmpty() || !created.isEmpty()) {
        y += 8;
        int px = x;
        if (!due.isEmpty()) {
            const QColor colour = taskspal::bucketColour(bucket);
            icon(p, QRect(px, y + 3, 16, 16), QStringLiteral("schedule"), colour);
            const QFont f = font(tasks_type::kTasksRowsCardDemiBoldPx2, QFont::DemiBold);
            const int w = std::min(textWidth(due, f) + 2, inner / 2);
            text(p, QRect(px + 20, y, w, 22), due, f, colour);
            px += 20 + w + 8;
            // The bucket chip appears for marked tasks alone; for the others the colour of the
            // date is the only trace of the bucket. `px` moves past the chip so that the creation
            // date starts after it.
            if (marked && !task.bucketLabel.isEmpty())
                px += chip(p, QPoint(px, y + 2), {task.bucketLabel, {}, colour},
                           std::max(30, x + inner - px)) +
                      8;
        }
        if (!created.isEmpty()) {
            // Comes last and takes whatever width remains, so this is the text that gets elided
            // first on a narrow card.
            const QString line = c.texts->createdAt + QStringLiteral(": ") + created;
            text(p, QRect(px, y, std::max(0, x + inner - px), 22), line, small, taskspal::kMuted);
        }
        y += 22;
    }
    y += kPad;
    return y - r.top();
}

// Needs a real painter, unlike `text` and `icon`; `paintRow` checks before calling.
void cardFrame(QPainter *p, QRect r, bool overdue)
{
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(taskspal::kBorder, 1));
    p->setBrush(overdue ? taskspal::kOverdueCard : taskspal::kCard);
    const qreal radius = KTheme::kRadiusCard;
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

/// The table's frame around one of its rows: the sides, and the rounded top or bottom on the
/// first and the last row.
void tableFrame(QPainter *p, QRect r, bool first, bool last, QColor fill)
{
    p->setRenderHint(QPainter::Antialiasing);
    const qreal radius = KTheme::kRadiusCard;
    QPainterPath path;
    // On a side where the table goes on, the box reaches one radius beyond the row, so its round
    // corners fall outside the clip and straight sides remain. With a radius of 12, a middle row
    // from 100 to 158 is drawn as a box from 88 to 170.
    const QRectF box = QRectF(r).adjusted(0.5, first ? 0.5 : -radius, -0.5, last ? -0.5 : radius);
    path.addRoundedRect(box, radius, radius);
    p->save();
    // This replaces the painter's current clip, so the `save` and `restore` around it are what
    // bring the old one back.
    p->setClipRect(r);
    p->setPen(QPen(taskspal::kBorder, 1));
    p->setBrush(fill);
    p->drawPath(path);
    // Each row after the first draws the divider at its own top edge; none draws one at its
    // bottom, so lines are not doubled.
    if (!first) {
        p->setPen(QPen(taskspal::kBorder, 1));
        p->drawLine(QPointF(r.left() + 1, r.top() + 0.5), QPointF(r.right() - 1, r.top() + 0.5));
    }
    p->restore();
}

// Without a painter this works out the switch's rectangle and stops there. The height is fixed, so
// nothing is returned.
void tableRow(QPainter *p, QRect r, const tasks::TasksRow &task, const Ctx &c, QRect *toggle)
{
    // The same inset and split as in the header row of `paintRow`; changing one without the other
    // would shift the columns against their titles.
    const QList<QRect> cells = tasksCells(r.adjusted(kPad, 0, -kPad, 0));
    const QString &bucket = task.bucket;
    // Two lines of text hang from here: the first 20 high, the second 21 further down and 18 high.
    // They end at 9 + 21 + 18 = 48 of the row's 58 pixels.
    const int top = r.top() + 9;
    // 1: padlock, title, id and the translation switch.
    QRect c1 = cells[0];
    int tx = c1.left();
    if (task.personal) {
        icon(p, QRect(tx, top + 2, 14, 14), QStringLiteral("lock"), taskspal::kPersonal);
        tx += 18;
    }
    text(p, QRect(tx, top, c1.right() - tx, 20), task.title.text(c.original),
         font(tasks_type::kTableRowBoldPx, QFont::Bold), taskspal::kDark);
    const QFont small = font(tasks_type::kTasksRowSmallPx);
    const QString id = QStringLiteral("#") + task.idText;
    const int idW = textWidth(id, small) + 2;
    text(p, QRect(c1.left(), top + 21, idW, 18), id, small, taskspal::kMuted);
    // The table shows no excerpt, so a translated title alone decides about the switch here,
    // whereas a card asks `cardTranslated`.
    if (task.title.differs()) {
        const QString label = c.original ? c.texts->showTranslation : c.texts->showOriginal;
        const QFont f = font(tasks_type::kTableRowDemiBoldPx, QFont::DemiBold);
        // Starts 10 pixels after the id and may not leave the first column: in a cell of 200 with
        // an id of 40, at most 150 remain.
        const QRect tr(c1.left() + idW + 10, top + 21,
                       std::min(c1.width() - idW - 10, textWidth(label, f) + 20), 18);
        icon(p, QRect(tr.left(), tr.top() + 2, 14, 14), QStringLiteral("translate"),
             taskspal::kOfficial);
        text(p, tr.adjusted(18, 0, 0, 0), label, f, taskspal::kOfficial);
        if (toggle)
            *toggle = tr;
    }
    // The switch is settled by now, and the cells below dereference the painter.
    if (!p)
        return;
    // 2: the person.
    const QString &name = task.assignedName;
    const QRect c2 = cells[1];
    if (name.isEmpty()) {
        text(p, QRect(c2.left(), r.top(), c2.width(), r.height()), QStringLiteral("—"), small,
             taskspal::kMuted);
    } else {
        avatar(p, c.pictures, QRect(c2.left(), r.center().y() - 10, 20, 20), task.assignedPhoto,
               name, c.dpr);
        text(p, QRect(c2.left() + 26, r.top(), c2.width() - 26, r.height()), name,
             font(tasks_type::kTasksRowTextPx), taskspal::kDark);
    }
    // 3: the due date and its bucket.
    const QRect c3 = cells[2];
    const QString &due = task.dueAt;
    const bool overdue = task.overdue();
    const bool marked = overdue || bucket == u"today";
    const QString &bucketLabel = task.bucketLabel;
    // With a bucket chip the date moves up to the first text line and the chip takes the second.
    // Without one the date is centred over the full row height.
    const int dueTop = marked && !bucketLabel.isEmpty() ? top : r.top();
    const int dueH = marked && !bucketLabel.isEmpty() ? 20 : r.height();
    text(p, QRect(c3.left(), dueTop, c3.width(), dueH), due.isEmpty() ? QStringLiteral("—") : due,
         font(tasks_type::kTasksRowTextPx, overdue ? QFont::Bold : QFont::Normal),
         due.isEmpty() ? taskspal::kMuted : (overdue ? taskspal::kDanger : taskspal::kDark));
    if (marked && !bucketLabel.isEmpty())
        chip(p, QPoint(c3.left(), top + 21), {bucketLabel, {}, taskspal::bucketColour(bucket)},
             c3.width());
    // 4: priority, 5: status, 6: created.
    const QString &priority = task.priorityLabel;
    if (!priority.isEmpty()) {
        const KMetaChipData data{priority, {}, taskspal::priorityColour(task.priorityColor)};
        const QSize size = KMetaChipPaint::size(data, cells[3].width());
        KMetaChipPaint::paint(
            *p, QRect(QPoint(cells[3].left(), r.center().y() - size.height() / 2), size), data);
    }
    const QString &status = task.statusLabel;
    if (!status.isEmpty())
        pill(p, QPoint(cells[4].left(), r.center().y() - 11), 22, status,
             taskspal::statusColour(task.statusColor), 0.10, 0, cells[4].width());
    text(p, QRect(cells[5].left(), r.top(), cells[5].width(), r.height()), task.createdAt, small,
         taskspal::kMuted);
}

} // namespace tasks_rows

// Splits a row into six cells by `kTasksColumnWeights`, with 10 pixels between neighbours. A row
// too narrow for the five gaps gives cells of width 0.
QList<QRect> tasksCells(const QRect &row)
{
    constexpr int kGap = 10;
    int total = 0;
    for (int w : kTasksColumnWeights)
        total += w;
    const int usable = std::max(0, row.width() - kGap * 5);
    QList<QRect> out;
    int x = row.left();
    int acc = 0;
    for (int i = 0; i < 6; ++i) {
        // Both edges come from the running sum of weights, so rounding does not add up and the
        // last cell ends exactly at the usable width. Three equal weights over 100 pixels would
        // give edges at 0, 33, 66 and 100, that is widths of 33, 33 and 34.
        const int start = usable * acc / total;
        acc += kTasksColumnWeights[i];
        const int end = usable * acc / total;
        out.append(QRect(x + start, row.top(), end - start, row.height()));
        x += kGap;
    }
    return out;
}

// ---- model

TasksRowsModel::TasksRowsModel(QObject *parent) : QAbstractListModel(parent) {}

// Builds the flat row list from the current mode, sections and tasks: the header in table mode,
// then each group's head followed by its tasks. Without groups the list is empty, and the table
// shows no header either. It changes no member, so `appendTasks` can compare its result with the
// rows still held.
std::vector<TasksRowsModel::Entry> TasksRowsModel::entriesFor() const
{
    std::vector<Entry> out;
    const QList<tasks::TasksGroup> groups = tasks::tasksGroups(m_sections, m_tasks);
    if (groups.isEmpty())
        return out;
    if (m_mode == TasksRowMode::Table)
        out.push_back({Kind::Header, -1, -1, 0});
    for (const tasks::TasksGroup &group : groups) {
        // The entry stores the section's position in `m_sections`, the first one if a key occurs
        // twice, because painting and `data` look the section up there.
        int index = 0;
        for (int i = 0; i < m_sections.size(); ++i) {
            if (m_sections[i].key == group.section.key) {
                index = i;
                break;
            }
        }
        out.push_back({Kind::Section, index, -1, int(group.tasks.size())});
        for (int task : group.tasks)
            out.push_back({Kind::Task, index, task, 0});
    }
    return out;
}

// -1 stands for "not measured yet". `m_heights` must have one slot per entry, so this has to
// follow any rebuild of `m_entries`.
void TasksRowsModel::forgetHeights()
{
    m_heights.assign(m_entries.size(), -1);
}

void TasksRowsModel::setContent(QList<tasks::TasksSection> sections,
                                const QList<kjson::Object> &tasks, TasksRowTexts texts)
{
    // The order matters: tasks are parsed before `entriesFor` groups them, and the heights are
    // reset before `endResetModel`, whose signal makes the view read every height at once.
    // `m_original` is not cleared, so a task switched to its original text stays so when it is
    // loaded again.
    beginResetModel();
    m_sections = std::move(sections);
    m_answers = tasks;
    m_tasks.clear();
    for (const kjson::Object &task : tasks)
        m_tasks.append(tasks::TasksRow::fromJson(task));
    m_texts = std::move(texts);
    m_entries = entriesFor();
    forgetHeights();
    endResetModel();
}

void TasksRowsModel::appendTasks(const QList<kjson::Object> &more)
{
    if (more.isEmpty())
        return;
    // `m_answers` and `m_tasks` run in parallel. New tasks go to the end of both, so the task
    // indices in existing entries stay valid, and the row comparison below depends on that.
    m_answers.append(more);
    for (const kjson::Object &task : more)
        m_tasks.append(tasks::TasksRow::fromJson(task));
    std::vector<Entry> next = entriesFor();
    // The rows shown are a subsequence of the new ones (a page only adds tasks and sections):
    // insert each run of new rows where it stands, and refresh the counts of the heads.
    std::vector<Entry> old = std::move(m_entries);
    std::vector<int> oldHeights = std::move(m_heights);
    m_entries.clear();
    m_heights.clear();
    // Leaves out the count: a section head whose count grew is still the same row and is refreshed
    // instead of inserted.
    const auto sameRow = [](const Entry &a, const Entry &b) {
        return a.kind == b.kind && a.group == b.group && a.task == b.task;
    };
    // `i` walks the new rows and `j` the old ones. Old rows head A, task 0, head B, task 1 plus a
    // new task 2 in A: head A matches and reports its count going from 1 to 2, task 0 matches,
    // task 2 is inserted as row 2, and the rest match again.
    size_t j = 0;
    for (size_t i = 0; i < next.size();) {
        if (j < old.size() && sameRow(old[j], next[i])) {
            const bool counted = old[j].count != next[i].count;
            m_entries.push_back(next[i]);
            // Known heights are carried over, so a further page costs only the measuring of its
            // own rows. Entries and heights grow in step because the view's handlers for the
            // signals sent here call `rowHeight`.
            m_heights.push_back(oldHeights[j]);
            if (counted) {
                const QModelIndex at = index(int(m_entries.size()) - 1);
                Q_EMIT dataChanged(at, at);
            }
            ++i;
            ++j;
            continue;
        }
        size_t end = i;
        // The run ends at the next old row, or at the end of the list once the old rows are used
        // up.
        while (end < next.size() && !(j < old.size() && sameRow(old[j], next[end])))
            ++end;
        const int first = int(m_entries.size());
        // Qt expects the last row inclusive: three new rows at position 2 are announced as 2 to 4.
        beginInsertRows({}, first, first + int(end - i) - 1);
        for (size_t k = i; k < end; ++k) {
            m_entries.push_back(next[k]);
            m_heights.push_back(-1);
        }
        endInsertRows();
        i = end;
    }
}

void TasksRowsModel::updateTasks(const QList<std::pair<QString, kjson::Object>> &updates)
{
    if (updates.isEmpty())
        return;
    // The merge works on a JSON array, so the answers are copied into one in their own order;
    // index `i` then means the same task in `rows`, `m_answers` and `m_tasks`.
    kjson::Array rows;
    for (const kjson::Object &task : std::as_const(m_answers))
        rows.push_back(task);
    updateReaderTranslationFields(rows, updates, tasks_rows::kTranslated);
    QSet<QString> changed;
    for (const auto &update : updates)
        changed.insert(update.first);
    for (int i = 0; i < m_answers.size(); ++i) {
        const kjson::Object *o = kjson::obj(&rows[size_t(i)]);
        // Updates are matched by the id as text. An id that belongs to no task here changes
        // nothing.
        if (o && changed.contains(m_tasks[i].idText)) {
            m_answers[i] = *o;
            m_tasks[i] = tasks::TasksRow::fromJson(*o);
        }
    }
    // A second pass, so that all tasks are up to date before the first signal makes the view
    // measure again. The new text may wrap differently, hence the forgotten height.
    for (int row = 0; row < entryCount(); ++row) {
        const Entry &e = m_entries[size_t(row)];
        if (e.kind == Kind::Task && changed.contains(m_tasks[e.task].idText)) {
            m_heights[size_t(row)] = -1;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

void TasksRowsModel::setMode(TasksRowMode mode)
{
    // Without this check, setting the current mode again would reset the view and throw away all
    // heights.
    if (mode == m_mode)
        return;
    beginResetModel();
    m_mode = mode;
    m_entries = entriesFor();
    forgetHeights();
    endResetModel();
}

int TasksRowsModel::rowOf(qint64 id) const
{
    for (int row = 0; row < entryCount(); ++row) {
        const Entry &e = m_entries[size_t(row)];
        if (e.kind == Kind::Task && m_tasks[e.task].id == id)
            return row;
    }
    return -1;
}

// Flips a task between translation and original; rows that are not tasks are ignored. The choice
// is kept by id rather than by row, so it survives a change of mode and newly inserted rows.
void TasksRowsModel::toggleOriginal(int row)
{
    if (row < 0 || row >= entryCount() || m_entries[size_t(row)].kind != Kind::Task)
        return;
    const QString &id = m_tasks[m_entries[size_t(row)].task].idText;
    // `remove` tells whether the id was there: the first call finds nothing and inserts it, the
    // second takes it out again.
    if (!m_original.remove(id))
        m_original.insert(id);
    m_heights[size_t(row)] = -1;
    Q_EMIT dataChanged(index(row), index(row));
}

// Measures on first request and then answers from the cache. `row` must be a valid row, as it is
// not checked here.
int TasksRowsModel::rowHeight(int row, int width) const
{
    // The cache serves one width at a time. Callers that alternate between two widths would have
    // every card measured again on each change.
    if (width != m_width) {
        m_width = width;
        m_heights.assign(m_entries.size(), -1);
    }
    // Taken after the reset above, which may move the vector's storage.
    int &h = m_heights[size_t(row)];
    if (h < 0) {
        ++m_measured;
        h = [&] {
            const Entry &e = m_entries[size_t(row)];
            switch (e.kind) {
            case Kind::Header:
                return tasks_rows::kHeaderH;
            case Kind::Section:
                return m_mode == TasksRowMode::Table ? tasks_rows::kBandH : tasks_rows::kHeadH;
            case Kind::Task:
                break;
            }
            if (m_mode == TasksRowMode::Table)
                return tasks_rows::kRowH;
            const tasks_rows::Ctx c{&m_texts, showsOriginal(m_tasks[e.task].idText), nullptr, 1.0};
            // A dry run of the painting code with no painter and no pictures. The gap below the
            // card belongs to the row, and `paintRow` takes it off again.
            return tasks_rows::card(nullptr, QRect(0, 0, width, 0), m_tasks[e.task], c, nullptr) +
                   tasks_rows::kCardGap;
        }();
    }
    return h;
}

// Paints a row and answers the rectangle of its translation switch, in the coordinates of `rect`.
// It is empty for heads, for tasks without a switch and for a row out of range. With a null
// painter nothing is drawn, which is how the view does its hit testing.
QRect TasksRowsModel::paintRow(QPainter *p, int row, const QRect &rect, qreal dpr) const
{
    QRect toggle;
    if (row < 0 || row >= entryCount())
        return toggle;
    const Entry &e = m_entries[size_t(row)];
    const bool table = m_mode == TasksRowMode::Table;
    const bool last = row == entryCount() - 1;
    switch (e.kind) {
    case Kind::Header: {
        if (!p)
            return toggle;
        tasks_rows::tableFrame(p, rect, true, last, taskspal::kCard);
        const QList<QRect> cells =
            tasksCells(rect.adjusted(tasks_rows::kPad, 0, -tasks_rows::kPad, 0));
        // Stops at the shorter of the six columns and the supplied header texts.
        for (int i = 0; i < 6 && i < m_texts.header.size(); ++i)
            tasks_rows::text(p, cells[i], m_texts.header[i].toUpper(),
                             tasks_rows::font(tasks_type::kPaintRowBoldPx, QFont::Bold),
                             taskspal::kMuted);
        return toggle;
    }
    case Kind::Section:
        if (!p)
            return toggle;
        if (table)
            tasks_rows::tableFrame(p, rect, false, last, KRole::kSurfaceSubtle);
        tasks_rows::sectionHead(p,
                                table ? rect.adjusted(tasks_rows::kPad, 0, -tasks_rows::kPad, 0)
                                      : rect.adjusted(2, 0, 0, 0),
                                m_sections[e.group], e.count, table);
        return toggle;
    case Kind::Task:
        break;
    }
    const tasks::TasksRow &task = m_tasks[e.task];
    const tasks_rows::Ctx c{&m_texts, showsOriginal(task.idText), m_pictures, dpr};
    if (table) {
        if (p)
            tasks_rows::tableFrame(p, rect, false, last, taskspal::kCard);
        tasks_rows::tableRow(p, rect, task, c, &toggle);
        return toggle;
    }
    // The counterpart of the gap added in `rowHeight`: a row of 88 pixels holds a card of 78.
    const QRect box = rect.adjusted(0, 0, 0, -tasks_rows::kCardGap);
    if (p)
        tasks_rows::cardFrame(p, box, task.overdue());
    tasks_rows::card(p, box, task, c, &toggle);
    return toggle;
}

int TasksRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : entryCount();
}

QVariant TasksRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entryCount())
        return {};
    const Entry &e = m_entries[size_t(index.row())];
    if (e.kind != Kind::Task) {
        if (role == Qt::AccessibleTextRole && e.kind == Kind::Section)
            return m_sections[e.group].label;
        return {};
    }
    const tasks::TasksRow &task = m_tasks[e.task];
    switch (role) {
    case KeyRole:
        // The key `rectOfKey` searches for, such as "tasks_row_42" for the id text 42.
        return QStringLiteral("tasks_row_") + task.idText;
    case Qt::AccessibleTextRole:
    case Qt::DisplayRole:
        // Follows the switch, so assistive tools read the title in the form that is on screen.
        return task.title.text(showsOriginal(task.idText));
    default:
        return {};
    }
}

// ---- delegate

TasksRowsDelegate::TasksRowsDelegate(TasksRowsModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

void TasksRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The helpers change font, pen, brush and render hints without restoring them, so it is done
    // here for the whole row.
    painter->save();
    m_model->paintRow(painter, index.row(), option.rect, painter->device()->devicePixelRatioF());
    painter->restore();
}

QSize TasksRowsDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Uses the viewport width, as `contentHeight` does; a different width here would discard the
    // height cache back and forth. It relies on the view being the delegate's parent.
    const auto *view = qobject_cast<const QListView *>(parent());
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {width, m_model->rowHeight(index.row(), width)};
}

// ---- view

TasksRowsView::TasksRowsView(QWidget *parent)
    : QListView(parent), m_model(new TasksRowsModel(this)), m_pictures(new KRecordPictures(this))
{
    setObjectName(QStringLiteral("tasks_cards"));
    setModel(m_model);
    setItemDelegate(new TasksRowsDelegate(m_model, this));
    m_model->setPictures(m_pictures);
    m_pictures->setHeaders(
        [](const QString &address) { return kview::authFor(KMedia::absolute(address)); });
    // Repaints everything rather than looking for the row, since one picture may belong to several
    // tasks.
    m_pictures->setRepaint([this](const QString &) { viewport()->update(); });
    setFrameShape(QFrame::NoFrame);
    // The view is made as tall as its content, so it needs no scroll bars of its own.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setUniformItemSizes(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // The height follows the rows at the view's own width (`fit`): asking other widths would
    // measure every row again.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto refit = [this] { fit(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, refit);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, refit);
    // A changed text can change a card's height, so the list has to lay out its items again before
    // the positions below it are right.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        scheduleDelayedItemsLayout();
        fit();
    });
}

void TasksRowsView::setMode(TasksRowMode mode)
{
    // The object name follows the mode. The new height needs no call here, because the model's
    // reset signal leads to `fit`.
    setObjectName(mode == TasksRowMode::Table ? QStringLiteral("tasks_table")
                                              : QStringLiteral("tasks_cards"));
    m_model->setMode(mode);
}

int TasksRowsView::contentHeight() const
{
    // Falls back on the widget's own width while the viewport has none.
    const int width = viewport()->width() > 0 ? viewport()->width() : this->width();
    int total = 0;
    for (int row = 0; row < m_model->entryCount(); ++row)
        total += m_model->rowHeight(row, width);
    return total;
}

QSize TasksRowsView::sizeHint() const
{
    return {QListView::sizeHint().width(), contentHeight()};
}

void TasksRowsView::fit()
{
    const int h = contentHeight();
    // `setFixedHeight` can lead straight back into `resizeEvent`; skipping an unchanged height
    // avoids needless layout work in the parent.
    if (h != height()) {
        setFixedHeight(h);
        updateGeometry();
    }
    viewport()->update();
}

void TasksRowsView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Height changes made by `fit` arrive here as well and must not start another round.
    // `m_fitWidth` is stored before `fit` runs, so a nested resize event already finds it up to
    // date.
    if (viewport()->width() != m_fitWidth) {
        m_fitWidth = viewport()->width();
        scheduleDelayedItemsLayout();
        fit();
    }
}

// The row's rectangle in viewport coordinates, or an empty one if no task has this key.
QRect TasksRowsView::rectOfKey(const QString &key) const
{
    for (int row = 0; row < m_model->entryCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (index.data(TasksRowsModel::KeyRole).toString() == key)
            return visualRect(index);
    }
    return {};
}

// Empty both when the task is not listed and when it has no switch.
QRect TasksRowsView::toggleRectOf(qint64 id) const
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return {};
    const QRect rect = visualRect(m_model->index(row));
    return m_model->paintRow(nullptr, row, rect, 1.0);
}

void TasksRowsView::press(int row, const QPoint &at)
{
    if (row < 0 || m_model->entry(row).kind != TasksRowsModel::Kind::Task)
        return;
    const QRect rect = visualRect(m_model->index(row));
    // Worked out afresh from the painting code, so the clickable area is the one drawn at the
    // row's current position and width. `at` and `rect` are both in viewport coordinates.
    const QRect toggle = m_model->paintRow(nullptr, row, rect, 1.0);
    if (!toggle.isEmpty() && toggle.contains(at)) {
        m_model->toggleOriginal(row);
        // The switch lies inside the row, so a click on it must not open the task as well.
        return;
    }
    Q_EMIT opened(m_model->tasks()[m_model->entry(row).task].id);
}

void TasksRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // Releasing the button over an area without a row does nothing; heads are sorted out in
        // `press`.
        if (index.isValid())
            press(index.row(), event->position().toPoint());
    }
    QListView::mouseReleaseEvent(event);
}

void TasksRowsView::keyPressEvent(QKeyEvent *event)
{
    // Enter is used up whenever there is a current row, even on a head, where nothing opens. Other
    // keys go to the list for its usual navigation.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        const int row = currentIndex().row();
        if (m_model->entry(row).kind == TasksRowsModel::Kind::Task)
            Q_EMIT opened(m_model->tasks()[m_model->entry(row).task].id);
        return;
    }
    QListView::keyPressEvent(event);
}

QList<KPaintedRowsAccess::Part> TasksRowsView::accessibleParts(int row) const
{
    QList<Part> parts;
    if (row < 0 || row >= m_model->entryCount())
        return parts;
    const QRect rect = visualRect(m_model->index(row));
    const QRect toggle = m_model->paintRow(nullptr, row, rect, 1.0);
    if (!toggle.isEmpty()) {
        // A switch is found on task rows alone, so the entry's task index is valid here; for heads
        // it is -1.
        const auto &task = m_model->tasks()[m_model->entry(row).task];
        parts.append({m_model->showsOriginal(task.idText) ? m_model->texts().showTranslation
                                                          : m_model->texts().showOriginal,
                      toggle});
    }
    return parts;
}

bool TasksRowsView::accessibleRowPressable(int row) const
{
    return row >= 0 && row < m_model->entryCount() &&
           m_model->entry(row).kind == TasksRowsModel::Kind::Task;
}

void TasksRowsView::accessiblePress(int row, int part)
{
    if (!accessibleRowPressable(row))
        return;
    // The switch is the one part a row can have, so any index from 0 up means it, and a negative
    // one means the row itself.
    if (part >= 0) {
        m_model->toggleOriginal(row);
        return;
    }
    Q_EMIT opened(m_model->tasks()[m_model->entry(row).task].id);
}
