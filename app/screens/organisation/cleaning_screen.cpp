/*
 * Shows the day's cleaning rota and collects the confirmation of one task. load() fetches the page
 * and stores it, and render() rebuilds the whole content from it. A card's button starts submit(),
 * which lays a confirmation sheet over the rota and waits until it closes. The sheet gathers a
 * note and photos, send() posts them, and a success closes the sheet with true, the one result
 * that makes the rota reload. The waits in submit(), the pickers and send() can outlast their
 * widget, so each takes a QPointer first and tests it before touching a member afterwards.
 */
#include "screens/organisation/cleaning_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/organisation/model/endpoints.h"
#include "screens/organisation/organisation_palette.h"
#include "screens/organisation/organisation_type.h"
#include "screens/organisation/organisation_widgets.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace cleaning {

// Takes a fraction, not a percentage, and rounds halves away from zero: 0.125 becomes 12.5 and
// then "13%". Values above 1 are not capped here.
QString percent(double progress)
{
    return QString::number(std::lround(progress * 100.0)) + u'%';
}

// Breaks a time range at its en dash so that it fits the narrow time column: "08:00–10:00" turns
// into two lines. A plain hyphen is left alone. The copy is needed because replace() changes the
// string in place.
QString shownTime(const QString &time)
{
    QString shown = time;
    return shown.replace(QChar(0x2013), u'\n');
}

} // namespace cleaning

namespace cleaning_view {

using orgpal::kCleanAmber;
using orgpal::kCleanDone;
using orgpal::kCleanReport;
using orgpal::kCleanTeal;
using orgpal::kCleanViolet;

QLabel *iconLabel(const QString &icon, const QColor &color, int px)
{
    auto *shown = new QLabel;
    shown->setPixmap(KIcons::named(icon, color).pixmap(px, px));
    shown->setFixedSize(px, px);
    return shown;
}

/// A wrapping row of widgets.
QWidget *wrap(const QList<QWidget *> &items, const QString &name)
{
    auto *host = new QWidget;
    host->setObjectName(name);
    auto *flow = new KFlowLayout(host, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *item : items)
        flow->addWidget(item);
    return host;
}

QWidget *chip(const QString &value, const QString &icon, std::optional<QColor> color,
              const QString &name = {})
{
    // Without a colour the icon falls back to the muted tone, while the chip itself still receives
    // the empty optional.
    const QIcon mark =
        icon.isEmpty() ? QIcon() : KIcons::named(icon, color.value_or(orgpal::kMuted));
    auto *shown = kMetaChip(KMetaChipData{value, mark, color});
    if (!name.isEmpty())
        shown->setObjectName(name);
    return shown;
}

/// The progress ring: a 7-pixel green arc on light green, the percentage in its middle.
class ProgressRing final : public QWidget {
public:
    // The text comes from the unclamped value while paintEvent() clamps the arc, so 1.2 reads
    // "120%" around a full ring.
    explicit ProgressRing(double value, QWidget *parent = nullptr)
        : QWidget(parent), m_value(value), m_text(cleaning::percent(value))
    {
        setObjectName(QStringLiteral("cleaning-ring"));
        setFixedSize(64, 64);
        setAccessibleName(m_text);
    }
    [[nodiscard]] QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal stroke = 7;
        // A pen paints half its width on either side of the line. Pulling the rectangle in by 3.5
        // pixels keeps the 7-pixel stroke inside the 64-pixel widget instead of being cut off at
        // the edges.
        const QRectF r = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        p.setPen(QPen(kCleanDone.bg, stroke));
        p.drawEllipse(r);
        const double shown = std::clamp(m_value, 0.0, 1.0);
        // Zero progress skips the arc, since a round cap could leave a dot even on an arc without
        // length.
        if (shown > 0) {
            p.setPen(QPen(kCleanDone.fg, stroke, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. 90
            // * 16 starts at the top and the minus sign runs clockwise: 0.25 gives a span of
            // -1440, a quarter turn to the right.
            p.drawArc(r, 90 * 16, -qRound(shown * 360 * 16));
        }
        p.setPen(orgpal::kInk);
        p.setFont(KKitStyle::font(organisation_type::kProgressRingPx, QFont::ExtraBold));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    double m_value;
    QString m_text;
};

/// An action chip of the sheet: icon and label, outlined.
QToolButton *actionChip(const QString &value, const QString &icon, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(KIcons::named(icon, KTheme::kPrimary));
    button->setText(value);
    button->setAccessibleName(value);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(34);
    return button;
}

} // namespace cleaning_view

// ---- the rota

CleaningScreen::CleaningScreen(QWidget *parent) : KScreen(parent)
{
    using namespace cleaning_view;
    setObjectName(QStringLiteral("CleaningScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("cleaning"));
    m_frame.loading->setObjectName(QStringLiteral("cleaning-loading"));
    // No page exists yet, so this first call sets the local title and shows the loading pane.
    render();
}

// An empty list means either that no page has loaded or that the page has no tasks; callers cannot
// tell the two apart.
QList<CleaningTask> CleaningScreen::tasks() const
{
    return m_page ? m_page->tasks : QList<CleaningTask>();
}

QCoro::Task<void> CleaningScreen::load(KLoadTicket ticket)
{
    using namespace cleaning_view;
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::organisation::endpoints::kCleaningPage.url());
    kjson::Object answer = co_await std::move(pending);
    // The ticket is tested after the wait and before m_page is touched, so an answer whose ticket
    // no longer holds changes nothing. A request that throws does not get this far either, and the
    // last page stays.
    if (!ticket)
        co_return;
    m_page = CleaningPage::fromJson(answer);
    render();
    // Emitted after render(), so a listener finds tasks() filled and the cards built. It fires on
    // every load that gets here, reloads included.
    Q_EMIT pageShown();
}

// Builds the content anew from m_page on each call and keeps no card between calls, so anything
// worth keeping across a reload has to live in the page or be restored at the end.
void CleaningScreen::render()
{
    using namespace cleaning_view;
    const QString title = m_page ? m_page->title : QString();
    m_frame.bar->setTitle(m_page ? title : S::t(QStringLiteral("mod_cleaning")));
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    const CleaningPage &page = *m_page;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cleaning-content"));
    QVBoxLayout *col = orgview::centredColumn(content, kMaxWidth);
    col->setContentsMargins(14, 14, 14, 24);
    col->setSpacing(10);

    col->addWidget(progressCard(page));
    const bool hasDepartment = page.hasDepartment;
    // The notice does not replace the tasks: those the page carries are still listed below it.
    if (!hasDepartment) {
        auto *alert = new KAlert(page.noDepartmentMessage, kCleanAmber,
                                 KIcons::named(QStringLiteral("info"), kCleanAmber));
        alert->setObjectName(QStringLiteral("cleaning-no-department"));
        col->addWidget(alert);
    }
    const QList<CleaningTask> &all = page.tasks;
    // The "nothing today" box needs a department, so it does not appear together with the notice
    // above.
    if (all.isEmpty() && hasDepartment) {
        auto *empty = new KEmpty(S::t(QStringLiteral("cleaning_none_today")),
                                 KIcons::named(QStringLiteral("inbox")));
        empty->setObjectName(QStringLiteral("cleaning-empty"));
        col->addWidget(empty);
    }
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto *card = new CleaningTaskCard(all[i]);
        card->setObjectName(QStringLiteral("cleaning-task-%1").arg(i));
        // The handler captures a copy of the task, because `page` refers to m_page, which the next
        // load replaces.
        const CleaningTask task = all[i];
        QPointer<CleaningScreen> self(this);
        connect(card, &CleaningTaskCard::actionPressed, this, [self, task] {
            if (self)
                kDetach(self->submit(task), QStringLiteral("cleaning confirmation"));
        });
        col->addWidget(card);
    }
    // teamView() returns null for an empty team, and then neither heading nor gap is added.
    if (QWidget *team = teamView(page))
        col->addWidget(team);
    col->addStretch(1);

    // Read before showContent() swaps the content, then handed to the restore call, so that a
    // reload after a confirmation does not throw the reader back to the top.
    const int scrolled = m_frame.scroll->verticalScrollBar()->value();
    m_frame.showContent(content);
    kRestorePagePlace(m_frame.scroll, content, {}, scrolled);
}

QWidget *CleaningScreen::progressCard(const CleaningPage &page)
{
    using namespace cleaning_view;
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new ProgressRing(page.progress), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *headline = kKitText(page.progressLabel, organisation_type::kProgressCardHeadlineBlackPx,
                                QFont::Black, orgpal::kInk);
    headline->setObjectName(QStringLiteral("cleaning-progress-label"));
    texts->addWidget(headline);
    const QString &department = page.department;
    if (!department.isEmpty()) {
        QLabel *shown = kKitText(department, organisation_type::kProgressCardShownBoldPx,
                                 QFont::Bold, orgpal::kMuted);
        shown->setObjectName(QStringLiteral("cleaning-department"));
        texts->addWidget(shown);
    }
    const QString &help = page.help;
    if (!help.isEmpty())
        texts->addWidget(
            kKitText(help, organisation_type::kProgressCardNormalPx, QFont::Normal, orgpal::kInk));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto *card = new KAccentCard(body, kCleanDone.fg, QMargins(14, 14, 14, 14));
    card->setObjectName(QStringLiteral("cleaning-progress"));
    return card;
}

QWidget *CleaningScreen::teamView(const CleaningPage &page)
{
    using namespace cleaning_view;
    const QList<CleaningMember> &team = page.team;
    if (team.isEmpty())
        return nullptr;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("cleaning-team"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(8);
    col->addWidget(kKitText(page.labels.entries.value(QStringLiteral("team")),
                            organisation_type::kTeamViewExtraBoldPx, QFont::ExtraBold,
                            orgpal::kInk));
    QList<QWidget *> chips;
    for (qsizetype i = 0; i < team.size(); ++i) {
        // A member who is done gets a green tick; the others get an open circle and no colour,
        // which chip() draws muted.
        const bool done = team[i].done;
        chips << chip(team[i].name,
                      done ? QStringLiteral("check_circle")
                           : QStringLiteral("radio_button_unchecked"),
                      done ? std::optional<QColor>(kCleanDone.fg) : std::nullopt,
                      QStringLiteral("cleaning-member-%1").arg(i));
    }
    col->addWidget(wrap(chips, QStringLiteral("cleaning-team-chips")));
    return host;
}

// Runs one confirmation from opening the sheet to the reload. The task is taken by value, since
// the coroutine goes on after the caller's copy may be gone.
QCoro::Task<void> CleaningScreen::submit(CleaningTask task)
{
    using namespace cleaning_view;
    QPointer<CleaningScreen> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    // The sheet's wording comes from the loaded page. Without a page the labels are empty and the
    // sheet's t() returns empty strings.
    kjson::Labels labels = m_page ? m_page->labels : kjson::Labels();
    auto *sheet = new CleaningConfirmSheet(std::move(task), std::move(labels));
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("cleaning-sheet");
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(sheet, std::move(options));
    const std::optional<QVariant> closed = co_await std::move(shown);
    // Three cases end here: the rota is gone, the sheet closed without a value, or it closed with
    // something other than true. `self` is tested first because reload() runs on this object.
    if (!self || !closed || !closed->toBool())
        co_return;
    self->reload();
}

// ---- a task

CleaningTaskCard::CleaningTaskCard(const CleaningTask &task, QWidget *parent) : QWidget(parent)
{
    using namespace cleaning_view;
    const bool done = task.done;
    const bool mine = task.mine;
    // Municipal wins over done: a finished municipal task keeps the violet accent, and only its
    // status pill shows that it is done. Other tasks are green when done and teal while open.
    m_accent = task.municipal ? kCleanViolet : done ? kCleanDone.fg : kCleanTeal;

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    const QString &time = task.time;
    QWidget *when = nullptr;
    // The rotation icon stands in only for a rotation task without a time. A rotation task with a
    // time shows the time, and an ordinary task without one keeps an empty label.
    if (!task.rotation || !time.isEmpty()) {
        QLabel *shown =
            kKitText(cleaning::shownTime(time), organisation_type::kCleaningTaskCardShownBlackPx,
                     QFont::Black, orgpal::kInk);
        shown->setWordWrap(false);
        when = shown;
    } else {
        when = iconLabel(QStringLiteral("sync"), orgpal::kMuted, 20);
        when->setAccessibleName(QStringLiteral("rotation"));
    }
    when->setObjectName(QStringLiteral("cleaning-time"));
    auto *whenBox = new QWidget;
    // The fixed width makes the titles start at the same place on every card, whether the column
    // holds a time, an icon or nothing.
    whenBox->setFixedWidth(56);
    auto *whenCol = new QVBoxLayout(whenBox);
    whenCol->setContentsMargins(0, 0, 0, 0);
    whenCol->addWidget(when, 0, Qt::AlignLeft | Qt::AlignTop);
    whenCol->addStretch(1);
    top->addWidget(whenBox);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(6);
    QLabel *title = kKitText(task.title, organisation_type::kCleaningTaskCardTitleExtraBoldPx,
                             QFont::ExtraBold, orgpal::kInk);
    title->setObjectName(QStringLiteral("cleaning-task-title"));
    middle->addWidget(title);
    QList<QWidget *> chips;
    if (!task.area.isEmpty())
        chips << chip(task.area, QStringLiteral("place"), std::nullopt,
                      QStringLiteral("cleaning-area"));
    for (const QString &department : task.departments)
        chips << chip(department, QString(), m_accent);
    if (!chips.isEmpty())
        middle->addWidget(wrap(chips, QStringLiteral("cleaning-task-chips")));
    top->addLayout(middle, 1);
    // The pill follows `done` alone, green or amber, whatever accent the card has.
    auto *pill = new KChipLabel(task.statusLabel,
                                orgpal::kCleanPill.tinted(done ? kCleanDone.fg : kCleanAmber));
    pill->setObjectName(QStringLiteral("cleaning-status"));
    top->addWidget(pill, 0, Qt::AlignTop);
    col->addLayout(top);

    if (!task.instructions.isEmpty())
        col->addWidget(kKitText(task.instructions, organisation_type::kCleaningTaskCardNormalPx,
                                QFont::Normal, orgpal::kInk));

    const double photos = task.photos;
    // The row appears when either part has something to show, so photos without named people still
    // get their count.
    if (!task.people.isEmpty() || photos > 0) {
        QList<QWidget *> who;
        for (const QString &person : task.people)
            who << chip(person, QStringLiteral("person"), std::nullopt);
        if (photos > 0)
            who << chip(QString::number(static_cast<qint64>(photos)),
                        QStringLiteral("photo_camera"), std::nullopt,
                        QStringLiteral("cleaning-photo-count"));
        col->addWidget(wrap(who, QStringLiteral("cleaning-people")));
    }

    const QString &report = task.myReport;
    if (!report.isEmpty()) {
        auto *box = new KPaintedBox(kCleanReport, kCleanReport, 0, 10);
        box->setObjectName(QStringLiteral("cleaning-my-report"));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->addWidget(kKitText(report, organisation_type::kCleaningTaskCardNormalPx2,
                                  QFont::Normal, orgpal::kInk));
        col->addWidget(box);
    }

    // The filled button is kept for a task that is neither done nor the user's own. `mine` is
    // tested before `done` for the icon: a done task of the user's shows edit_note, one done by
    // others group_add, and an open one check_circle.
    m_filled = !done && !mine;
    m_buttonIcon = mine   ? QStringLiteral("edit_note")
                   : done ? QStringLiteral("group_add")
                          : QStringLiteral("check_circle");
    auto *button = new orgview::DecisionButton(task.actionLabel, m_buttonIcon,
                                               m_filled ? kCleanDone.fg : m_accent, m_filled,
                                               nullptr, m_filled ? 46 : 44);
    button->setObjectName(QStringLiteral("cleaning-action"));
    // The card only passes the click on; the rota connects actionPressed to submit() with the task
    // it captured.
    connect(button, &QAbstractButton::clicked, this, &CleaningTaskCard::actionPressed);
    m_button = button;
    col->addWidget(button);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new KAccentCard(body, m_accent, QMargins(14, 14, 14, 14)));
}

// ---- the confirmation sheet

CleaningConfirmSheet::CleaningConfirmSheet(CleaningTask task, kjson::Labels labels, QWidget *parent)
    : QWidget(parent), m_task(std::move(task)), m_labels(std::move(labels))
{
    using namespace cleaning_view;
    setObjectName(QStringLiteral("cleaning-confirm"));
    // The picker is a child of the sheet and goes with it, except during a send, when the
    // destructor lets it go.
    m_picker = new KImagePicker(this);
    // The form scrolls when the window is lower than it (the sheet stops at most of its height).
    // No layout of its own: the overlay asks this widget, not a layout, for its height.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cleaning-sheet-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("cleaning-sheet-form"));
    scroll->setWidget(m_form);
    m_scroll = scroll;
    auto *col = new QVBoxLayout(m_form);
    col->setContentsMargins(16, 4, 16, 16);
    col->setSpacing(10);

    col->addWidget(kKitText(t("confirm_title"), organisation_type::kCleaningConfirmSheetBlackPx,
                            QFont::Black, orgpal::kInk));
    const QString subtitle = t("confirm_subtitle");
    if (!subtitle.isEmpty())
        col->addWidget(kKitText(subtitle, organisation_type::kCleaningConfirmSheetNormalPx,
                                QFont::Normal, orgpal::kMuted));

    auto *taskBody = new QWidget;
    auto *taskCol = new QVBoxLayout(taskBody);
    taskCol->setContentsMargins(0, 0, 0, 0);
    taskCol->setSpacing(3);
    taskCol->addWidget(kKitText(m_task.title, organisation_type::kCleaningConfirmSheetExtraBoldPx,
                                QFont::ExtraBold, orgpal::kInk));
    QStringList facts;
    // Empty facts are left out before joining, so a time and an area read "08:00 · Lobby" and one
    // alone has no stray dot.
    for (const QString &fact : {m_task.time, m_task.area}) {
        if (!fact.isEmpty())
            facts << fact;
    }
    if (!facts.isEmpty()) {
        QLabel *line = kKitText(facts.join(QStringLiteral(" · ")),
                                organisation_type::kCleaningConfirmSheetLineNormalPx, QFont::Normal,
                                orgpal::kMuted);
        line->setObjectName(QStringLiteral("cleaning-sheet-facts"));
        taskCol->addWidget(line);
    }
    col->addWidget(new KCard(taskBody));

    col->addWidget(kKitText(t("note"), organisation_type::kCleaningConfirmSheetDemiBoldPx,
                            QFont::DemiBold, orgpal::kInk));
    m_note = new QPlainTextEdit;
    m_note->setObjectName(QStringLiteral("cleaning-note"));
    m_note->setPlaceholderText(t("note_placeholder"));
    m_note->setAccessibleName(t("note"));
    // Tab moves to the next control instead of typing a tab into the note, which keeps the sheet
    // usable by keyboard.
    m_note->setTabChangesFocus(true);
    // The limits follow the font: with a line spacing of 18 pixels the field may be 52 to 106
    // pixels high, room for two to five lines plus 16 pixels.
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(2 * line + 16);
    m_note->setMaximumHeight(5 * line + 16);
    // An earlier report is loaded for editing, cut to the limit first so that the field starts
    // within it.
    m_note->setPlainText(m_task.myReport.left(cleaning::kMaxNote));
    col->addWidget(m_note);
    m_count = kKitText(QString(), organisation_type::kCleaningConfirmSheetCountNormalPx,
                       QFont::Normal, orgpal::kMuted);
    m_count->setObjectName(QStringLiteral("cleaning-note-count"));
    m_count->setAlignment(Qt::AlignRight);
    col->addWidget(m_count);
    // Runs on each text change, holds the note to kMaxNote and refreshes the counter. Signals of
    // the note are blocked while it is rewritten, since setPlainText() would otherwise emit
    // textChanged and call this again. Rewriting the text also resets the cursor, hence the move
    // to the end.
    const auto count = [this] {
        QString now = m_note->toPlainText();
        if (now.size() > cleaning::kMaxNote) {
            // Typing or pasting past the limit keeps the first characters.
            const QSignalBlocker quiet(m_note);
            now.truncate(cleaning::kMaxNote);
            m_note->setPlainText(now);
            m_note->moveCursor(QTextCursor::End);
        }
        m_count->setText(QStringLiteral("%1/%2").arg(now.size()).arg(cleaning::kMaxNote));
    };
    connect(m_note, &QPlainTextEdit::textChanged, this, count);
    // The text was set before the connect, so the counter needs this first call to show anything.
    count();

    col->addWidget(kKitText(t("photos"), organisation_type::kCleaningConfirmSheetBoldPx,
                            QFont::Bold, orgpal::kInk));
    const QString hint = t("photos_hint");
    if (!hint.isEmpty())
        col->addWidget(kKitText(hint, organisation_type::kCleaningConfirmSheetNormalPx2,
                                QFont::Normal, orgpal::kMuted));
    m_photoRow = new QWidget;
    m_photoRow->setObjectName(QStringLiteral("cleaning-photos"));
    auto *flow = new KFlowLayout(m_photoRow, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_photoRow);

    auto *errorHost = new QWidget;
    // The error gets a holder of its own, so setError() can fill and empty it without disturbing
    // the order of the form.
    m_errorBox = new QVBoxLayout(errorHost);
    m_errorBox->setContentsMargins(0, 0, 0, 0);
    col->addWidget(errorHost);

    m_send = new orgview::DecisionButton(m_task.actionLabel, QStringLiteral("check"), kCleanDone.fg,
                                         true, nullptr, 48);
    m_send->setObjectName(QStringLiteral("cleaning-send"));
    QPointer<CleaningConfirmSheet> self(this);
    connect(m_send, &QAbstractButton::clicked, this, [self] {
        if (self)
            kDetach(self->send(), QStringLiteral("cleaning confirmation"));
    });
    col->addWidget(m_send);
    // Must stay behind the creation of m_send and m_errorBox: renderPhotos() ends in setBusy(),
    // which uses m_send at once.
    renderPhotos();
}

// The height wanted is the form's, not the scroll area's, whose own hint does not follow its
// content all the way.
QSize CleaningConfirmSheet::sizeHint() const
{
    return m_form->sizeHint();
}

// With no layout on the sheet, nothing else sizes the scroll area; without this it would keep its
// initial geometry.
void CleaningConfirmSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
}

// Tells the caller to ask heightForWidth(), as wrapped texts and chip rows get taller when the
// sheet gets narrower.
bool CleaningConfirmSheet::hasHeightForWidth() const
{
    return true;
}

int CleaningConfirmSheet::heightForWidth(int width) const
{
    const int height = m_form->layout()->totalHeightForWidth(width);
    // A layout whose height does not depend on its width answers with a negative number; the
    // form's ordinary hint is used then.
    return height >= 0 ? height : m_form->sizeHint().height();
}

// A QObject deletes its children, so taking the picker out of the sheet is what keeps it alive.
// From then on send() owns it and deletes it when its wait ends.
CleaningConfirmSheet::~CleaningConfirmSheet()
{
    // A send still running reads its photos from the picker's folder: the send removes it.
    if (m_busy && m_picker)
        m_picker->setParent(nullptr);
}

// A key that the labels lack gives an empty string, which the constructor uses to leave out the
// subtitle and the photo hint.
QString CleaningConfirmSheet::t(std::string_view key) const
{
    using namespace cleaning_view;
    return m_labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString CleaningConfirmSheet::photoFolder() const
{
    using namespace cleaning_view;
    return m_picker ? m_picker->folder() : QString();
}

// Rebuilds the whole row from m_photos after each change: one button per photo, then the two add
// buttons while there is room.
void CleaningConfirmSheet::renderPhotos()
{
    using namespace cleaning_view;
    auto *flow = static_cast<KFlowLayout *>(m_photoRow->layout());
    while (QLayoutItem *item = flow->takeAt(0)) {
        // deleteLater() rather than delete, because a photo button's own click leads here through
        // removePhoto(), and the button must survive until its signal has returned. The layout
        // item has no such tie and goes at once.
        if (QWidget *gone = item->widget())
            gone->deleteLater();
        delete item;
    }
    m_photoButtons.clear();
    QPointer<CleaningConfirmSheet> self(this);
    for (qsizetype i = 0; i < m_photos.size(); ++i) {
        auto *photo = new QToolButton;
        photo->setObjectName(QStringLiteral("cleaning-photo-%1").arg(i));
        photo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        photo->setIcon(KIcons::named(QStringLiteral("image"), orgpal::kInk));
        photo->setText(QString::number(i + 1) + QStringLiteral("  ✕"));
        photo->setAccessibleName(QString::number(i + 1));
        // Only the part after the last slash is shown: "/tmp/x/a.jpg" gives "a.jpg".
        photo->setToolTip(m_photos[i].section(u'/', -1));
        photo->setMinimumHeight(34);
        photo->setCursor(Qt::PointingHandCursor);
        // The captured position stays right because each change to m_photos rebuilds the buttons
        // with fresh numbers. The label counts from 1, the index from 0.
        const int index = int(i);
        connect(photo, &QToolButton::clicked, this, [self, index] {
            if (self)
                self->removePhoto(index);
        });
        flow->addWidget(photo);
        m_photoButtons << photo;
    }
    // At the limit the add buttons are not created at all; removing a photo brings them back
    // through the same rebuild.
    if (m_photos.size() < cleaning::kMaxPhotos) {
        QToolButton *camera =
            actionChip(S::t(QStringLiteral("cleaning_camera")), QStringLiteral("photo_camera"),
                       QStringLiteral("cleaning-camera"));
        connect(camera, &QToolButton::clicked, this, [self] {
            if (self)
                kDetach(self->pickCamera(), QStringLiteral("cleaning photo"));
        });
        QToolButton *gallery =
            actionChip(S::t(QStringLiteral("cleaning_gallery")), QStringLiteral("photo_library"),
                       QStringLiteral("cleaning-gallery"));
        connect(gallery, &QToolButton::clicked, this, [self] {
            if (self)
                kDetach(self->pickLibrary(), QStringLiteral("cleaning photos"));
        });
        flow->addWidget(camera);
        flow->addWidget(gallery);
        m_photoButtons << camera << gallery;
    }
    // The buttons are new and start enabled, so the current busy state has to be applied to them
    // again.
    setBusy(m_busy);
    growToForm();
}

void CleaningConfirmSheet::growToForm()
{
    // Widgets added to a shown form appear from the event loop; the sheet asks the overlay
    // for its new height after them.
    QPointer<CleaningConfirmSheet> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->updateGeometry();
        },
        Qt::QueuedConnection);
}

// The common end of both pickers. It takes only as many paths as still fit: with two places free
// and three paths, the first two are added and the third is dropped.
void CleaningConfirmSheet::addPhotos(const QStringList &paths)
{
    using namespace cleaning_view;
    const qsizetype free = cleaning::kMaxPhotos - m_photos.size();
    if (free <= 0 || paths.isEmpty())
        return;
    m_photos << paths.mid(0, free);
    renderPhotos();
}

void CleaningConfirmSheet::removePhoto(int index)
{
    using namespace cleaning_view;
    // During a send the list stays as it was posted. The range test covers an index that no longer
    // fits the list.
    if (m_busy || index < 0 || index >= m_photos.size())
        return;
    m_photos.removeAt(index);
    renderPhotos();
}

QCoro::Task<void> CleaningConfirmSheet::pickCamera()
{
    using namespace cleaning_view;
    if (m_busy || m_photos.size() >= cleaning::kMaxPhotos)
        co_return;
    QPointer<CleaningConfirmSheet> self(this);
    std::optional<QString> taken;
    try {
        QCoro::Task<std::optional<QString>> picking = m_picker->pick(
            window(), KImageSource::Camera, {cleaning::kPhotoWidth, cleaning::kPhotoQuality});
        taken = co_await std::move(picking);
    } catch (const KImagePickError &) {
        // A picture that cannot be used adds nothing.
    }
    // `taken` stays empty when the user picks nothing or the picker throws, and then the photos
    // are left as they are.
    if (self && taken)
        self->addPhotos({*taken});
}

QCoro::Task<void> CleaningConfirmSheet::pickLibrary()
{
    using namespace cleaning_view;
    // The free places limit the selection, but photos may be added or removed during the wait, so
    // addPhotos() works out the room again.
    const qsizetype free = cleaning::kMaxPhotos - m_photos.size();
    if (m_busy || free <= 0)
        co_return;
    QPointer<CleaningConfirmSheet> self(this);
    QStringList picked;
    try {
        QCoro::Task<QStringList> picking =
            m_picker->pickSeveral(int(free), {cleaning::kPhotoWidth, cleaning::kPhotoQuality});
        picked = co_await std::move(picking);
    } catch (const KImagePickError &) {
        // No folder for the photos: nothing is added.
    }
    // An empty list after a failed or abandoned pick is harmless, as addPhotos() returns before
    // rebuilding the row.
    if (self)
        self->addPhotos(picked);
}

// The one place that changes m_busy, so that the flag, the send button and the photo buttons
// agree. The note field is not locked.
void CleaningConfirmSheet::setBusy(bool busy)
{
    using namespace cleaning_view;
    m_busy = busy;
    m_send->setEnabled(!busy);
    m_send->setBusy(busy);
    for (const QPointer<QAbstractButton> &button : std::as_const(m_photoButtons)) {
        if (button)
            button->setEnabled(!busy);
    }
}

void CleaningConfirmSheet::setError(const QString &error)
{
    using namespace cleaning_view;
    m_error = error;
    // The old alert is deleted first, so at most one shows. Direct deletion works here because the
    // alert is not the sender of the click that leads to this call.
    while (QLayoutItem *item = m_errorBox->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (error.isEmpty()) {
        growToForm();
        return;
    }
    auto *alert =
        new KAlert(error, KRole::kDanger, KIcons::named(QStringLiteral("info"), KRole::kDanger));
    alert->setObjectName(QStringLiteral("cleaning-sheet-error"));
    m_errorBox->addWidget(alert);
    growToForm();
}

// Posts the report, then either closes the sheet or shows the failure and leaves note and photos
// in place for another try.
QCoro::Task<void> CleaningConfirmSheet::send()
{
    using namespace cleaning_view;
    if (m_busy)
        co_return;
    // Set before the first wait, so a second click ends at the test above. The destructor also
    // relies on the flag to know that the photo files are still needed.
    setBusy(true);
    setError({});
    KMultipartForm form;
    form.addField(QStringLiteral("schedule_id"), m_task.scheduleId);
    // The text is read once, here; what is typed during the wait is not part of this report.
    form.addField(QStringLiteral("report_note"), m_note->toPlainText().trimmed());
    for (const QString &photo : std::as_const(m_photos))
        form.addFilePath(QStringLiteral("photos[]"), photo, photo.section(u'/', -1),
                         QByteArrayLiteral("image/jpeg"));
    QPointer<CleaningConfirmSheet> self(this);
    // Kept apart from `self`, since the picker can outlive the sheet and a member cannot be read
    // once the sheet is gone.
    QPointer<KImagePicker> picker = m_picker;
    std::optional<kjson::Object> answer;
    QString failure;
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
            area::organisation::endpoints::kCleaningPage.url(), std::move(form));
        answer = co_await std::move(posting);
    } catch (const KApiError &error) {
        // C++ takes the first handler that matches, so the API error, which has its own text,
        // stands ahead of the general one. Both only fill `failure` and leave `answer` empty,
        // which is how the code below tells failure from success.
        failure = kFailureText(error);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // Tested before any member is used. The destructor has cut the picker loose in this case, so
    // it is deleted here, after the upload no longer needs its files.
    if (!self) {
        // The sheet was closed meanwhile: the report went out, nobody is told.
        delete picker.data();
        co_return;
    }
    // Comes before the outcome is examined, so the buttons work again after a failure too.
    setBusy(false);
    if (!answer) {
        setError(failure);
        co_return;
    }
    const QString message = kjson::str(*answer, "message");
    // The server can accept a report and still warn; the sheet closes in both cases and only the
    // colour of the message differs.
    const bool warning = kjson::isTrue(*answer, kToneKey(KToneKind::Warning));
    KSnackBar::show(this, message.isEmpty() ? S::t(QStringLiteral("common_saved")) : message,
                    warning ? KRole::kWarning : KTheme::kSnackPositive);
    // Ends the wait in submit(), and the true makes the rota reload.
    KOverlayHost::close(this, QVariant(true));
}
