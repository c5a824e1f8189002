/*
 * Turns task records into the running cards and waiting rows of the now panel, then measures, lays
 * out and paints them. Tasks are filtered and sorted, resolved into faces (ready texts and
 * colours), and handed to a DxNowList, which derives its items from them for one width. Painting
 * reads those items, while transparent child tap targets are kept over them by index. After a
 * change of faces the order is taps, measures, layout, because the layout reads the measures by
 * the same index as the faces. A later snapshot goes into the existing lists when the panel's
 * shape still fits; otherwise the caller is told to build the panel again.
 */
#include "screens/automation_board/dx_v2_now.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr double kAccentWidth = 3;
constexpr double kCardPadLeft = 11;
constexpr double kCardPadRight = 12;
constexpr double kCardPadY = 10;
constexpr double kChipGap = 5;
constexpr double kChipLineGap = 4;
constexpr double kBarHeight = 4;
constexpr double kPosCell = 26;
constexpr double kRowPad = 8;
/// How far a row's second line (its chip and time under a long text) rises into the first.
constexpr double kRowSecondUp = 6;
// Sort place of a waiting task whose queue position is 0: it comes after positions 1 to 998.
constexpr int kUnplaced = 999;

struct Mark {
    char32_t mark;
    const char *icon;
};
// Characters that are drawn as icons instead of font glyphs. The match is on a single code point,
// so adding a pair here is enough for splitting, measuring and painting to follow.
constexpr Mark kMarks[] = {{U'\u21BB', "autorenew"},
                           {U'\u2713', "check"},
                           {U'\u2717', "close"},
                           {U'\u2699', "settings"},
                           {U'\u2605', "star"}};

QString iconOf(const QString &cluster)
{
    // A cluster of more than one code point, such as a mark followed by a variation selector or a
    // combining character, is not matched and stays text.
    const QList<uint> codes = cluster.toUcs4();
    if (codes.size() != 1)
        return {};
    for (const Mark &m : kMarks) {
        if (codes.front() == m.mark)
            return QString::fromLatin1(m.icon);
    }
    return {};
}

// A cheap test that spares unmarked text the grapheme walk in dxGlyphRuns. It may say yes to a
// text in which no cluster becomes an icon in the end; the walk then yields one text run.
bool hasMark(const QString &text)
{
    for (const Mark &m : kMarks) {
        if (text.contains(QString::fromUcs4(&m.mark, 1)))
            return true;
    }
    return false;
}

// This style and the ones below serve both the measuring and the painting. A font changed at only
// one of those places would make the reserved widths and line heights disagree with what is drawn.
DxStyle titleStyle(const QStringList &fam)
{
    return dxTs(fam, automation_board_type::kNowTitlePx, kText, 0, 600);
}
DxStyle chipStyle(const QStringList &fam)
{
    return dxTs(fam, automation_board_type::kNowChipPx, kText, 0, 600);
}
/// A row's trailing time: monospaced 11, muted.
DxStyle rowTimeStyle(const QStringList &fallback)
{
    return dxMono(fallback, automation_board_type::kNowRowTimePx, kMuted, 500);
}
DxStyle timeStyle(const QStringList &fallback)
{
    return dxMono(fallback, automation_board_type::kNowTimePx, kMuted, 500);
}
DxStyle progressStyle(const QStringList &fam)
{
    return dxTs(fam, automation_board_type::kNowProgressPx, kMuted);
}
DxStyle rowStyle(const QStringList &fam)
{
    return dxTs(fam, automation_board_type::kNowRowPx, kText);
}
DxStyle posStyle(const QStringList &fallback, QRgb color)
{
    return dxMono(fallback, automation_board_type::kNowPositionPx, color, 700);
}

/// Whether a text lays out on one line as its plain width says: no line or paragraph
/// separators, tabs, controls or objects.
bool isPlainLine(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || u == 0xFFFC)
            return false;
    }
    // An empty text counts as not plain, so twoLines sends it through the wrapping path, which
    // still answers with a line.
    return !text.isEmpty();
}

/// The first two lines of `text` wrapped at `width`, the second cut with an ellipsis.
/// `oneLine`: the text's width on one line when it is plain (else negative); a text that fits
/// with room to spare for a glyph's overhang is its one line without shaping it again.
QStringList twoLines(const QString &text, const QFont &font, double width, double oneLine)
{
    // Half the font's height is the spare room: with a height of 18, a title measured at 200 skips
    // the shaping from a width of 209 upward. Between 200 and 208 it is shaped, which is slower
    // but exact.
    if (oneLine >= 0 && oneLine + QFontMetricsF(font).height() / 2 <= width)
        return {text.trimmed()};
    // A long title is broken the same way at every snapshot and every layout pass of the
    // same width: the lines are kept (UI thread only).
    static QHash<QString, QStringList> kept;
    constexpr qsizetype kKeptLines = 4096;
    // Font and width are part of the key because either one moves the breaks. The 0x1f separators
    // keep the end of the text from running into the font's description.
    const QString key =
        text + QChar(0x1f) + font.key() + QChar(0x1f) + QString::number(width, 'f', 2);
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return it.value();
    // A full cache is emptied as a whole, which bounds its memory without tracking ages. Results
    // are handed out by value, so lists already returned outlive the clearing.
    if (kept.size() >= kKeptLines)
        kept.clear();
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    QStringList out;
    while (out.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's start and length are read, since it decides
        // where this line ends and thus where the next one starts.
        line.setLineWidth(width);
        if (out.size() == 1) {
            // The second line takes everything from its start to the end of the text, not just its
            // own wrapped part. That gives dxFit the overflow it needs to end the line with an
            // ellipsis.
            const QString rest = text.mid(line.textStart());
            out.append(dxFit(QFontMetricsF(font), rest, width));
        } else {
            out.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    layout.endLayout();
    // The result holds one or two lines, never none, so a card reserves at least one line's height
    // for its title.
    if (out.isEmpty())
        out.append(QString());
    kept.insert(key, out);
    return out;
}

} // namespace

// --- glyph text ------------------------------------------------------------------------------

QList<DxGlyphRun> dxGlyphRuns(const QString &text)
{
    // Splits the text into alternating text and icon runs. "★ Build" gives an icon run for the
    // star and then the text run " Build"; two marks side by side give two icon runs with no empty
    // text between them.
    QList<DxGlyphRun> runs;
    if (!hasMark(text)) {
        if (!text.isEmpty())
            runs.append({text, {}});
        return runs;
    }
    // The walk goes by grapheme cluster, so a letter and its combining accent, or a surrogate
    // pair, are never torn apart between two runs.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    QString pending;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString cluster = text.mid(start, end - start);
        start = end;
        const QString icon = iconOf(cluster);
        if (icon.isEmpty()) {
            pending += cluster;
            continue;
        }
        // The text gathered before a mark must go out first to keep the order; the exchange
        // empties it for the text after the mark.
        if (!pending.isEmpty())
            runs.append({std::exchange(pending, QString()), {}});
        runs.append({{}, icon});
    }
    if (!pending.isEmpty())
        runs.append({pending, {}});
    return runs;
}

// Has to follow the same rules as dxPaintGlyphText: measure() uses this width to decide whether a
// row needs a second line.
double dxGlyphWidth(const QString &text, const DxStyle &style)
{
    const QFontMetricsF fm(style.font);
    // An icon takes one pixel more than the font's pixel size, 14 for a 13 px font. A font set in
    // points reports -1 as its pixel size, and 12 is used then, giving 13.
    const int size = (style.font.pixelSize() > 0 ? style.font.pixelSize() : 12) + 1;
    double w = 0;
    for (const DxGlyphRun &run : dxGlyphRuns(text))
        w += run.icon.isEmpty() ? fm.horizontalAdvance(run.text) : size;
    return w;
}

void dxPaintGlyphText(QPainter &p, const QRectF &box, const QString &text, const DxStyle &style)
{
    const QFontMetricsF fm(style.font);
    // Centres the font's full height in the box and steps down to the baseline: in a box 34 high
    // with a font height of 16 and an ascent of 12, the baseline lies 9 + 12 = 21 below the top.
    const double baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
    const int size = (style.font.pixelSize() > 0 ? style.font.pixelSize() : 12) + 1;
    const double ellipsis = fm.horizontalAdvance(QStringLiteral("…"));
    p.setFont(style.font);
    p.setPen(style.color);
    double x = box.left();
    const QList<DxGlyphRun> runs = dxGlyphRuns(text);
    for (const DxGlyphRun &run : runs) {
        const double room = box.right() - x;
        if (!run.icon.isEmpty()) {
            // An icon is drawn whole or not at all. When it does not fit, an ellipsis takes its
            // place if there is room for one, and the rest of the text is dropped.
            if (size > room) {
                if (room >= ellipsis)
                    p.drawText(QPointF(x, baseline), QStringLiteral("…"));
                return;
            }
            // The pixmap is asked for at the device's pixel ratio and drawn into a target given in
            // logical pixels, so it stays sharp on dense screens without taking more room in the
            // line.
            const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
            const QPixmap icon = KIcons::pixmap(run.icon, size, style.color, dpr);
            p.drawPixmap(QRectF(x, box.top() + (box.height() - size) / 2, size, size), icon,
                         QRectF(icon.rect()));
            x += size;
            continue;
        }
        const double w = fm.horizontalAdvance(run.text);
        // The first text run that does not fit is cut, and painting ends there; going on would
        // draw later runs past the box.
        if (w > room) {
            p.drawText(QPointF(x, baseline), dxFit(fm, run.text, room));
            return;
        }
        p.drawText(QPointF(x, baseline), run.text);
        x += w;
    }
}

DxGlyphLine::DxGlyphLine(const QString &text, DxStyle style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Mouse events pass through to the widget beneath, so the line does not block a tap target it
    // lies on. As the text is only painted, the accessible name is what a screen reader gets.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
}

QSize DxGlyphLine::sizeHint() const
{
    const QFontMetricsF fm(m_style.font);
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + 4,
                 int(std::ceil(std::max(fm.height(), m_style.font.pixelSize() * 1.35))));
}

QSize DxGlyphLine::minimumSizeHint() const
{
    // The minimum width of 0 lets a layout squeeze the line as far as it must; painting then cuts
    // the text to the width that is left.
    return QSize(0, sizeHint().height());
}

void DxGlyphLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    dxPaintGlyphText(p, QRectF(rect()), m_text, m_style);
}

// --- chips -----------------------------------------------------------------------------------

QSizeF dxChipSize(const QString &text, const QStringList &families)
{
    const QFontMetricsF fm(chipStyle(families).font);
    // Adds 16 to the text's rounded width and 4 to its height: a text 40.3 wide gives a chip 41 +
    // 16 = 57 wide. Rounding up keeps a fraction of a pixel from cutting the last letter.
    return QSizeF(std::ceil(fm.horizontalAdvance(text)) + 16, std::ceil(fm.height()) + 4);
}

void dxPaintChip(QPainter &p, const QRectF &box, const QString &text, QRgb color,
                 const QStringList &families, bool solid)
{
    kPaintChip(p, box, dx_palette::dxChipIn(color, solid).withFamilies(families), text);
}

// --- task lists ------------------------------------------------------------------------------

QList<DxTaskRecord> dxRunningTasks(const QList<DxTaskRecord> &tasks)
{
    QList<DxTaskRecord> out;
    for (const DxTaskRecord &task : tasks) {
        if (task.isRun())
            out.append(task);
    }
    // Latest start first. The sort is stable, so tasks with the same start keep the snapshot's
    // order and their cards do not swap places between refreshes.
    std::stable_sort(out.begin(), out.end(), [](const DxTaskRecord &a, const DxTaskRecord &b) {
        return a.started > b.started;
    });
    return out;
}

QList<DxTaskRecord> dxWaitingTasks(const QList<DxTaskRecord> &tasks)
{
    QList<DxTaskRecord> out;
    for (const DxTaskRecord &task : tasks) {
        if (task.isWait())
            out.append(task);
    }
    // Maps the position 0 to the end of the queue: positions 2, 0, 1 come out as 1, 2, 0. Tasks
    // that share a place keep the snapshot's order.
    const auto place = [](const DxTaskRecord &task) {
        return task.queuePos == 0 ? qint64(kUnplaced) : task.queuePos;
    };
    std::stable_sort(
        out.begin(), out.end(),
        [&place](const DxTaskRecord &a, const DxTaskRecord &b) { return place(a) < place(b); });
    return out;
}

// Resolves every label, colour and time here, so that a list can compare two faces by value and
// skip the work when nothing shown has changed. The time and the percentage depend on `now`, so an
// unchanged task can still give a new face.
DxCardFace DxCardFace::of(const DxTaskRecord &task, const QList<DxMachineRecord> &machines,
                          const DxText &t, const DxRules &r, const DxFmt &f, qint64 now)
{
    DxCardFace face;
    face.id = QStringLiteral("task:") + task.name;
    face.title = task.shownTitle();
    const QString &state = task.state;
    const QString &account = task.runsOn;
    // The account's colour wins over the state's, and the account chip takes the same one. Without
    // an account there is no such chip and the accent shows the state.
    face.accent = account.isEmpty() ? DxC::state(state) : DxC::acc(account);
    if (!account.isEmpty())
        face.chips.emplaceBack(r.accLabel(account), face.accent);
    QString model = task.model;
    // The common seven-character prefix is dropped to keep the chip short. A model that is nothing
    // but the prefix becomes empty and, like an unset one, falls back to the model tag; with
    // neither there is no model chip.
    if (model.startsWith(u"claude-"))
        model = model.mid(7);
    if (model.isEmpty())
        model = task.modelTag;
    if (!model.isEmpty())
        face.chips.emplaceBack(model, kMuted);
    const QString &machine = task.machine;
    if (!machine.isEmpty()) {
        QString label = dxMachineName(machines, machine);
        // Slots count from 1: slot 2 on a machine shown as "Studio" reads "Studio-2", while 0 or
        // less leaves the bare name.
        const qint64 slot = task.slot;
        if (slot >= 1)
            label += u'-' + QString::number(slot);
        face.chips.emplaceBack(label, kBlue);
    }
    // Running is the expected state of a card and gets no chip; the others are spelled out.
    if (state != u"running")
        face.chips.emplaceBack(r.stateLabel(state), DxC::state(state));
    const qint64 started = task.started;
    if (started >= 1)
        face.time = f.dur(now - started);
    const qint64 eta = task.etaAt;
    // The expected end is shown only while it lies ahead. Once `now` reaches it, the suffix
    // disappears, and an unset value of 0 never shows.
    if (now < eta)
        face.time +=
            QStringLiteral(" · ") + t("t_eta", {{QStringLiteral("t"), kjson::jstr(f.when(eta))}});
    // `task.now` is a text of the task's own, used when it has no progress text; it has nothing to
    // do with the `now` parameter, which is the clock.
    face.progress = task.progress.isEmpty() ? task.now : task.progress;
    face.pct = task.pct(now);
    return face;
}

DxRowFace DxRowFace::ofTask(const DxTaskRecord &task, const DxRules &r)
{
    DxRowFace row;
    row.id = QStringLiteral("task:") + task.name;
    const qint64 pos = task.queuePos;
    // A task without a place in the queue gets a middle dot, so the position column is not left
    // blank.
    row.pos = pos >= 1 ? QString::number(pos) : QStringLiteral("·");
    // The star goes in as a character and becomes an icon only in dxPaintGlyphText. The tap target
    // receives the same text, star included.
    row.text = (task.priority ? QStringLiteral("★ ") : QString()) + task.shownTitle();
    const QString &state = task.state;
    // For a task in the queue the reason it waits says more than the state, so the chip shows
    // that; its colour still comes from the state. An empty label leaves the chip out altogether.
    const QString label = state == u"queue" ? r.reasonLabel(task.reason) : r.stateLabel(state);
    if (!label.isEmpty())
        row.trailing = std::pair{label, DxC::state(state)};
    return row;
}

DxNowList::DxNowList(DxV2Screen &screen, QList<DxCardFace> cards, QWidget *parent)
    : QWidget(parent), m_cards(std::move(cards)), m_isCards(true)
{
    // dxRefreshNowPanel finds the list by this name. The kind chosen here holds for the object's
    // whole life: a cards list never shows rows, nor the reverse.
    setObjectName(QStringLiteral("dx2_now_cards"));
    init(screen);
}

DxNowList::DxNowList(DxV2Screen &screen, QList<DxRowFace> rows, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows)), m_isCards(false)
{
    setObjectName(QStringLiteral("dx2_now_rows"));
    init(screen);
}

void DxNowList::init(DxV2Screen &screen)
{
    m_families = screen.families();
    m_fallback = screen.fb();
    // Preferred, not fixed: a fixed height would be the size hint's, taken at another width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Must be set before syncTaps(), which builds the tap targets from the screen. measure() must
    // in turn come before relayout(), which reads the measures.
    m_screen = &screen;
    syncTaps();
    measure();
    relayout();
}

// Keeps one tap target per face at the same index. Existing targets are pointed at the new task
// instead of being made again, so a refresh that keeps the number of items creates no widgets.
void DxNowList::syncTaps()
{
    const qsizetype n = m_isCards ? m_cards.size() : m_rows.size();
    while (m_taps.size() > n) {
        // The tap may be what brought this: it goes at the next turn, nameless meanwhile.
        if (DxTap *tap = m_taps.takeLast()) {
            tap->hide();
            tap->setObjectName(QString());
            tap->deleteLater();
        }
    }
    m_taps.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString id = m_isCards ? m_cards[i].id : m_rows[i].id;
        const QString title = m_isCards ? m_cards[i].title : m_rows[i].text;
        if (i < m_taps.size() && m_taps[i]) {
            m_taps[i]->retarget(id, title);
            continue;
        }
        // Without a screen no target can be made. The list of targets then stays shorter than the
        // items, which is why relayout() checks both sizes.
        if (!m_screen)
            break;
        auto *tap = new DxTap(*m_screen, id, title, m_isCards ? kCardRadius : kRowRadius, this);
        // Qt does not show a child added to a parent that is already visible. During construction
        // the list is still hidden, and its children appear along with it.
        if (isVisible())
            tap->show();
        if (i < m_taps.size())
            m_taps[i] = tap;
        else
            m_taps.append(tap);
    }
}

void DxNowList::setCards(QList<DxCardFace> cards)
{
    // Equal faces end here, with no measuring, layout or repaint; that makes it cheap to pass in
    // every snapshot. Cards given to a list of rows are ignored.
    if (!m_isCards || cards == m_cards)
        return;
    m_cards = std::move(cards);
    refresh();
}

void DxNowList::setRows(QList<DxRowFace> rows)
{
    if (m_isCards || rows == m_rows)
        return;
    m_rows = std::move(rows);
    refresh();
}

void DxNowList::refresh()
{
    syncTaps();
    measure();
    // Both cached widths are dropped because the faces changed while the width did not; otherwise
    // the old items and the old height would be returned. This has to happen before
    // updateGeometry(), which makes the parent layout ask for the height again.
    m_laidWidth = -1;
    m_itemsWidth = -1;
    updateGeometry();
    relayout();
    update();
}

void DxNowList::measure()
{
    // Chips and times repeat across a list (accounts, models, machines, states), and most texts
    // stay from one snapshot to the next: each text is measured once.
    const auto chipSize = [this](const QString &text) {
        return m_chipSizes.of(text, [&] { return dxChipSize(text, m_families); });
    };
    // The entries run parallel to the faces: entry i belongs to card or row i, and layoutAt()
    // relies on that without a check.
    m_measures.clear();
    if (m_isCards) {
        const QFontMetricsF titleFm(titleStyle(m_families).font);
        const QFontMetricsF timeFm(timeStyle(m_fallback).font);
        // The elapsed time is given a chip's height, so it shares the chips' line and is centred
        // along with them.
        m_timeHeight = chipSize(QStringLiteral("0")).height();
        m_measures.reserve(m_cards.size());
        for (const DxCardFace &face : m_cards) {
            Measures &m = m_measures.emplaceBack();
            // Only a plain title has a usable one-line width. Others keep the default, and
            // twoLines() shapes them in full.
            if (isPlainLine(face.title))
                m.titleWidth =
                    m_widths.of(face.title, [&] { return titleFm.horizontalAdvance(face.title); });
            m.chips.reserve(face.chips.size());
            for (const auto &chip : face.chips)
                m.chips.append(chipSize(chip.first));
            if (!face.time.isEmpty())
                m.timeWidth =
                    m_timeWidths.of(face.time, [&] { return timeFm.horizontalAdvance(face.time); });
        }
    } else {
        m_measures.reserve(m_rows.size());
        const DxStyle text = rowStyle(m_families);
        for (const DxRowFace &face : m_rows) {
            Measures &m = m_measures.emplaceBack();
            if (face.trailing)
                m.trailing = chipSize(face.trailing->first);
            // Counts marks at icon width, unlike the plain advance taken for card titles. The same
            // cache can serve both because a list only ever holds one kind.
            m.textWidth = m_widths.of(face.text, [&] { return dxGlyphWidth(face.text, text); });
        }
    }
    m_chipSizes.turn();
    m_widths.turn();
    m_timeWidths.turn();
}

// Computes the items for a width without touching the widget, so a height can be tried out before
// any resize. `y` is the top of the next item. Widths below 40 are laid out as 40.
QList<DxNowItem> DxNowList::layoutAt(int width, double *height) const
{
    QList<DxNowItem> items;
    double y = 0;
    const double w = std::max(40, width);
    if (m_isCards) {
        const DxStyle title = titleStyle(m_families);
        const QFontMetricsF titleFm(title.font);
        const QFontMetricsF progressFm(progressStyle(m_families).font);
        const double left = kAccentWidth + kCardPadLeft;
        // The width for content between the accent and the paddings: a card 300 wide leaves 300 -
        // 14 - 12 = 274.
        const double inner = std::max(10.0, w - left - kCardPadRight);
        items.reserve(m_cards.size());
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            const DxCardFace &face = m_cards[i];
            const Measures &measures = m_measures[i];
            DxNowItem item;
            item.id = face.id;
            item.title = face.title;
            item.accent = face.accent;
            double cy = y + kCardPadY;
            item.titleLines = twoLines(face.title, title.font, inner, measures.titleWidth);
            cy += titleFm.lineSpacing() * double(item.titleLines.size()) + 6;
            double cx = 0;
            double lineTop = cy;
            double lineHeight = 0;
            // Places chips from left to right and wraps them. With 274 available, chips 120, 100
            // and 60 wide and 20 high start at 0 and 125; the third would reach 230 + 60 = 290, so
            // it starts a new line at 0, 20 + 4 lower. The test for `cx > 0` keeps a chip that
            // fills the line from leaving an empty line above it.
            const auto place = [&](QSizeF size) {
                size.setWidth(std::min(size.width(), inner));
                if (cx > 0 && cx + size.width() > inner) {
                    cx = 0;
                    lineTop += lineHeight + kChipLineGap;
                    lineHeight = 0;
                }
                const QRectF r(QPointF(left + cx, lineTop), size);
                cx += size.width() + kChipGap;
                lineHeight = std::max(lineHeight, size.height());
                return r;
            };
            item.chips.reserve(face.chips.size());
            for (qsizetype c = 0; c < face.chips.size(); ++c) {
                const auto &[text, color] = face.chips[c];
                item.chips.append(DxNowItem::Caption{place(measures.chips[c]), text, color});
            }
            if (!face.time.isEmpty()) {
                item.time = face.time;
                // The time goes through the same placing as the chips, after the last of them, so
                // it wraps to a line of its own when the chips leave too little room.
                item.timeRect = place(QSizeF(std::ceil(measures.timeWidth) + 2, m_timeHeight));
            }
            // The height stays 0 when there are neither chips nor a time, and then no gap is added
            // for the missing line.
            if (lineHeight > 0)
                cy = lineTop + lineHeight + 6;
            if (!face.progress.isEmpty()) {
                item.progress = face.progress;
                item.progressRect = QRectF(left, cy, inner, std::ceil(progressFm.height()));
                cy += item.progressRect.height() + 4;
            }
            if (face.pct) {
                item.pct = face.pct;
                cy += 2;
                item.barRect = QRectF(left, cy, inner, kBarHeight);
                cy += kBarHeight + 2;
            }
            // The block above has already left a gap below itself, so only the remainder is added:
            // after a progress line that makes 4 + 6 = 10, the same as the top padding.
            cy += kCardPadY - 4;
            item.rect = QRectF(0, y, w, cy - y);
            y = cy + kCardGap;
            items.append(std::move(item));
        }
    } else {
        items.reserve(m_rows.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const DxRowFace &face = m_rows[i];
            DxNowItem item;
            item.id = face.id;
            item.title = face.text;
            item.pos = face.pos;
            item.posColor = face.posColor;
            item.text = face.text;
            const double textLeft = kRowPad + kPosCell;
            // The time takes at most a third of the row and the chip at most half, so neither can
            // push the text out on a narrow panel.
            const double tw =
                face.time.isEmpty()
                    ? 0
                    : std::min(w / 3, std::ceil(QFontMetricsF(rowTimeStyle(m_fallback).font)
                                                    .horizontalAdvance(face.time)) +
                                          2);
            // The measured size exists whenever the face has a trailing chip, as measure() sets it
            // under the same condition.
            const QSizeF chip = face.trailing ? *m_measures[i].trailing : QSizeF();
            const double cw = std::min(chip.width(), w / 2);
            // Beside the chip and the time, or, when the text would be cut there, the text
            // across the row and the chip and time on a line of their own under it.
            double besideRight = w - kRowPad;
            if (face.trailing)
                besideRight -= cw + kRowPad;
            // Where the text must end to stay beside the rest. In a row 300 wide with a chip of 60
            // that is 300 - 8 - 60 - 8 = 224; with a time of 40 as well it is 232 - 6 - 40 - 6 =
            // 180, which leaves 180 - 34 = 146 for the text.
            if (!face.time.isEmpty())
                besideRight = (face.trailing ? w - kRowPad - cw - 6 : w - kRowPad) - tw - 6;
            const bool second = (face.trailing || !face.time.isEmpty()) &&
                                m_measures[i].textWidth > besideRight - textLeft;
            const double lineTop = second ? y + kRowHeight - kRowSecondUp : y;
            item.rect = QRectF(0, y, w, second ? 2 * kRowHeight - kRowSecondUp : kRowHeight);
            // On a row of two lines the text gets the whole width up to the padding, 258 of 300.
            // The lower bound of 0 avoids a negative width where chip and time use up a narrow
            // row.
            item.textRect =
                QRectF(textLeft, y, std::max(0.0, (second ? w - kRowPad : besideRight) - textLeft),
                       kRowHeight);
            if (face.trailing) {
                item.trailing = DxNowItem::Caption{
                    QRectF(w - kRowPad - cw, lineTop + (kRowHeight - chip.height()) / 2, cw,
                           chip.height()),
                    face.trailing->first, face.trailing->second};
            }
            if (!face.time.isEmpty()) {
                const double right = item.trailing ? item.trailing->rect.left() - 6 : w - kRowPad;
                item.timeRect = QRectF(right - tw, lineTop, tw, kRowHeight);
                item.time = face.time;
            }
            y += item.rect.height() + kRowGap;
            items.append(std::move(item));
        }
    }
    // Each item added the gap to the one after it, so the last gap is taken off again. An empty
    // list has height 0.
    if (height)
        *height = items.isEmpty() ? 0 : y - (m_isCards ? kCardGap : kRowGap);
    return items;
}

// Keeps the result for one width only. The returned reference shows other items as soon as another
// width is asked for, so relayout() takes a copy.
const QList<DxNowItem> &DxNowList::laidAt(int width, double *height) const
{
    // Layouts ask the same width several times before and after the resize; the items (whose
    // long titles are shaped to fit) are laid out once per width.
    if (width != m_laidWidth) {
        m_laid = layoutAt(width, &m_laidHeight);
        m_laidWidth = width;
    }
    if (height)
        *height = m_laidHeight;
    return m_laid;
}

int DxNowList::heightForWidth(int width) const
{
    // The height of the items on screen is kept apart from the last layout tried. A parent probing
    // other widths replaces the tried layout, but neither this answer nor what gets painted.
    if (width == m_itemsWidth)
        return int(std::ceil(m_itemsHeight));
    double h = 0;
    (void)laidAt(width, &h);
    return int(std::ceil(h));
}

QSize DxNowList::sizeHint() const
{
    constexpr int kHintWidth = 300;
    // Until the widget has a width, the height is worked out for 300.
    return QSize(kHintWidth, heightForWidth(width() > 0 ? width() : kHintWidth));
}

QSize DxNowList::minimumSizeHint() const
{
    return QSize(80, heightForWidth(std::max(80, width())));
}

void DxNowList::relayout()
{
    m_items = laidAt(width(), &m_itemsHeight);
    m_itemsWidth = width();
    for (qsizetype i = 0; i < m_items.size() && i < m_taps.size(); ++i) {
        // Rounds outward to whole pixels, so the target covers the item's fractional edges too.
        if (m_taps[i])
            m_taps[i]->setGeometry(m_items[i].rect.toAlignedRect());
    }
}

void DxNowList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void DxNowList::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF dirty(event->rect());
    for (const DxNowItem &item : m_items) {
        // Items outside the exposed area are skipped, which keeps scrolling through a long list
        // cheap.
        if (!item.rect.intersects(dirty))
            continue;
        if (m_isCards)
            paintCard(p, item);
        else
            paintRow(p, item);
    }
}

void DxNowList::paintCard(QPainter &p, const DxNowItem &item) const
{
    p.save();
    // The clip makes the square accent bar follow the rounded corners. It is lifted again by
    // restore(), so the text, the chips and the glow are drawn without it.
    QPainterPath clip;
    clip.addRoundedRect(item.rect, kCardRadius, kCardRadius);
    p.setClipPath(clip);
    p.fillRect(item.rect, QColor::fromRgba(kTaskCard));
    p.setPen(QPen(QColor::fromRgba(kLine), 1));
    p.setBrush(Qt::NoBrush);
    // Moving the outline in by half a pixel puts the 1 px pen fully inside the card; on the edge
    // itself the clip would cut off its outer half.
    p.drawRoundedRect(item.rect.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    p.fillRect(QRectF(item.rect.left(), item.rect.top(), kAccentWidth, item.rect.height()),
               QColor::fromRgba(item.accent));
    p.restore();

    // Has to match the left edge used in layoutAt(), as must the line spacing below: title lines
    // are stored without positions, while the chips and bars carry their own rectangles.
    const double left = kAccentWidth + kCardPadLeft;
    const DxStyle title = titleStyle(m_families);
    const QFontMetricsF titleFm(title.font);
    p.setFont(title.font);
    p.setPen(title.color);
    double baseline = item.rect.top() + kCardPadY + titleFm.ascent();
    for (const QString &line : item.titleLines) {
        p.drawText(QPointF(left, baseline), line);
        baseline += titleFm.lineSpacing();
    }
    for (const DxNowItem::Caption &chip : item.chips)
        dxPaintChip(p, chip.rect, chip.text, chip.color, m_families);
    if (!item.time.isEmpty()) {
        const DxStyle time = timeStyle(m_fallback);
        p.setFont(time.font);
        p.setPen(time.color);
        // The text is fitted once more because the placing may have limited its rectangle to the
        // card's inner width.
        p.drawText(item.timeRect, Qt::AlignLeft | Qt::AlignVCenter,
                   dxFit(QFontMetricsF(time.font), item.time, item.timeRect.width()));
    }
    if (!item.progress.isEmpty()) {
        const DxStyle progress = progressStyle(m_families);
        p.setFont(progress.font);
        p.setPen(progress.color);
        p.drawText(item.progressRect, Qt::AlignLeft | Qt::AlignVCenter,
                   dxFit(QFontMetricsF(progress.font), item.progress, item.progressRect.width()));
    }
    if (item.pct) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kBarTrack));
        p.drawRoundedRect(item.barRect, 3, 3);
        const double share = barShare(*item.pct);
        const QRectF fill(item.barRect.topLeft(),
                          QSizeF(item.barRect.width() * share, item.barRect.height()));
        // The glow: a few wider, fainter bars of the accent under the fill.
        for (int ring = 3; ring >= 1; --ring) {
            p.setBrush(withOpacity(item.accent, 0.10));
            // The rings reach 4.5, 3 and 1.5 px beyond the fill. All three overlap close to it and
            // only one is left at the outer edge, so the glow fades outward. The widest still ends
            // inside the card, which has 8 px below the bar.
            const double grow = ring * 1.5;
            p.drawRoundedRect(fill.adjusted(-grow, -grow, grow, grow), 3 + grow, 3 + grow);
        }
        p.setBrush(QColor::fromRgba(item.accent));
        p.drawRoundedRect(fill, 3, 3);
    }
}

void DxNowList::paintRow(QPainter &p, const DxNowItem &item) const
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kQueueRow));
    p.drawRoundedRect(item.rect, kRowRadius, kRowRadius);
    // The box is one line high even when the row has two, so the position stays level with the
    // text's first line.
    const QRectF posBox(item.rect.left() + kRowPad, item.rect.top(), kPosCell, kRowHeight);
    dxPaintGlyphText(p, posBox, item.pos, posStyle(m_fallback, item.posColor));
    if (!item.time.isEmpty()) {
        const DxStyle time = rowTimeStyle(m_fallback);
        p.setFont(time.font);
        p.setPen(time.color);
        p.drawText(item.timeRect, Qt::AlignRight | Qt::AlignVCenter, item.time);
    }
    // Text too long even for the full row is cut here with an ellipsis; a row never takes a third
    // line.
    dxPaintGlyphText(p, item.textRect, item.text, rowStyle(m_families));
    if (item.trailing)
        dxPaintChip(p, item.trailing->rect, item.trailing->text, item.trailing->color, m_families);
}

// --- panel -----------------------------------------------------------------------------------

namespace {

/// The snapshot's tasks, none before the first snapshot.
const QList<DxTaskRecord> &nowTasks(const DxV2Screen &screen)
{
    // A lasting empty list lets the function return a reference in both cases. Otherwise the
    // reference points into the screen's page and is good only as long as that page is.
    static const QList<DxTaskRecord> none;
    return screen.page() ? screen.page()->tasks : none;
}

/// The snapshot's machines, none before the first snapshot.
const QList<DxMachineRecord> &nowMachines(const DxV2Screen &screen)
{
    static const QList<DxMachineRecord> none;
    return screen.page() ? screen.page()->machines : none;
}

} // namespace

QWidget *dxTaskCard(DxV2Screen &screen, const DxTaskRecord &task)
{
    // A single card is a list of one, so it shares the layout, painting and tap handling of the
    // panel's cards. It comes back without a parent, and the caller must place it or delete it.
    return new DxNowList(screen,
                         QList<DxCardFace>{DxCardFace::of(task, nowMachines(screen), screen.t(),
                                                          screen.r(), screen.f(), DxFmt::nowS())});
}

QWidget *dxQRow(DxV2Screen &screen, const DxRowFace &row)
{
    return new DxNowList(screen, QList<DxRowFace>{row});
}

// Builds both parts from the current snapshot, each either a list or a line saying it is empty,
// and stacks them with the queue's heading in between. The object names set on the way are what
// dxRefreshNowPanel later looks for.
QWidget *dxNowPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    const QStringList fam = screen.families();
    const QList<DxMachineRecord> &machines = nowMachines(screen);
    const bool fixed = screen.currentLayout().fixed;
    // The clock is read once, so the elapsed times and expected ends of all cards refer to the
    // same moment.
    const qint64 now = DxFmt::nowS();

    const QList<DxTaskRecord> running = dxRunningTasks(nowTasks(screen));
    const QList<DxTaskRecord> waiting = dxWaitingTasks(nowTasks(screen));
    QWidget *runPart = nullptr;
    if (running.isEmpty()) {
        runPart = dxEmpty(t("empty_running"), fam);
        // The empty line carries a different name from the list, so a refresh that finds no list
        // can tell which shape the panel has.
        runPart->setObjectName(QStringLiteral("dx2_now_empty"));
    } else {
        QList<DxCardFace> cards;
        cards.reserve(running.size());
        for (const DxTaskRecord &task : running)
            cards.append(DxCardFace::of(task, machines, t, r, f, now));
        runPart = new DxNowList(screen, std::move(cards));
    }
    QWidget *waitPart = nullptr;
    if (waiting.isEmpty()) {
        waitPart = dxEmpty(t("empty_queue"), fam);
        waitPart->setObjectName(QStringLiteral("dx2_queue_empty"));
    } else {
        QList<DxRowFace> rows;
        rows.reserve(waiting.size());
        for (const DxTaskRecord &task : waiting)
            rows.append(DxRowFace::ofTask(task, r));
        waitPart = new DxNowList(screen, std::move(rows));
    }

    // The card first, the lists made in it: moved under the card when finished, every task's
    // tap target would be styled again.
    DxPanelHead head;
    head.title = t("s_now");
    head.count = QString::number(running.size());
    head.selfSized = true;
    DxPanel *panel = screen.panel(nullptr, QStringLiteral("dx2_now"), head);
    QWidget *content = panel->body();

    auto *heading = new QWidget(content);
    heading->setObjectName(QStringLiteral("dx2_queue_head"));
    auto *headRow = new QHBoxLayout(heading);
    headRow->setContentsMargins(0, 12, 0, 8);
    headRow->setSpacing(8);
    auto *title =
        new DxLine(t("s_queue").toUpper(),
                   dxTs(fam, automation_board_type::kNowQueueTitlePx, kCyan, 1.6, 700), heading);
    title->setObjectName(QStringLiteral("dx2_queue_title"));
    headRow->addWidget(title, 0, Qt::AlignBottom);
    auto *badge = dxChip(QString::number(waiting.size()), kCyan, false, fam, heading);
    // The refresh needs this name to find the badge; without it every refresh would report that
    // the panel must be built anew.
    badge->setObjectName(QStringLiteral("dx2_queue-count"));
    headRow->addWidget(badge, 0, Qt::AlignBottom);
    headRow->addStretch(1);

    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (fixed) {
        // With a fixed layout the lists share the height left beside the heading 2 to 1, for
        // instance 400 and 200 of 600, as far as their minimum sizes allow. Otherwise the parts
        // are stacked without a stretch, and the panel grows with them.
        col->addWidget(screen.scrolls().listFill({runPart}, QStringLiteral("now"), content), 2);
        col->addWidget(heading);
        col->addWidget(screen.scrolls().listFill({waitPart}, QStringLiteral("queue"), content), 1);
    } else {
        col->addWidget(runPart);
        col->addWidget(heading);
        col->addWidget(waitPart);
    }
    return panel;
}

// Repeats the filtering and sorting of dxNowPanel and hands the new faces to the existing lists,
// which keep their widgets. Every check comes before the first change, so a result of false leaves
// the panel as it was.
bool dxRefreshNowPanel(QWidget *panel, DxV2Screen &screen)
{
    const QList<DxMachineRecord> &machines = nowMachines(screen);
    const QList<DxTaskRecord> running = dxRunningTasks(nowTasks(screen));
    const QList<DxTaskRecord> waiting = dxWaitingTasks(nowTasks(screen));
    // Null when the panel was built with the empty line instead. If the first task starts after
    // that, there are running tasks but no list for them, and the shapes disagree; the same holds
    // when the last task ends while the list is still there.
    auto *cards = panel->findChild<DxNowList *>(QStringLiteral("dx2_now_cards"));
    auto *rows = panel->findChild<DxNowList *>(QStringLiteral("dx2_now_rows"));
    auto *count = panel->findChild<KChipLabel *>(QStringLiteral("dx2_now-count"));
    auto *queueCount = panel->findChild<KChipLabel *>(QStringLiteral("dx2_queue-count"));
    // An empty list shows a line in its place: another shape is built anew.
    if (running.isEmpty() != (cards == nullptr) || waiting.isEmpty() != (rows == nullptr) ||
        !count || !queueCount)
        return false;
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    const qint64 now = DxFmt::nowS();
    if (cards) {
        QList<DxCardFace> faces;
        faces.reserve(running.size());
        for (const DxTaskRecord &task : running)
            faces.append(DxCardFace::of(task, machines, t, r, f, now));
        cards->setCards(std::move(faces));
    }
    if (rows) {
        QList<DxRowFace> faces;
        faces.reserve(waiting.size());
        for (const DxTaskRecord &task : waiting)
            faces.append(DxRowFace::ofTask(task, r));
        rows->setRows(std::move(faces));
    }
    // Set on every refresh, since the lists leave early when their faces are equal and do not know
    // about the badges.
    count->setText(QString::number(running.size()));
    queueCount->setText(QString::number(waiting.size()));
    return true;
}

} // namespace area::automation_board
