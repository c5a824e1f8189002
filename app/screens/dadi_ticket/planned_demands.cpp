/*
 * Shows the planned demands as a list whose rows can be ticked, opened, or started, paused and
 * ended, alone or as a batch. A new page goes through setPage, which keeps the ticks that still
 * have a row and calls render; ticking, clearing and crossing a width limit lead to render too,
 * which throws the old widgets away and builds new ones from the stored page and selection. The
 * widgets hold no state of their own, so a change goes into those members first and is then drawn.
 * A batch runs as a coroutine: badge scan, dialog, cleared selection, reload.
 */
#include "screens/dadi_ticket/planned_demands.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/batch_options_dialog.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/work_orders/work_orders.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kPlannedBlue = KRole::kAccent;
constexpr QColor kPlannedInk = KRole::kAccentDeep;
constexpr QColor kPlannedSlate = KRole::kTextMuted;
constexpr QColor kPlannedDark = KRole::kFloorInk;
constexpr QColor kPlannedGreen = KRole::kFloorSuccess;
// Faces past the eighth are left out with no sign of it: a team of 11 draws 8 faces.
constexpr int kMaxFaces = 8;

// Keeps a cell visible when its text is empty; used for a row's code, name, due date and status
// label.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString rgba(const QColor &color)
{
    return kCssRgba255(color);
}

/// The tick box: a 28 px rounded square in a 48 px target; ticked blue with a white check.
class PlannedTick final : public KTappable {
public:
    // The tick state is fixed for the widget's life. A click does not flip the box here: it
    // reaches the panel, which changes its selection and builds a new tick in the new state.
    PlannedTick(bool ticked, QWidget *parent) : KTappable(parent), m_ticked(ticked)
    {
        setObjectName(QStringLiteral("planned-tick"));
        setFixedSize(48, 48);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(ticked ? QStringLiteral("ticked") : QStringLiteral("not ticked"));
    }
    [[nodiscard]] bool ticked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The box sits centred in the 48 px target: 10 px of margin, 28 px of box, 10 px of
        // margin.
        const QRectF box(10, 10, 28, 28);
        painter.setPen(m_ticked ? QPen(kPlannedBlue, 1.5) : QPen(KRole::kAccentLineStrong, 1.5));
        painter.setBrush(m_ticked ? kPlannedBlue : QColor(Qt::white));
        painter.drawRoundedRect(box, 7, 7);
        // Shrinking the 28 px box by 4 px on each side leaves 20 px, the size the icon is asked
        // for, so the check is not scaled. The device pixel ratio is passed along for sharp
        // drawing on dense screens.
        if (m_ticked)
            painter.drawPixmap(
                box.adjusted(4, 4, -4, -4).toRect(),
                KIcons::pixmap(QStringLiteral("check"), 20, Qt::white, devicePixelRatioF()));
        // Painted last, so that the feedback lies over the box and the check instead of under
        // them.
        paintFeedback(painter);
    }

private:
    bool m_ticked;
};

/// A row's frame: a pale blue gradient and blue border when ticked, else white with a grey
/// border; a click on the row (not on its controls) opens it.
class PlannedRowFrame final : public QWidget {
public:
    // An empty onOpen makes a row that does not open: it gets no hand cursor, and a click on it
    // does nothing.
    PlannedRowFrame(bool ticked, std::function<void()> onOpen, QWidget *parent)
        : QWidget(parent), m_ticked(ticked), m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("planned-row"));
        setMinimumHeight(62);
        if (m_onOpen)
            setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] bool ticked() const { return m_ticked; }
    [[nodiscard]] bool opens() const { return bool(m_onOpen); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border is drawn centred on the outline, so half a pixel of inset keeps a 1 px line
        // inside the widget instead of cutting its outer half off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_ticked) {
            QLinearGradient fill(box.topLeft(), box.topRight());
            fill.setColorAt(0, KRole::kAccentSoft);
            fill.setColorAt(1, KRole::kAccentTint);
            painter.setBrush(fill);
            painter.setPen(QPen(kPlannedBlue, 1.5));
        } else {
            painter.setBrush(Qt::white);
            painter.setPen(QPen(KRole::kBorder, 1));
        }
        painter.drawRoundedRect(box, 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to where the press began, even when the pointer has left in
        // between, so the position is checked: pressing a row and letting go outside it does not
        // open it. Buttons inside the row accept their own clicks, which therefore do not arrive
        // here.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onOpen)
            m_onOpen();
    }

private:
    bool m_ticked;
    std::function<void()> m_onOpen;
};

/// A small round face: the photo, else (and on a failed photo) the initials.
QWidget *plannedFace(const DadiPlannedPerson &person, QWidget *parent)
{
    const QString &name = person.name;
    const QString &photo = person.photoUrl;
    // Created without a parent, because the label ends up in one of two places: handed to the
    // image as its fallback when there is a photo address, or placed under the given parent as the
    // face itself.
    auto *initials = new QLabel(PlannedDemandsPanel::initials(name));
    initials->setAlignment(Qt::AlignCenter);
    initials->setFixedSize(24, 24);
    initials->setStyleSheet(
        QStringLiteral("QLabel { background: " KCSS_BORDER "; color: " KCSS_TEXT_BODY "; "
                       "border-radius: 12px; font-size: %1px; font-weight: bold; }")
            .arg(dadi_ticket_type::kPlannedDemandsInitialsCssPx));
    QWidget *face = initials;
    if (!photo.isEmpty()) {
        KImage::Options options;
        options.url = photo;
        options.width = 24;
        options.height = 24;
        options.radius = 12;
        // The instance is asked for only after checking that one exists; without it the photo is
        // requested with no extra headers.
        if (DadiApi::hasInstance())
            options.headers = DadiApi::instance().imageHeaders(photo);
        options.fallback = initials;
        face = new KImage(options, parent);
    } else {
        initials->setParent(parent);
    }
    face->setObjectName(QStringLiteral("planned-face"));
    // A tooltip may be read as rich text, so the name is escaped to keep characters such as < from
    // being taken as tags.
    face->setToolTip(name.toHtmlEscaped());
    face->setAccessibleName(name);
    face->setFixedSize(24, 24);
    return face;
}

} // namespace

// Builds just the frame and an empty column. The header, batch bar and rows come with the first
// render, normally through setPage.
PlannedDemandsPanel::PlannedDemandsPanel(DadiApi &api, DadiS texts, Open open, Reload reload,
                                         QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_open(std::move(open)),
      m_reload(std::move(reload))
{
    setObjectName(QStringLiteral("planned-panel"));
    // A subclass of QWidget does not paint a style sheet's background and border without this
    // attribute. The sheet selects by object name, so the border does not spread to the child
    // widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#planned-panel { background: white; "
                                 "border: 1px solid " KCSS_FLOOR_BORDER
                                 "; border-radius: 14px; }"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(0);
}

// Both limits belong to the narrower side: 901 is Wide, 900 and 577 are Medium, 576 is Narrow.
// Callers pass the width of the whole window, not that of the panel.
PlannedDemandsPanel::Arrangement PlannedDemandsPanel::arrangementFor(int windowWidth)
{
    if (windowWidth > 900)
        return Arrangement::Wide;
    return windowWidth > 576 ? Arrangement::Medium : Arrangement::Narrow;
}

// Resolves the words "dark" and "light" here and leaves every other word, the empty one included,
// to the shared tone table.
KToneColors PlannedDemandsPanel::bsBadge(QStringView tone)
{
    if (tone == u"dark")
        return kToneOn(KRole::kSurface, KRole::kFloorInk);
    if (tone == u"light")
        return kToneOn(KTone::kBlack, KRole::kSurfaceSubtle);
    return kDadiPlannedTones.of(tone);
}

// Reads a color of 6 or 8 hex digits, with or without "#", and gives the fallback for anything
// else, such as the short form "#FFF" or a color name. "#1E90FF" becomes red 30, green 144, blue
// 255.
QColor PlannedDemandsPanel::chipColor(const QString &text, const QColor &fallback)
{
    QString digits = text;
    if (const qsizetype hash = digits.indexOf(QLatin1Char('#')); hash >= 0)
        digits.remove(hash, 1);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (!hex.match(digits).hasMatch() || (digits.size() != 6 && digits.size() != 8))
        return fallback;
    // Eight hex digits just fill the 32 bits of a uint, and the checks above have ruled out other
    // characters, so the conversion needs no error flag.
    const uint value = digits.toUInt(nullptr, 16);
    if (digits.size() == 6)
        return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    // With 8 digits the alpha comes last, as in CSS: "1E90FF80" is the same blue with alpha 128.
    // QColor's own parser expects alpha first, so handing it the text would mix up the channels.
    return QColor((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Takes the first character of the first two words and keeps its case: "Anna Maria Lopez" gives
// "AM", a single word gives one letter, and an empty or blank name gives an empty text.
QString PlannedDemandsPanel::initials(const QString &name)
{
    const QStringList words =
        name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        out += words.at(i).left(1);
    return out;
}

// Gives the text by which the batch tags and the batch dialog name a demand. A row without a code,
// or an id that has no row on the page, reads as "#" and the number, such as "#12".
QString PlannedDemandsPanel::code(qint64 id) const
{
    for (const DadiPlannedRow &row : m_page.rows) {
        if (row.id == id) {
            if (!row.code.isEmpty())
                return row.code;
            break;
        }
    }
    return QStringLiteral("#") + QString::number(id);
}

// Replaces the data but keeps the ticks whose rows are still there, in the order they were ticked:
// with 7, 3, 9 ticked and a new page holding 3 and 7, the selection becomes 7, 3. Without this
// filter the batch bar would go on counting and sending ids that the user no longer sees.
void PlannedDemandsPanel::setPage(DadiPlannedPage page)
{
    m_page = std::move(page);
    QList<qint64> kept;
    for (qint64 id : m_selection) {
        for (const DadiPlannedRow &row : m_page.rows) {
            if (row.id == id) {
                kept.append(id);
                // Stops at the first match, so that an id appearing on two rows is not kept twice.
                break;
            }
        }
    }
    m_selection = kept;
    render();
}

// removeOne reports whether the id was there, so one call both tests and unticks. A newly ticked
// id goes to the end, which makes the selection's order the order of ticking; the tags and the
// batch follow it.
void PlannedDemandsPanel::toggle(qint64 id)
{
    if (!m_selection.removeOne(id))
        m_selection.append(id);
    render();
}

// Tells whether the tick in the column heads is drawn ticked, and which way toggleAll goes. Rows
// with an id of 0 or below are passed over, and a page without a usable row counts as not ticked,
// not as "all of none".
bool PlannedDemandsPanel::allTicked() const
{
    bool any = false;
    for (const DadiPlannedRow &row : m_page.rows) {
        const qint64 id = row.id;
        if (id <= 0)
            continue;
        any = true;
        if (!m_selection.contains(id))
            return false;
    }
    return any;
}

// Clears when all are ticked, else fills up what is missing. Ids already ticked keep their place:
// with rows 4, 5, 6 and just 5 ticked, the selection becomes 5, 4, 6, and the next call empties
// it.
void PlannedDemandsPanel::toggleAll()
{
    if (allTicked()) {
        m_selection.clear();
    } else {
        for (const DadiPlannedRow &row : m_page.rows) {
            const qint64 id = row.id;
            if (id > 0 && !m_selection.contains(id))
                m_selection.append(id);
        }
    }
    render();
}

void PlannedDemandsPanel::clearSelection()
{
    m_selection.clear();
    render();
}

void PlannedDemandsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width moves into another arrangement: going from 950 to 1200 leaves
    // the widgets alone, going from 900 to 901 renders. As render stores the new arrangement, the
    // resizes that follow from it do not start another one.
    if (arrangementFor(window()->width()) != m_arrangement)
        render();
}

// Carries one action through for the given ids. Both parameters are taken by value, because the
// coroutine goes on after its caller has returned and the selection may change while the scan or
// the dialog is open.
QCoro::Task<void> PlannedDemandsPanel::batch(QString kind, QList<qint64> ids)
{
    if (ids.isEmpty())
        co_return;
    // The panel can be destroyed while the coroutine waits. The pointer then turns null, so it is
    // tested after the scan and after the dialog, before a member is used again.
    QPointer<PlannedDemandsPanel> self(this);
    // Any kind other than "pause" and "end" gets the start label.
    const char *labelKey = kind == QLatin1String("pause") ? "batch_scan_label_pause"
                           : kind == QLatin1String("end") ? "batch_scan_label_end"
                                                          : "batch_scan_label_start";
    DadiScanOptions options;
    // The placeholder takes the number of demands, so that three ticked rows are announced as 3
    // before the badge is scanned.
    options.hint = batchText(labelKey).replace(QStringLiteral("%d"), QString::number(ids.size()));
    QCoro::Task<std::optional<QString>> scanning =
        scanQr(self.data(), m_texts, batchText("batch_scan_title"), options);
    const std::optional<QString> badge = co_await std::move(scanning);
    // A scan that gives nothing, or only blanks, ends the action here with the ticks left as they
    // were.
    if (!self || !badge || badge->trimmed().isEmpty())
        co_return;
    QCoro::Task<bool> asking = DadiBatchDialog::open(
        self.data(), m_api, m_page.batchTexts, kind, ids, badge->trimmed(), [self](qint64 id) {
            // The dialog may ask for a name when the panel is already gone; the answer then falls
            // back to the same "#12" form that code gives for an unknown id.
            return self ? self->code(id) : QStringLiteral("#") + QString::number(id);
        });
    const bool done = co_await std::move(asking);
    // If the dialog does not report success, the selection stays, so the user can try again
    // without ticking the rows anew.
    if (!self || !done)
        co_return;
    // Empties the whole selection, also when the action came from a single row's button. It runs
    // before the reload, so the ticks and the batch bar are gone while the new data is still on
    // its way.
    self->clearSelection();
    // The reload callback may be empty. The panel is not touched after the wait below, which is
    // why no further test of the pointer follows.
    if (self->m_reload) {
        QCoro::Task<void> reloading = self->m_reload();
        co_await std::move(reloading);
    }
}

void PlannedDemandsPanel::render()
{
    // Set before anything is built, because buildRow lays its cells out by this member and
    // resizeEvent compares against it.
    m_arrangement = arrangementFor(window()->width());
    if (m_content) {
        // The old content is taken off the screen and out of the layout at once but deleted later.
        // Render often runs inside a click of one of these very widgets, such as a tick or the
        // clear button, and deleting it right away would destroy the sender while its signal is
        // still being handled.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    // Header.
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("checklist"), kPlannedGreen), 22,
                                  kPlannedGreen, content),
                    0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new KKitLabel(text("title"), dadi_ticket_type::kPlannedDemandsPanelTitleBoldPx,
                                QFont::Bold, KRole::kText, content);
    title->setObjectName(QStringLiteral("planned-title"));
    titles->addWidget(title);
    if (!text("desc").isEmpty()) {
        auto *desc = new KKitLabel(text("desc"), dadi_ticket_type::kPlannedDemandsPanelDescNormalPx,
                                   QFont::Normal, kPlannedSlate, content);
        desc->setWordWrap(true);
        titles->addWidget(desc);
    }
    head->addLayout(titles, 1);
    // Counts the rows of the page, whatever is ticked; the number of ticks stands in the batch
    // bar.
    auto *count =
        dadiRoundPill(QString::number(m_page.rows.size()), Qt::white, kPlannedGreen, 12, content);
    count->setObjectName(QStringLiteral("planned-count"));
    head->addWidget(count, 0, Qt::AlignTop);
    column->addLayout(head);

    // The bar exists only while something is ticked, so it comes and goes with the render that
    // follows a tick.
    if (!m_selection.isEmpty())
        column->addWidget(buildBatchBar(content));

    // Only the wide arrangement has column heads, and with them the tick for all rows; in the
    // other two, rows are ticked one by one.
    if (m_arrangement == Arrangement::Wide) {
        auto *heads = new QHBoxLayout;
        heads->setContentsMargins(0, 0, 8, 0);
        heads->setSpacing(KTheme::kSpaceS);
        auto *all = new PlannedTick(allTicked(), content);
        all->setObjectName(QStringLiteral("planned-tick-all"));
        connect(all, &QAbstractButton::clicked, this, &PlannedDemandsPanel::toggleAll);
        heads->addWidget(all);
        // A width of 0 stands for the column that takes the remaining space; the others are fixed.
        const auto caption = [&](const char *key, int width) {
            auto *label = new KKitLabel(text(key).toUpper(),
                                        dadi_ticket_type::kPlannedDemandsPanelLabelBoldPx,
                                        QFont::Bold, kPlannedSlate, content);
            label->setObjectName(QStringLiteral("planned-col-") + QString::fromLatin1(key));
            if (width > 0)
                label->setFixedWidth(width);
            heads->addWidget(label, width > 0 ? 0 : 1);
            // Compared as a string_view, since comparing the bare pointers would compare addresses
            // instead of text. The caption is set to the right to stand over the row's buttons,
            // which are pushed to the right as well.
            if (width > 0 && std::string_view(key) == "col_actions")
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        };
        // The widths 118, 108, 126 and 188 repeat those that buildRow gives the code, due, status
        // and action cells in the wide arrangement. Change them in both places, or the captions
        // drift away from their columns.
        caption("col_code", 118);
        caption("col_name", 0);
        caption("col_deadline", 108);
        caption("col_status", 126);
        caption("col_actions", 188);
        column->addLayout(heads);
    }
    for (const DadiPlannedRow &row : m_page.rows)
        column->addWidget(buildRow(row, content));
    // Remembered so that the next render can remove it; the outer column thus holds one content
    // widget at a time.
    m_content = content;
    m_column->addWidget(content);
}

// Builds the bar for the ticked rows: their number, a tag for each, the actions on offer and a
// clear button. It has no update path, as a change of the selection renders the panel anew.
QWidget *PlannedDemandsPanel::buildBatchBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("planned-batch-bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("QWidget#planned-batch-bar { background: " KCSS_ACCENT_SOFT "; "
                       "border: 1px solid " KCSS_ACCENT_LINE_STRONG "; border-radius: 10px; }"));
    auto *flow = new KFlowLayout(bar, 8, 8);
    flow->setContentsMargins(10, 8, 10, 8);
    auto *selected = new KKitLabel(
        batchText("batch_bar_selected", QStringLiteral("%d"))
            .replace(QStringLiteral("%d"), QString::number(m_selection.size())),
        dadi_ticket_type::kBuildBatchBarSelectedBoldPx, QFont::Bold, kPlannedInk, bar);
    selected->setObjectName(QStringLiteral("planned-batch-count"));
    flow->addWidget(selected);
    for (qint64 id : m_selection)
        flow->addWidget(dadiBatchTag(code(id), false, bar));
    // An action is offered as soon as one ticked row allows it, and it is then run with all ticked
    // ids. If row 4 can start and row 5 can pause, both buttons appear, and each passes 4 and 5 to
    // the batch.
    bool start = false;
    bool pause = false;
    bool end = false;
    for (const DadiPlannedRow &row : m_page.rows) {
        if (!m_selection.contains(row.id))
            continue;
        start = start || row.canStart;
        pause = pause || row.canPause;
        end = end || row.canEnd;
    }
    // The kind also forms the object name. The pause icon is black to match the black text on its
    // button, the other icons are white.
    const auto button = [&](const QString &kind, const QString &icon, const QString &label,
                            const QString &css) {
        auto *push =
            new QPushButton(KIcons::named(icon, kind == QLatin1String("pause") ? QColor(Qt::black)
                                                                               : QColor(Qt::white)),
                            label, bar);
        push->setObjectName(QStringLiteral("planned-batch-") + kind);
        push->setStyleSheet(css);
        flow->addWidget(push);
        return push;
    };
    // The part of the style that the bar's buttons share; each one's own sheet takes it in at its
    // %1, after the size here has been filled in.
    const QString shape = QStringLiteral("border-radius: 8px; min-height: 34px; max-height: 34px; "
                                         "padding: 0 12px; font-size: %1px; font-weight: bold;")
                              .arg(dadi_ticket_type::kPlannedDemandsShapeCssPx);
    const QPointer<PlannedDemandsPanel> self(this);
    // Makes the click handler for one kind. The selection is read at the click and copied into the
    // batch, so the running action keeps its own list of ids.
    const auto run = [self](const QString &kind) {
        return [self, kind] {
            if (self)
                kDetach(self->batch(kind, self->m_selection), QStringLiteral("a batch action"));
        };
    };
    if (start)
        connect(button(QStringLiteral("start"), QStringLiteral("play_arrow"),
                       batchText("batch_bar_start"),
                       QStringLiteral("QPushButton { background: " KCSS_FLOOR_ACCENT
                                      "; color: white; %1 }")
                           .arg(shape)),
                &QPushButton::clicked, this, run(QStringLiteral("start")));
    if (pause)
        connect(button(QStringLiteral("pause"), QStringLiteral("pause"),
                       batchText("batch_bar_pause"),
                       QStringLiteral("QPushButton { background: " KCSS_FLOOR_WARNING
                                      "; color: black; %1 }")
                           .arg(shape)),
                &QPushButton::clicked, this, run(QStringLiteral("pause")));
    if (end)
        connect(button(QStringLiteral("end"), QStringLiteral("sports_score"),
                       batchText("batch_bar_end"),
                       QStringLiteral("QPushButton { background: " KCSS_FLOOR_SUCCESS
                                      "; color: white; %1 }")
                           .arg(shape)),
                &QPushButton::clicked, this, run(QStringLiteral("end")));
    auto *clear = new QPushButton(KIcons::named(QStringLiteral("close"), KRole::kFloorMuted),
                                  batchText("batch_bar_clear"), bar);
    clear->setObjectName(QStringLiteral("planned-batch-clear"));
    clear->setStyleSheet(QStringLiteral("QPushButton { background: white; color: " KCSS_FLOOR_MUTED
                                        "; "
                                        "border: 1px solid " KCSS_FLOOR_MUTED "; %1 }")
                             .arg(shape));
    connect(clear, &QPushButton::clicked, this, &PlannedDemandsPanel::clearSelection);
    flow->addWidget(clear);
    return bar;
}

// Builds two wrapping lines under the row's name: chips, notes, photos and faces on the first, the
// labelled facts and the schedule badge on the second.
QWidget *PlannedDemandsPanel::buildSummary(const DadiPlannedSummary &summary, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("planned-summary"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);

    auto *first = new QWidget(box);
    auto *line = new KFlowLayout(first, 12, 6);
    line->setContentsMargins(0, 0, 0, 0);
    for (const DadiPlannedMaterial &material : summary.materials) {
        const KToneColors tone = bsBadge(material.tone);
        // Background and ink fall back separately: a material with a readable background but no
        // usable ink keeps its own background and takes the ink of its tone.
        const QColor background = chipColor(material.background, tone.bg);
        const QColor ink = chipColor(material.ink, tone.fg);
        auto *chip = new QLabel(material.text, first);
        chip->setObjectName(QStringLiteral("planned-chip"));
        // Without this, QLabel guesses the format, and a text that looks like markup would be
        // rendered as such.
        chip->setTextFormat(Qt::PlainText);
        chip->setProperty("chipBackground", background);
        chip->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; "
                           "padding: 1px 8px; font-size: %3px; font-weight: bold; }")
                .arg(rgba(background), rgba(ink))
                .arg(dadi_ticket_type::kPlannedDemandsChipCssPx));
        line->addWidget(chip);
    }
    // Adds nothing for an empty text, so that a missing note leaves no gap in the line.
    const auto note = [&](const QString &value, QColor color) {
        if (value.isEmpty())
            return;
        auto *label = new KKitLabel(value, dadi_ticket_type::kBuildSummaryLabelNormalPx,
                                    QFont::Normal, color, first);
        label->setObjectName(QStringLiteral("planned-note"));
        line->addWidget(label);
    };
    note(summary.noMaterials, KRole::kFloorMuted);
    note(summary.eta, kPlannedDark);
    note(summary.noEta, KRole::kFloorDanger);
    for (const DadiPlannedPhoto &photo : summary.photos) {
        KImage::Options options;
        options.url = photo.url;
        options.width = 24;
        options.height = 24;
        options.radius = 4;
        if (DadiApi::hasInstance())
            options.headers = DadiApi::instance().imageHeaders(options.url);
        auto *image = new KImage(options, first);
        image->setObjectName(QStringLiteral("planned-photo"));
        image->setFixedSize(24, 24);
        image->setToolTip(photo.name.toHtmlEscaped());
        line->addWidget(image);
    }
    const QList<DadiPlannedPerson> &team = summary.team;
    for (qsizetype i = 0; i < team.size() && i < kMaxFaces; ++i)
        line->addWidget(plannedFace(team.at(i), first));
    // An empty first line would still claim the spacing of the column, so it is dropped. It was
    // built just now and has nothing connected to it, so it can be deleted at once.
    if (line->count() > 0)
        column->addWidget(first);
    else
        delete first;

    auto *second = new QWidget(box);
    auto *facts = new KFlowLayout(second, 12, 4);
    facts->setContentsMargins(0, 0, 0, 0);
    for (const DadiPlannedFact &fact : summary.facts) {
        auto *pair = new QWidget(second);
        auto *row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new KKitLabel(fact.label + QStringLiteral(": "),
                                     dadi_ticket_type::kBuildSummaryNormalPx, QFont::Normal,
                                     kPlannedSlate, pair));
        row->addWidget(new KKitLabel(fact.value, dadi_ticket_type::kBuildSummaryBoldPx, QFont::Bold,
                                     kPlannedDark, pair));
        facts->addWidget(pair);
    }
    if (summary.showsSchedule) {
        const KToneColors tone = bsBadge(summary.scheduleTone);
        auto *badge = dadiRoundPill(summary.scheduleLabel, tone.fg, tone.bg, 11, second);
        badge->setObjectName(QStringLiteral("planned-schedule"));
        facts->addWidget(badge);
    }
    column->addWidget(second);
    return box;
}

// Builds the cells first and places them at the end by the current arrangement. Almost all of them
// are the same widgets in the three arrangements; what differs is their order, their fixed widths
// and whether the code and name wrap.
QWidget *PlannedDemandsPanel::buildRow(const DadiPlannedRow &row, QWidget *parent)
{
    const qint64 id = row.id;
    const bool ticked = m_selection.contains(id);
    const QPointer<PlannedDemandsPanel> self(this);
    std::function<void()> onOpen;
    // Without an id of 1 or more there is nothing to open, and the function stays empty. The frame
    // and the access button share it, so the row then shows no hand cursor and the button is
    // disabled.
    if (id >= 1) {
        onOpen = [self, id] {
            if (self && self->m_open)
                self->m_open(id);
        };
    }
    auto *frame = new PlannedRowFrame(ticked, onOpen, parent);
    frame->setAccessibleName(row.code);
    frame->setProperty("rowId", id);
    const Arrangement arrangement = m_arrangement;
    const bool narrow = arrangement == Arrangement::Narrow;

    auto *tick = new PlannedTick(ticked, frame);
    // The handler goes through the guarded pointer and ends in a render that replaces this row,
    // the clicked tick included; it must not use the row's widgets afterwards.
    connect(tick, &QAbstractButton::clicked, this, [self, id] {
        if (self)
            self->toggle(id);
    });

    // Code cell.
    const bool legacy = row.legacyNumber;
    auto *codeCell = new QLabel(orDash(row.code), frame);
    codeCell->setObjectName(QStringLiteral("planned-code"));
    codeCell->setTextFormat(Qt::PlainText);
    codeCell->setWordWrap(narrow);
    // A legacy number is set smaller, 13 instead of 16.8, and in a quieter color.
    QFont codeFont = KKitStyle::font(legacy ? 13 : 16.8, QFont::Black);
    codeCell->setFont(codeFont);
    codeCell->setStyleSheet(
        QStringLiteral("QLabel { background: " KCSS_ACCENT_TINT "; color: %1; "
                       "border-left: 3px solid " KCSS_ACCENT "; border-radius: 4px; "
                       "padding: 4px 8px; }")
            .arg(legacy ? QStringLiteral(KCSS_TEXT_SECONDARY) : QStringLiteral(KCSS_ACCENT_DEEP)));
    // Outside the narrow arrangement the code keeps to one line of fixed width and is cut with an
    // ellipsis. The limit of 100 is about what 118 px leave after the 3 px border and 8 px of
    // padding on both sides. The frame's accessible name still has the full code.
    if (!narrow) {
        codeCell->setFixedWidth(118);
        codeCell->setText(QFontMetrics(codeFont).elidedText(codeCell->text(), Qt::ElideRight, 100));
    }

    // Name cell.
    auto *nameCell = new QWidget(frame);
    auto *names = new QVBoxLayout(nameCell);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(3);
    auto *name = new KKitLabel(orDash(row.name), dadi_ticket_type::kBuildRowNameDemiBoldPx,
                               QFont::DemiBold, KRole::kText, nameCell);
    name->setObjectName(QStringLiteral("planned-name"));
    name->setWordWrap(narrow);
    names->addWidget(name);
    if (!row.quantity.isEmpty()) {
        auto *qty = new KKitLabel(row.quantity + QLatin1Char(' ') + text("quantity_unit"),
                                  dadi_ticket_type::kBuildRowQtyNormalPx, QFont::Normal,
                                  kPlannedSlate, nameCell);
        qty->setObjectName(QStringLiteral("planned-quantity"));
        names->addWidget(qty);
    }
    if (row.gyoumu)
        names->addWidget(new DadiGyoumuLine(*row.gyoumu, nameCell));
    if (row.summary)
        names->addWidget(buildSummary(*row.summary, nameCell));
    auto *thumb =
        new DrawingThumb(row.drawing, 52, m_page.drawingTexts, m_texts.lang(), row.code, frame);
    thumb->setObjectName(QStringLiteral("planned-drawing"));

    // Due column with the deadline button.
    auto *due = new QWidget(frame);
    auto *dueColumn = new QVBoxLayout(due);
    dueColumn->setContentsMargins(0, 0, 0, 0);
    dueColumn->setSpacing(2);
    auto *dueLabel =
        new KKitLabel(orDash(row.dueLabel), arrangement == Arrangement::Wide ? 16 : 12.5,
                      QFont::DemiBold, kPlannedDark, due);
    dueLabel->setObjectName(QStringLiteral("planned-due"));
    dueColumn->addWidget(dueLabel);
    // The button gets the panel's reload callback, the same one that a finished batch calls.
    dueColumn->addWidget(new DadiTicketDeadlineButton(m_api, m_texts, id, row.deadlineEditor,
                                                      row.code + QStringLiteral(" · ") + row.name,
                                                      true, m_reload, due),
                         0, Qt::AlignLeft);

    // Status badge.
    KToneColors tone = bsBadge(row.statusTone);
    // A color sent with the row wins over its tone word and is paired with white text; the tone
    // counts only when no color is given.
    if (!row.statusColor.isEmpty())
        tone = kToneOn(QColor(Qt::white), DadiGyoumuLine::hex(row.statusColor));
    auto *status = dadiRoundPill(orDash(row.statusLabel), tone.fg, tone.bg, 12, frame);
    status->setObjectName(QStringLiteral("planned-status"));

    // Actions.
    auto *actions = new QWidget(frame);
    actions->setObjectName(QStringLiteral("planned-actions"));
    actions->setAttribute(Qt::WA_StyledBackground);
    actions->setStyleSheet(
        QStringLiteral("QWidget#planned-actions { background: " KCSS_ACCENT_SOFT "; "
                       "border-left: 3px solid " KCSS_ACCENT "; border-radius: 6px; }"));
    actions->setMinimumHeight(46);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(8, 3, 6, 3);
    actionRow->setSpacing(KTheme::kSpaceXs);
    auto *access = new QPushButton(KIcons::named(QStringLiteral("login"), KRole::kFloorAccent),
                                   text("access"), actions);
    access->setObjectName(QStringLiteral("planned-open"));
    access->setEnabled(id >= 1);
    access->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: " KCSS_FLOOR_ACCENT "; "
                       "border: none; min-height: 36px; padding: 0 6px; "
                       "font-size: %1px; font-weight: bold; }")
            .arg(dadi_ticket_type::kPlannedDemandsAccessCssPx));
    connect(access, &QPushButton::clicked, this, [onOpen] {
        // Calling an empty std::function throws, so it is tested here although the button is
        // disabled in that case.
        if (onOpen)
            onOpen();
    });
    actionRow->addWidget(access);
    struct Act {
        bool offered;
        const char *kind;
        const char *icon;
        QColor background;
        QColor ink;
    };
    // The second entry is the word that batch works with; it also serves as object name suffix and
    // accessible name. The order of the entries is the order of the buttons.
    const Act acts[] = {
        {row.canStart, "start", "play_arrow", KRole::kAccentTint, KRole::kAccentStrong},
        {row.canPause, "pause", "pause", KRole::kWarningTint, DadiTokens::kPauseInk},
        {row.canEnd, "end", "sports_score", KRole::kSuccessTint, KRole::kSuccessStrong},
    };
    for (const Act &act : acts) {
        if (!act.offered)
            continue;
        auto *button = new QToolButton(actions);
        const QString kind = QString::fromLatin1(act.kind);
        button->setObjectName(QStringLiteral("planned-act-") + kind);
        button->setIcon(KIcons::named(QString::fromLatin1(act.icon), act.ink));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(40, 40);
        button->setAccessibleName(kind);
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                             "border-radius: 8px; }")
                                  .arg(act.background.name(QColor::HexRgb)));
        // Runs the same steps as the batch bar, but for this row alone, whatever else is ticked.
        // Kind and id are captured by value, as the click comes long after the loop has ended.
        connect(button, &QToolButton::clicked, this, [self, kind, id] {
            if (self)
                kDetach(self->batch(kind, {id}), QStringLiteral("a batch action"));
        });
        actionRow->addWidget(button);
    }

    auto *outer = new QHBoxLayout(frame);
    outer->setContentsMargins(4, 6, 8, 6);
    outer->setSpacing(KTheme::kSpaceS);
    outer->addWidget(tick, 0, Qt::AlignTop);
    // One line, with the cells at the widths of the column heads and the name taking the rest. The
    // pill sits in a box of its own, so the column is 126 px wide while the pill keeps its natural
    // size.
    if (arrangement == Arrangement::Wide) {
        outer->addWidget(codeCell, 0, Qt::AlignTop);
        outer->addWidget(thumb, 0, Qt::AlignTop);
        outer->addWidget(nameCell, 1);
        due->setFixedWidth(108);
        outer->addWidget(due, 0, Qt::AlignTop);
        auto *statusBox = new QWidget(frame);
        statusBox->setFixedWidth(126);
        auto *statusRow = new QHBoxLayout(statusBox);
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusRow->addWidget(status, 0, Qt::AlignLeft | Qt::AlignTop);
        outer->addWidget(statusBox, 0, Qt::AlignTop);
        actions->setFixedWidth(188);
        // The stretch goes in front of the buttons added earlier and pushes them to the right
        // edge, under the caption that is aligned the same way.
        actionRow->insertStretch(0, 1);
        outer->addWidget(actions, 0, Qt::AlignTop);
    } else if (arrangement == Arrangement::Medium) {
        // Two lines beside the tick: code, drawing, name and status above, the due date on the
        // left and the actions on the right below.
        auto *lines = new QVBoxLayout;
        lines->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(KTheme::kSpaceS);
        top->addWidget(codeCell, 0, Qt::AlignTop);
        top->addWidget(thumb, 0, Qt::AlignTop);
        top->addWidget(nameCell, 1);
        top->addWidget(status, 0, Qt::AlignTop);
        lines->addLayout(top);
        auto *bottom = new QHBoxLayout;
        due->setFixedWidth(118);
        bottom->addWidget(due, 0, Qt::AlignTop);
        bottom->addStretch(1);
        bottom->addWidget(actions);
        lines->addLayout(bottom);
        outer->addLayout(lines, 1);
    } else {
        // Stacked for small windows: code and status share a wrapping line, so a long code moves
        // the pill below it instead of squeezing it; then come drawing and name, the due date, and
        // the actions.
        auto *lines = new QVBoxLayout;
        lines->setSpacing(6);
        auto *topBox = new QWidget(frame);
        auto *top = new KFlowLayout(topBox, 8, 6);
        top->setContentsMargins(0, 0, 0, 0);
        top->addWidget(codeCell);
        top->addWidget(status);
        lines->addWidget(topBox);
        auto *middle = new QHBoxLayout;
        middle->addWidget(thumb, 0, Qt::AlignTop);
        middle->addWidget(nameCell, 1);
        lines->addLayout(middle);
        lines->addWidget(due);
        // Added after the buttons, so here they stay on the left, unlike in the wide arrangement.
        actionRow->addStretch(1);
        lines->addWidget(actions);
        outer->addLayout(lines, 1);
    }
    return frame;
}
