/*
 * Shows one item of the dashboard in a drawer and keeps it current while the screen lives. A click
 * on a `DxTap` hands its id to the screen; `DxDetailId::parse` splits such an id into a kind and a
 * key, and `dxDetail` turns these into a view. `DxDrawer` builds that view again at every
 * `revChanged`, so views hold no data of their own to update: they read the snapshot and the task
 * logs once, while being built. The task view joins both sources through `dxTaskRecord` and picks
 * its log area from the state kept in `DxTaskLogs`. For a log to appear, `begin` must be followed
 * by `finish` or `fail`, or the view stays at its loading text.
 */
#include "screens/automation_board/dx_v2_drawer.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_crons.h"
#include "screens/automation_board/dx_v2_details.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/kit/painted_box.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr int kLabelColumn = 130;
constexpr int kLabelGap = 12;
// Must stay wider than the close button with its distance from the edge: 34 + 10 = 44, so a title
// that ends 48 before its column's end stays clear of the cross.
constexpr int kCloseRoom = 48;
constexpr int kLogMaxHeight = 320;
constexpr int kCloseSize = 34;

/// The drawer's close button: a cross in a round hover ground.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("dx2_drawer_close"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(kCloseSize, kCloseSize);
        // Gives a repaint when the pointer enters or leaves, which `paintEvent` needs because it
        // reads `underMouse()`.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ground shows for hover, press and focus alike, but the cyan ring only for focus, so
        // keyboard users can tell the two apart.
        if (underMouse() || isDown() || hasFocus()) {
            p.setPen(hasFocus() ? QPen(QColor::fromRgba(kCyan), 1) : Qt::NoPen);
            p.setBrush(QColor::fromRgba(kButton));
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        QPen pen(QColor::fromRgba(kText), 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        constexpr double kArm = 6;
        p.drawLine(c + QPointF(-kArm, -kArm), c + QPointF(kArm, kArm));
        p.drawLine(c + QPointF(-kArm, kArm), c + QPointF(kArm, -kArm));
    }
};

/// The log box: the entries on a dark rounded ground, as plain text.
class LogBox final : public QWidget {
public:
    // Fills the document once and fixes the height from the number of entries. A log that changes
    // later gets a new box with the next rendering of the drawer.
    LogBox(const QList<kjson::Object> &log, const QStringList &fallback)
    {
        setObjectName(QStringLiteral("dx2_log"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 6, 8);
        m_edit = new QPlainTextEdit;
        m_edit->setObjectName(QStringLiteral("dx2_log_text"));
        m_edit->setReadOnly(true);
        // Must follow `setReadOnly`, which sets the interaction flags itself and would replace
        // these. Selecting by keyboard stays possible this way.
        m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_edit->setFrameShape(QFrame::NoFrame);
        // The edit, its viewport and the palette's base all have to stay unfilled, or they would
        // cover the rounded ground that `paintEvent` draws behind them.
        m_edit->viewport()->setAutoFillBackground(false);
        m_edit->setAutoFillBackground(false);
        m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const DxStyle mono = dxMono(fallback, automation_board_type::kDrawerMonoPx, kText, 400);
        m_edit->setFont(mono.font);
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, mono.color);
        m_edit->setPalette(palette);
        QTextCharFormat kindFormat;
        kindFormat.setForeground(QColor::fromRgba(kViolet));
        QTextCharFormat textFormat;
        textFormat.setForeground(mono.color);
        QTextCursor cursor(m_edit->document());
        bool first = true;
        for (const kjson::Object &entry : log) {
            // A new document already holds one empty block, so a block is inserted only between
            // entries. Doing it before the first one too would leave a blank line on top.
            if (!first)
                cursor.insertBlock();
            first = false;
            // Inserted as text: a server's "<b>" stays "<b>".
            cursor.insertText(u'[' + kjson::fullText(kjson::at(entry, "kind")) +
                                  QStringLiteral("] "),
                              kindFormat);
            cursor.insertText(kjson::fullText(kjson::at(entry, "text")), textFormat);
        }
        layout->addWidget(m_edit);
        const double line = QFontMetricsF(mono.font).lineSpacing();
        // Counts one line per entry; 16 are the layout's top and bottom margins. With a line
        // spacing of 15, ten entries give 150 + 24 = 174, while thirty would give 474 and are held
        // at 320. Entries that wrap are not counted, and the edit scrolls vertically for whatever
        // does not fit.
        const int wanted = int(std::ceil(line * double(log.size()))) + 16 + 8;
        setFixedHeight(std::min(kLogMaxHeight, wanted));
    }
    [[nodiscard]] QString text() const { return m_edit->toPlainText(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), QColor::fromRgba(kLogGround), QColor::fromRgba(kLine), 10);
    }

private:
    QPlainTextEdit *m_edit = nullptr;
};

/// Widgets side by side, `gap` apart, left-aligned.
QWidget *rowOf(const QList<QWidget *> &views, int gap)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    for (QWidget *v : views)
        row->addWidget(v, 0, Qt::AlignVCenter);
    // Takes up the spare width, so that the views keep their own widths at the left instead of
    // spreading over the row.
    row->addStretch(1);
    return box;
}

// A time below 1 means there is none and gives an empty text, which makes `dxDl` leave the whole
// row out.
QString when(const DxFmt &f, qint64 s, bool withAgo)
{
    if (s < 1)
        return {};
    QString out = f.when(s);
    if (withAgo)
        out += QStringLiteral(" (") + f.ago(s) + u')';
    return out;
}

/// A caption whose text takes a placeholder, as a label: the placeholder empty, trimmed.
QString caption(const DxText &t, const char *key, const char *placeholder)
{
    return t(key, {{QString::fromLatin1(placeholder), kjson::jstr(QString())}}).trimmed();
}

} // namespace

// --- identifiers and logs --------------------------------------------------------------------

DxDetailId DxDetailId::parse(const QString &id)
{
    // Splits at the first colon only: "node:a:b" gives the kind "node" and the key "a:b". Without
    // a colon the whole id becomes the kind and the key stays empty.
    const qsizetype colon = id.indexOf(u':');
    if (colon < 0)
        return {id, QString()};
    return {id.left(colon), id.mid(colon + 1)};
}

// The stored value is itself optional, so two cases come out as none: a name that was never begun
// and one whose fetch is still running. A caller that must tell them apart cannot do so from here.
std::optional<QList<kjson::Object>> DxTaskLogs::log(const QString &name) const
{
    const auto it = m_logs.constFind(name);
    if (it == m_logs.constEnd())
        return std::nullopt;
    return *it;
}

// True also for a name that was never begun, as `log` gives none for it too.
bool DxTaskLogs::loading(const QString &name) const
{
    return !log(name).has_value();
}

std::optional<kjson::Object> DxTaskLogs::record(const QString &name) const
{
    const auto it = m_records.constFind(name);
    if (it == m_records.constEnd())
        return std::nullopt;
    return *it;
}

// Replaces entries from an earlier fetch, so a task fetched again goes back to loading. The record
// in `m_records` is left alone and the fields of the view stay filled meanwhile.
void DxTaskLogs::begin(const QString &name)
{
    m_logs.insert(name, std::nullopt);
}

void DxTaskLogs::finish(const QString &name, QList<kjson::Object> log,
                        std::optional<kjson::Object> task)
{
    m_logs.insert(name, std::move(log));
    // An answer without a task keeps the record of an earlier one rather than erasing it.
    if (task)
        m_records.insert(name, std::move(*task));
}

// Stores an empty list, not none: the task view then says that there is no log instead of showing
// the loading text for good.
void DxTaskLogs::fail(const QString &name)
{
    m_logs.insert(name, QList<kjson::Object>());
}

// --- tap targets -----------------------------------------------------------------------------

DxTap::DxTap(DxV2Screen &screen, const QString &id, const QString &title, double radius,
             QWidget *parent)
    : KTappable(parent), m_id(id), m_radius(radius)
{
    setObjectName(QStringLiteral("dx2_open_") + id);
    setAccessibleName(title);
    setText(title);
    // A tap may outlive the screen, so the click goes through a guarded pointer. The handler reads
    // `m_id` when clicked, which is why `retarget` only has to change the field and needs no new
    // connection.
    QPointer<DxV2Screen> target(&screen);
    connect(this, &QAbstractButton::clicked, this, [this, target] {
        if (target)
            target->openDetail(m_id);
    });
}

void DxTap::retarget(const QString &id, const QString &title)
{
    m_id = id;
    setObjectName(QStringLiteral("dx2_open_") + id);
    setAccessibleName(title);
    setText(title);
}

// Draws only the highlight, never the button's text, which is set to name the item. A wrapped
// child is painted after this and so lies over the highlight.
void DxTap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isDown() || underMouse()) {
        p.setPen(Qt::NoPen);
        QColor ground(Qt::white);
        ground.setAlphaF(isDown() ? 0.08F : 0.045F);
        p.setBrush(ground);
        p.drawRoundedRect(r, m_radius, m_radius);
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(kCyan), 1.5));
        p.setBrush(Qt::NoBrush);
        // The second inset keeps the ring inside the widget: its centre runs 1 from the edge and
        // half of the 1.5 pen reaches out 0.75, which leaves 0.25.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }
}

DxTap *dxTap(DxV2Screen &screen, const QString &id, QWidget *child, const QString &title,
             double radius)
{
    // The tap comes back without a parent and belongs to the caller until it is put into a layout;
    // the child belongs to the tap from `addWidget` on.
    auto *tap = new DxTap(screen, id, title, radius);
    auto *layout = new QVBoxLayout(tap);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without this the child would take the mouse events itself, and a press on it might never
    // reach the button around it.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(child);
    return tap;
}

// --- drawer ----------------------------------------------------------------------------------

DxDrawer::DxDrawer(DxV2Screen &screen, QString kind, QString key, QWidget *parent)
    : QWidget(parent), m_screen(&screen), m_kind(std::move(kind)), m_key(std::move(key))
{
    setObjectName(QStringLiteral("dx2_drawer_body"));
    // Promises Qt that `paintEvent` covers every pixel, so the fill of the whole rectangle there
    // must stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *layout = new QVBoxLayout(this);
    // The free pixel at the left is where `paintEvent` draws the border line; the scroll area
    // would hide it otherwise.
    layout->setContentsMargins(1, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("dx2_drawer_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    // Not part of the layout, because it floats over the scrolled detail. `resizeEvent` gives it
    // its place.
    auto *close = new CloseButton(this);
    // Tooltips may read their text as rich text, so it is escaped here; the accessible name is
    // plain text and is not.
    close->setToolTip(screen.t()("close").toHtmlEscaped());
    close->setAccessibleName(screen.t()("close"));
    connect(close, &QAbstractButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    m_close = close;
    connect(&screen, &DxV2Screen::revChanged, this, &DxDrawer::render);
    connect(&screen, &QObject::destroyed, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    // Has to come last, since it uses both `m_scroll` and `m_close`.
    render();
}

void DxDrawer::render()
{
    if (!m_screen)
        return;
    // Read before the content is exchanged, because taking the old view out loses the position.
    // Only this outer position is carried over: a selection or the scroll position inside the log
    // box goes with the old view.
    const int position = m_scroll->verticalScrollBar()->value();
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(20, 18, 20, 24);
    col->setSpacing(0);
    QWidget *detail = dxDetail(*m_screen, m_kind, m_key, this);
    m_detail = detail;
    col->addWidget(detail);
    col->addStretch(1);
    // `takeWidget` hands the old view over to this method, which must dispose of it. Deletion is
    // put off to the event loop because a rendering may start from a handler of a widget inside
    // that very view.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(holder);
    // Needed a second time: `QScrollArea::setWidget` switches the automatic background on, which
    // would cover the drawer's ground.
    holder->setAutoFillBackground(false);
    // The new content has no scroll range until it is laid out, so the position is restored when
    // the range arrives. With 400 saved, a range up to 250 changes nothing and one up to 600 sets
    // 400. A bar that has already moved from 0 is left alone. The holder is the connection's
    // context, so the next rendering ends it together with the old view.
    if (position > 0) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, holder, [bar, position](int, int max) {
            if (bar->value() == 0 && max >= position)
                bar->setValue(position);
        });
    }
    m_close->raise();
}

void DxDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kDrawer));
    p.fillRect(QRect(0, 0, 1, height()), QColor::fromRgba(kLine));
}

void DxDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_close->move(width() - m_close->width() - 10, 10);
    m_close->raise();
}

// --- building blocks -------------------------------------------------------------------------

QWidget *dxDTitle(const QStringList &families, const QString &text, QRgb color,
                  const QString &small)
{
    // Title and small text are runs of one line; the two leading spaces are what separates them.
    // Only the title becomes the accessible name.
    QList<DxRuns::Run> runs{
        {text, dxTs(families, automation_board_type::kDrawerTitlePx, color, 0, 700)}};
    if (!small.isEmpty())
        runs.append({QStringLiteral("  ") + small,
                     dxTs(families, automation_board_type::kDrawerTitleSmallPx, kMuted)});
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx2_d_title"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, kCloseRoom, 0);
    layout->addWidget(new DxRuns(std::move(runs)));
    box->setAccessibleName(text);
    return box;
}

QWidget *dxDSub(const QStringList &families, const QString &text)
{
    QLabel *label = dxWrap(text, dxTs(families, automation_board_type::kDrawerSubPx, kMuted));
    label->setObjectName(QStringLiteral("dx2_d_sub"));
    return label;
}

// Callers may add rows without checking their values, since rows with neither a view nor a text
// are dropped here. When a row has both, the view wins.
QWidget *dxDl(const QStringList &families, const QList<DxDlRow> &rows)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx2_dl"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kLabelGap);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, kLabelColumn);
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const DxDlRow &row : rows) {
        if (!row.view && row.text.isEmpty())
            continue;
        QLabel *label =
            dxWrap(row.label, dxTs(families, automation_board_type::kDrawerListLabelPx, kMuted));
        label->setFixedWidth(kLabelColumn);
        grid->addWidget(label, line, 0, Qt::AlignTop);
        QWidget *value = row.view;
        if (!value) {
            QLabel *text =
                dxWrap(row.text, dxTs(families, automation_board_type::kDrawerListTextPx, kText));
            text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            text->setCursor(Qt::IBeamCursor);
            value = text;
        }
        // Keeps the label with the value widget, as the grid ties the two together by position
        // only.
        value->setProperty("dlLabel", row.label);
        grid->addWidget(value, line, 1, Qt::AlignTop | Qt::AlignLeft);
        ++line;
    }
    return box;
}

// A machine without a name of its own shows its id, as does an id that is not in the list.
QString dxMachineName(const QList<DxMachineRecord> &machines, const QString &id)
{
    for (const DxMachineRecord &m : machines) {
        if (m.id == id)
            return m.named ? m.name : id;
    }
    return id;
}

std::optional<DxTaskRecord> dxTaskRecord(const kjson::Object &snapshot, const DxTaskLogs &logs,
                                         const QString &name)
{
    std::optional<kjson::Object> current;
    // The order matters: a name found in "tasks" is not looked up in "recent", so a running task
    // wins over an older entry of the same name.
    for (const char *list : {"tasks", "recent"}) {
        for (const kjson::Object &task : kjson::objects(kjson::at(snapshot, list))) {
            if (kjson::fullText(kjson::at(task, "name")) == name) {
                current = task;
                break;
            }
        }
        if (current)
            break;
    }
    std::optional<kjson::Object> record = logs.record(name);
    // An empty fetched record counts as no record, or the view would show a task without any
    // field.
    if (!current && (!record || record->empty()))
        return std::nullopt;
    kjson::Object out = record ? *record : kjson::Object();
    if (current) {
        // Lays the snapshot over the fetched record field by field: a fetched {a: 1, b: 2} with a
        // snapshot of {b: 3} gives {a: 1, b: 3}. A field that is present but empty in the snapshot
        // replaces the fetched one too.
        for (const auto &field : *current)
            out[field.key()] = field.value();
    }
    DxTaskRecord task = DxTaskRecord::fromJson(out);
    if (task.state.isEmpty())
        task.state = task.outcome == u"done" ? QStringLiteral("done") : QStringLiteral("failed");
    return task;
}

// Picks the builder by kind and gives a new view without a parent, which the caller must place.
// Only the report view receives the drawer, because its button closes it. A new kind needs its
// case here, or it ends at the em dash.
QWidget *dxDetail(DxV2Screen &screen, const QString &kind, const QString &key, QWidget *drawer)
{
    if (kind == u"task")
        return dxTaskDetail(screen, key);
    if (kind == u"node")
        return dxNodeDetail(screen, key);
    if (kind == u"acc")
        return dxAccountDetail(screen, key);
    if (kind == u"eng")
        return dxEngineDetail(screen, key);
    if (kind == u"model")
        return dxModelDetail(screen, key);
    if (kind == u"mac")
        return dxMachineDetail(screen, key);
    if (kind == u"rep")
        return dxReportDetail(screen, key, drawer);
    if (kind == u"cron")
        return dxCronDetail(screen, key);
    if (kind == u"host")
        return dxHostDetail(screen, key);
    return dxEmpty(QStringLiteral("—"), screen.families());
}

QWidget *dxTaskDetail(DxV2Screen &screen, const QString &name)
{
    const QStringList fam = screen.families();
    const std::optional<DxTaskRecord> found =
        dxTaskRecord(screen.snapshot(), screen.taskLogs(), name);
    if (!found)
        return dxEmpty(QStringLiteral("—"), fam);
    const DxTaskRecord &task = *found;
    const DxText t = screen.t();
    const DxRules r = screen.r();
    const DxFmt f = screen.f();
    // The screen may have no page yet. The static list gives the reference something lasting to
    // bind to in that case.
    static const QList<DxMachineRecord> noMachines;
    const QList<DxMachineRecord> &machines = screen.page() ? screen.page()->machines : noMachines;

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dx2_task_detail"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(dxDTitle(fam, task.shownTitle()));
    col->addSpacing(8);

    const QString &state = task.state;
    QList<QWidget *> chips;
    auto *stateChip = dxChip(r.stateLabel(state), DxC::state(state), false, fam);
    stateChip->setObjectName(QStringLiteral("dx2_task_state"));
    chips.append(stateChip);
    if (task.priority) {
        auto *priority = dxChip(t("t_priority"), kAmber, false, fam);
        priority->setObjectName(QStringLiteral("dx2_task_priority"));
        chips.append(priority);
    }
    col->addWidget(rowOf(chips, 6));
    col->addSpacing(14);

    // Values that may be empty are added without a check, because `dxDl` drops them. The
    // conditions below guard rows that build a view, join several parts or show a number.
    QList<DxDlRow> rows;
    rows.append({t("t_name"), task.name});
    rows.append({t("t_who"), task.who});
    const QString &account = task.runsOn;
    if (!account.isEmpty()) {
        QList<QWidget *> parts{dxChip(r.accLabel(account), DxC::acc(account), false, fam)};
        if (!task.pool.isEmpty())
            parts.append(new DxLine(r.poolLabel(task.pool),
                                    dxTs(fam, automation_board_type::kTaskPoolPx, kText)));
        rows.append({t("t_account"), {}, rowOf(parts, 6)});
    }
    rows.append({t("t_model"), task.model.isEmpty() ? task.modelTag : task.model});
    if (!task.machine.isEmpty()) {
        QString machine = dxMachineName(machines, task.machine);
        // Slots count from 1, so 0 means that none is known and the machine stands alone.
        if (task.slot >= 1)
            machine += QStringLiteral(" · ") + t("t_slot") + u' ' + QString::number(task.slot);
        rows.append({t("t_machine"), machine});
    }
    rows.append({t("t_started"), when(f, task.started, true)});
    rows.append({t("t_ended"), when(f, task.ended, false)});
    const qint64 eta = task.etaAt;
    if (eta >= 1) {
        QString value = f.when(eta);
        // The remaining time is added only while the estimate lies ahead; once it has passed, the
        // bare time stays.
        if (DxFmt::nowS() < eta)
            value += QStringLiteral(" (") + f.inT(eta) + u')';
        rows.append({caption(t, "t_eta", "t"), value});
    }
    if (!task.progress.isEmpty()) {
        QString value = task.progress;
        // The percentage only accompanies a progress text and is rounded to a whole number: 41.6
        // becomes "42%".
        if (const std::optional<double> pct = task.progressPct)
            value += QStringLiteral(" · ") + QString::number(qint64(std::round(*pct))) + u'%';
        rows.append({t("t_progress"), value});
    }
    rows.append({t("t_now"), task.now});
    rows.append({t("t_project"), task.project});
    if (task.files >= 1)
        rows.append({caption(t, "t_files", "n"), QString::number(task.files)});
    // Only a waiting task has this row. Each part is optional; if all are missing, the joined text
    // is empty and the row disappears.
    if (state == u"queue") {
        QStringList parts;
        if (const QString reason = r.reasonLabel(task.reason); !reason.isEmpty())
            parts.append(reason);
        if (!task.reasonArg.isEmpty())
            parts.append(task.reasonArg);
        if (task.queuePos >= 1)
            parts.append(t("t_pos", {{QStringLiteral("n"), kjson::Value(task.queuePos)}}));
        rows.append({t("t_reason"), parts.join(QStringLiteral(" · "))});
    }
    col->addWidget(dxDl(fam, rows));
    col->addSpacing(16);

    auto *logTitle =
        new DxLine(t("t_log"), dxTs(fam, automation_board_type::kTaskLogTitlePx, kText, 0, 700));
    col->addWidget(logTitle);
    col->addSpacing(8);
    // Three cases: none shows the loading text, an empty list the text for no log, which includes
    // a failed fetch, and anything else the log box. The order of the tests matters, as the list
    // may be read only once it is known to exist.
    const std::optional<QList<kjson::Object>> log = screen.taskLogs().log(name);
    QWidget *logView = nullptr;
    if (!log) {
        logView = dxEmpty(t("loading"), fam);
        logView->setObjectName(QStringLiteral("dx2_log_loading"));
    } else if (log->isEmpty()) {
        logView = dxEmpty(t("t_nolog"), fam);
        logView->setObjectName(QStringLiteral("dx2_log_none"));
    } else {
        logView = new LogBox(*log, screen.fb());
    }
    col->addWidget(logView);
    return view;
}

} // namespace area::automation_board
