/*
 * Shows the department performance report and loads it again for another period or department. The
 * controls and tabs call start, which hands run to the load cycle; run asks the server, replaces
 * m_model and calls render, which builds the page's content anew from the model. A ticket marks
 * the current load, and an answer with a stale ticket changes nothing. Resizes take the lighter
 * relayout, which keeps the report blocks. Printing, the date picker and the links run as detached
 * tasks, so code after a wait has to check that the screen still exists.
 */
#include "screens/monthly_report/department_performance_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/monthly_report/dpr_detail_dialog.h"
#include "screens/monthly_report/dpr_print_dialog.h"
#include "screens/monthly_report/dpr_purchase_dialog.h"
#include "screens/monthly_report/model/endpoints.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "viewers/pdf_preview_page.h"

#include <QDate>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widest the report column gets, margins included; contentWidth and margin apply the same
// limit.
constexpr int kMaxWidth = 1500;

/// A department tab: filled in its tone when selected, else white with a grey border; a
/// 3-pixel bottom edge in the tone either way.
class Tab final : public KTappable {
public:
    Tab(const QString &text, const QIcon &icon, const KToneColors &tone, bool selected)
        : m_text(text), m_icon(icon), m_tone(tone), m_selected(selected)
    {
        m_font = font();
        m_font.setPixelSize(monthly_report_type::kTabPx);
        m_font.setBold(true);
        setMinimumHeight(46);
        setAccessibleName(text);
    }
    /// The natural width; the tab row gives narrow pages two tabs to a row instead.
    [[nodiscard]] QSize sizeHint() const override
    {
        // Left margin, icon, gap, text and right margin: a text of 100 pixels asks for 160.
        // paintEvent reserves 58 pixels beside the text, so at this width 102 remain and nothing
        // is cut.
        return {16 + 18 + 8 + QFontMetrics(m_font).horizontalAdvance(m_text) + 18, 46};
    }
    // A minimum width of 0 lets the tab row squeeze a tab below its text, which paintEvent then
    // shortens with an ellipsis.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 46}; }
    [[nodiscard]] bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the 1-pixel border lies on whole pixels and is not cut at
        // the widget's edge.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(area, 10, 10);
        p.fillPath(shape, m_selected ? m_tone.line : dpr::kDprWhite);
        p.save();
        // The clip makes the straight bottom edge follow the rounded corners; restore lifts it
        // before the border is drawn.
        p.setClipPath(shape);
        p.fillRect(QRectF(0, height() - 3, width(), 3), m_tone.line);
        p.restore();
        if (!m_selected) {
            p.setPen(QPen(dpr::kDprCardBorder, 1));
            p.drawPath(shape);
        }
        const QColor ink = m_selected ? dpr::kDprWhite : m_tone.fg;
        p.setFont(m_font);
        const QFontMetrics metrics(m_font);
        const int textRoom = std::max(0, width() - 16 - 18 - 8 - 16);
        const QString shown = metrics.elidedText(m_text, Qt::ElideRight, textRoom);
        const int used = 18 + 8 + metrics.horizontalAdvance(shown);
        // Icon and text are centred together but start at 16 or later. For a width of 160 and a
        // text of 100, `used` is 126 and `left` 17. Heights leave out the 3-pixel edge, so the
        // content is centred in the area above it.
        const int left = std::max(16, (width() - used) / 2);
        QIcon tinted = m_icon;
        p.drawPixmap(left, (height() - 3 - 18) / 2, tinted.pixmap(18, 18));
        p.setPen(ink);
        p.drawText(QRect(left + 26, 0, textRoom, height() - 3), Qt::AlignLeft | Qt::AlignVCenter,
                   shown);
        paintFeedback(p);
    }

private:
    QString m_text;
    QFont m_font;
    QIcon m_icon;
    KToneColors m_tone;
    bool m_selected;
};

// A word that dpr::iconName does not know is taken as a Font Awesome name: "truck" would become
// "fas fa-truck".
QIcon iconOf(const QString &word, const QColor &color)
{
    const QString name = dpr::iconName(word);
    return name.isEmpty() ? KIcons::of(QStringLiteral("fas fa-") + word, color)
                          : KIcons::named(name, color);
}

KKitLabel *text(const QString &value, qreal px, QFont::Weight weight, const QColor &color)
{
    return mr::text(value, px, weight, color);
}

/// The buttons of the controls: outlined, or filled dark when selected.
KMrButton *control(const QString &label, const QString &icon, bool filled, const QString &name)
{
    auto *button = new KMrButton(
        label,
        icon.isEmpty() ? QIcon()
                       : KIcons::named(icon, filled ? dpr::kDprWhite : kCssColor(KCSS_BLUE_600)),
        filled, true);
    button->setObjectName(name);
    return button;
}

} // namespace

DepartmentPerformanceScreen::DepartmentPerformanceScreen(kjson::Object args, QWidget *parent)
    : KMrFrameScreen(QStringLiteral("dpr"), parent, QStringLiteral("dpr_list")), m_query(args)
{
    setObjectName(QStringLiteral("DepartmentPerformanceScreen"));
    // A failed reload keeps the page; its text stands in red under the controls.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    setReloadBannerRetry(false);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("dpr_page"));
    auto *centre = new QHBoxLayout(m_page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *columnHost = new QWidget;
    columnHost->setMaximumWidth(kMaxWidth);
    m_column = new QVBoxLayout(columnHost);
    m_column->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(columnHost, 1, Qt::AlignTop);
    // The viewport can change its width while the screen keeps its size, for instance when the
    // scroll bar appears, so resizeEvent alone is not enough.
    pageScroll()->viewport()->installEventFilter(this);
}

DepartmentPerformanceScreen::~DepartmentPerformanceScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
    // The page joins the frame with the first answer; closed before it, it is still ours.
    if (!m_page->parent())
        delete m_page;
}

// A text of the loaded report; empty before the first answer.
QString DepartmentPerformanceScreen::label(std::string_view key) const
{
    return m_model ? m_model->t(key) : QString();
}

// The mode just pressed wins over the loaded one, so its chip is filled while the answer is still
// on its way. run clears it on success and on failure.
QString DepartmentPerformanceScreen::currentMode() const
{
    if (m_pendingMode)
        return *m_pendingMode;
    return m_model ? m_model->period.mode : QString();
}

// The width inside the margins, which must be those of margin(). A viewport of 1600 counts as 1500
// and gives 1464; one of 640 gives 620. The 640 limit of the controls is compared with this
// result, so the wide form begins at a viewport of 676.
int DepartmentPerformanceScreen::contentWidth() const
{
    const int available = std::min(kMaxWidth, pageScroll()->viewport()->width());
    return std::max(0, available - 2 * (available > 640 ? 18 : 10));
}

QCoro::Task<void> DepartmentPerformanceScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = run(ticket, {});
    co_await std::move(loading);
}

// The inputs are captured by value, because the load outlives this call.
void DepartmentPerformanceScreen::start(dpr::LoadInputs inputs)
{
    reloadWith([this, inputs](KLoadTicket ticket) { return run(ticket, inputs); });
}

// One load from request to page. Everything needed from the old model is read before the wait, and
// after the wait the ticket is tested before any member is touched. The result is either a new
// model or a stored error; in both cases loading ends before render, which reads m_loading for the
// buttons and the dimming.
QCoro::Task<void> DepartmentPerformanceScreen::run(KLoadTicket ticket, dpr::LoadInputs inputs)
{
    const QString snapshot = m_model ? m_model->snapshot : QString();
    // Remembers whether this request named a snapshot, since a refusal matters only then.
    const bool sentSnapshot = inputs.keepSnapshot && !snapshot.isEmpty();
    kjson::Object query = m_query.begin(inputs, snapshot);
    const bool hadError = static_cast<bool>(m_error);
    m_error = nullptr;
    setLoading(true);
    // The red error line goes as soon as a new try begins. Without an earlier error the standing
    // page is just dimmed, not rebuilt.
    if (hadError)
        render();
    QCoro::Task<kjson::Object> request = KApi::instance().get(
        area::monthly_report::endpoints::kDepartmentPerformancePage.url(), std::move(query));
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // The screen closed or a newer load runs: nothing here is touched.
    if (!ticket)
        co_return;
    if (const std::exception_ptr failure = answer.failure()) {
        const KApiError *error = answer.failureAs<KApiError>();
        // Recognised by the word "snapshot" in the server's message, in lower case; other errors
        // go on to the failure path below.
        const bool snapshotRefused =
            sentSnapshot && error && error->message().contains(u"snapshot");
        if (snapshotRefused) {
            // The server no longer has the shown report: once more, without it.
            dpr::LoadInputs again;
            // Only the department is carried over, which is what a tab press sends beside the
            // snapshot. The retry runs on the same ticket, so a newer load still overrides it.
            again.department = inputs.department;
            QCoro::Task<void> retry = run(ticket, again);
            co_await std::move(retry);
            co_return;
        }
        m_error = failure;
        // The mode chips fall back to the mode of the report that is still shown.
        m_pendingMode.reset();
        setLoading(false);
        render();
        // Passed on so that the load cycle learns of the failure as well as the page.
        std::rethrow_exception(failure);
    }
    m_model = area::monthly_report::DepartmentPerformancePage::fromJson(answer.take());
    // The query takes over the answer before anything is drawn, because printing and the detail
    // dialog start from its values.
    m_query.apply(*m_model);
    m_pendingMode.reset();
    setLoading(false);
    render();
}

// Switches the page between loading and idle. The controls are rebuilt now and then, so the
// entries of m_inert are guarded pointers and may be null.
void DepartmentPerformanceScreen::setLoading(bool loading)
{
    m_loading = loading;
    setBusy(loading);
    for (const QPointer<QWidget> &view : std::as_const(m_inert))
        if (view)
            view->setEnabled(!loading);
    // The print button is in m_inert too, and the loop enables it when a load ends. Running
    // setPrinting afterwards disables it again if a print is still under way.
    setPrinting(m_printing);
    dim(loading);
}

void DepartmentPerformanceScreen::setPrinting(bool printing)
{
    m_printing = printing;
    if (m_print) {
        m_print->setBusy(printing);
        m_print->setEnabled(!printing && !m_loading);
    }
}

// Asks for the print choices, fetches the PDF and shows it. The caller makes sure that m_model is
// set. The button turns busy once the choices are made, not while the dialog is open, and stays so
// until the preview task has ended or the failure is shown.
QCoro::Task<void> DepartmentPerformanceScreen::printReport()
{
    QPointer<DepartmentPerformanceScreen> self(this);
    // Copied before the dialog opens, because a load that ends meanwhile replaces m_model.
    const dpr::DprPrintPage printPage = m_model->print;
    const QString title = m_model->title;
    QCoro::Task<std::optional<dpr::PrintChoices>> asking = dpr::askPrint(this, printPage);
    const std::optional<dpr::PrintChoices> choices = co_await std::move(asking);
    if (!self || !choices)
        co_return;
    setPrinting(true);
    kjson::Object query = dpr::printQuery(m_query.values(), printPage, *choices);
    QString failure;
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetching = KApi::instance().getBytes(
            area::monthly_report::endpoints::kDepartmentPerformancePage.url(), std::move(query),
            std::chrono::seconds(120));
        bytes = co_await std::move(fetching);
        // A reply that arrives but is not a PDF counts as a failure as well. An empty `failure`
        // stands for success from here on.
        if (!KPdfPreviewPage::isPdf(bytes))
            failure = S::t(QStringLiteral("md_pdf_failed"));
    } catch (const KApiError &) {
        failure = kFailureText(std::current_exception(), S::t(QStringLiteral("md_pdf_failed")));
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        QCoro::Task<void> showing = KPdfPreviewPage::open(
            this, bytes, dpr::printFileName(printPage), title, dpr::kDprDefault, dpr::kDprWhite);
        co_await std::move(showing);
        if (!self)
            co_return;
    } else {
        KSnackBar::show(this, failure, KSnackTone::Failure);
    }
    setPrinting(false);
}

void DepartmentPerformanceScreen::resizeEvent(QResizeEvent *event)
{
    KMrFrameScreen::resizeEvent(event);
    queueRelayout();
}

bool DepartmentPerformanceScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pageScroll()->viewport() && event->type() == QEvent::Resize)
        queueRelayout();
    return KMrFrameScreen::eventFilter(watched, event);
}

// Gathers the resizes of one pass through the event loop into a single relayout. A change of
// height alone does nothing, as the content width is compared with the one last drawn. The timer
// is bound to the screen and does not fire after its end.
void DepartmentPerformanceScreen::queueRelayout()
{
    if (!m_model || m_renderQueued)
        return;
    m_renderQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_renderQueued = false;
        if (contentWidth() != m_renderedWidth)
            relayout();
    });
}

// Builds the content anew from m_model, m_error and m_loading; without a model it takes the page
// out of the frame. Called after each load, and by setMode before one.
void DepartmentPerformanceScreen::render()
{
    setTitle(m_model ? m_model->title : QString());
    if (!m_model) {
        showPage(nullptr);
        return;
    }
    const int width = contentWidth();
    m_renderedWidth = width;
    m_inert.clear();
    if (m_content) {
        m_content->hide();
        // Deleted later and not at once, because setMode calls render from the click of a chip
        // that sits in this very content.
        m_content->deleteLater();
    }
    auto *content = new QWidget;
    m_content = content;
    auto *box = new QVBoxLayout(content);
    m_box = box;
    const int margin = this->margin();
    box->setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(10);
    const area::monthly_report::DepartmentPerformancePage &model = *m_model;

    const QString &subtitle = model.subtitle;
    if (!subtitle.isEmpty())
        box->addWidget(text(subtitle, monthly_report_type::kDepartmentPerformanceScreenNormalPx,
                            QFont::Normal, dpr::kDprGrey));
    m_controlsWide = width >= 640;
    m_controls = buildControls(width);
    box->addWidget(m_controls);
    // The stored exception is thrown again just to learn its type: an API error brings its own
    // text, anything else keeps the common one.
    if (m_error) {
        QString failure = S::t(QStringLiteral("common_error"));
        try {
            std::rethrow_exception(m_error);
        } catch (const KApiError &error) {
            failure = kFailureText(error);
        } catch (...) {
        }
        KKitLabel *line = text(failure, monthly_report_type::kDepartmentPerformanceScreenLineBoldPx,
                               QFont::Bold, dpr::kDprError);
        line->setObjectName(QStringLiteral("dpr_error"));
        box->addWidget(line);
    }
    box->addWidget(buildTabs());

    dpr::BlockContext context;
    context.labels = model.texts;
    context.groups = &m_groupKeys;
    context.open = [this](const area::monthly_report::DprLink &link, const QString &name) {
        open(link, name);
    };
    context.goGroup = [this](const QString &group) { goGroup(group); };
    // The dialogs get a guarded pointer to the screen, so a link pressed after the screen is gone
    // does nothing. Without a "close" text the button takes the "cancel" text.
    context.purchase = [this](const area::monthly_report::DprPurchase &purchase) {
        const QString close = label("close");
        dpr::showPurchase(
            this, purchase,
            [self = QPointer(this)](const area::monthly_report::DprLink &link,
                                    const QString &name) {
                if (self)
                    self->open(link, name);
            },
            close.isEmpty() ? label("cancel") : close);
    };
    context.detail = [this](const area::monthly_report::DprItem &item) {
        // Naming the snapshot ties the detail to the report on screen, whatever the server has
        // computed since.
        kjson::Object query = m_query.values();
        query["snapshot"] = kjson::jstr(m_model->snapshot);
        dpr::showDetail(this, item, std::move(query), m_model->texts,
                        [self = QPointer(this)](const area::monthly_report::DprLink &link,
                                                const QString &name) {
                            if (self)
                                self->open(link, name);
                        });
    };
    // Cleared before dpr::layout, which receives the map through `context`, so that goGroup does
    // not find cards of the content just dropped.
    m_groupKeys.clear();
    QWidget *blocks = dpr::layout(model.blocks, context);
    m_blocks = blocks;
    // The former effect belonged to the former blocks; the new ones start undimmed.
    m_dim = nullptr;
    box->addWidget(blocks);

    // The notes go first, as note blocks of their own.
    const auto accordion = [&](const area::monthly_report::DprAccordion &section,
                               const QString &key) {
        if (!section.shown)
            return;
        QList<area::monthly_report::DprBlock> children;
        for (const QString &note : section.notes)
            children.append(area::monthly_report::DprBlock::noteOf(note));
        children.append(section.blocks);
        box->addWidget(dpr::accordion(section.title, children, context, key));
    };
    accordion(model.unallocated, QStringLiteral("dpr_unallocated"));
    accordion(model.guide, QStringLiteral("dpr_guide"));
    box->addStretch(1);
    m_column->addWidget(content);
    // The page is handed to the frame when it is not there yet. Later renders swap the content
    // inside it.
    if (pageScroll()->widget() != m_page)
        showPage(m_page);
    // A render during a load, such as the one that removes the error line, creates fresh blocks
    // that have to be dimmed again.
    if (m_loading)
        dim(true);
}

// The same limit as in contentWidth; change both together.
int DepartmentPerformanceScreen::margin() const
{
    return std::min(kMaxWidth, pageScroll()->viewport()->width()) > 640 ? 18 : 10;
}

// Adapts the standing content to a new width. The report blocks stay, so this costs far less than
// render, which takes over when a part is missing.
void DepartmentPerformanceScreen::relayout()
{
    if (!m_model || !m_content || !m_box || !m_controls) {
        render();
        return;
    }
    // Everything but the controls follows its width; the controls move the print button
    // between the modes' line and a line of its own.
    const int width = contentWidth();
    m_renderedWidth = width;
    const int margin = this->margin();
    m_box->setContentsMargins(margin, margin, margin, margin);
    if ((width >= 640) != m_controlsWide) {
        m_controlsWide = width >= 640;
        // m_inert holds buttons of the controls and no others, and buildControls fills it again.
        m_inert.clear();
        QWidget *old = m_controls;
        m_controls = buildControls(width);
        // replaceWidget gives back the layout item of the old panel, which is the caller's to
        // delete. The old panel itself is not deleted by it and goes below.
        delete m_box->replaceWidget(old, m_controls);
        old->hide();
        old->deleteLater();
    }
}

// Fades the report blocks to 45 % while loading and back afterwards.
void DepartmentPerformanceScreen::dim(bool dimmed)
{
    if (!m_blocks)
        return;
    // The blocks carry the effect only while dimmed: every load's end builds them anew.
    if (!m_dim && dimmed) {
        m_dim = new QGraphicsOpacityEffect(m_blocks);
        m_dim->setOpacity(1.0);
        m_blocks->setGraphicsEffect(m_dim);
    }
    if (!m_dim)
        return;
    // Without a start value the fade begins at the present opacity, so turning back halfway does
    // not jump. Its parent is the effect, so it ends with the blocks.
    auto *fade = new QPropertyAnimation(m_dim, "opacity", m_dim);
    fade->setDuration(KMotion::ms(150));
    fade->setEndValue(dimmed ? 0.45 : 1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Builds the panel with modes, print button, period navigation and the line about the shown range.
// Needs m_model, and a caller that has cleared m_inert. Buttons made during a load start disabled,
// since setLoading reached just those that existed then.
QWidget *DepartmentPerformanceScreen::buildControls(int width)
{
    auto *panel = new dpr::Box(dpr::kDprWhite, dpr::kDprCardBorder, 12);
    panel->setObjectName(QStringLiteral("dpr_controls"));
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(10);
    const area::monthly_report::DprPeriod shown = m_model->period;
    const QString mode = currentMode();

    auto *modesLine = new QWidget;
    auto *modesRow = new QHBoxLayout(modesLine);
    modesRow->setContentsMargins(0, 0, 0, 0);
    auto *modes = mr::flowRow(6);
    for (const area::monthly_report::DprMode &entry : m_model->modes) {
        const QString id = entry.id;
        KMrButton *chip = control(entry.label, {}, id == mode, QStringLiteral("dpr_mode_") + id);
        // The mode chips are not in m_inert and can be pressed during a load; the newer load then
        // makes the older ticket stale. The id is captured as a copy, because the next answer
        // replaces the model it came from.
        connect(chip, &QAbstractButton::clicked, this, [this, id] { setMode(id); });
        modes->layout()->addWidget(chip);
    }
    modesRow->addWidget(modes, 1);

    KMrButton *print =
        control(label("print"), QStringLiteral("print"), false, QStringLiteral("dpr_print"));
    m_inert.append(print);
    print->setEnabled(!m_loading && !m_printing);
    print->setBusy(m_printing);
    m_print = print;
    connect(print, &QAbstractButton::clicked, this, [this] {
        // printReport reads m_model without a test of its own, so the test has to stand here.
        if (m_loading || m_printing || !m_model)
            return;
        kDetach(printReport(), QStringLiteral("printing the performance report"));
    });
    if (width >= 640)
        modesRow->addWidget(print, 0, Qt::AlignTop);
    box->addWidget(modesLine);

    auto *nav = new QWidget;
    auto *navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->setSpacing(6);
    auto navButton = [&](const QString &name, const QString &icon, const QString &caption) {
        KMrButton *button = control(caption, icon, false, name);
        button->setEnabled(!m_loading);
        m_inert.append(button);
        return button;
    };
    KMrButton *prev = navButton(QStringLiteral("dpr_nav_prev"), QStringLiteral("chevron_left"), {});
    // The server names the neighbouring periods with each report, so no date is computed here. The
    // target is fixed until the controls are built again.
    connect(prev, &QAbstractButton::clicked, this,
            [this, target = m_model->navPrev] { start({.period = target}); });
    navRow->addWidget(prev);
    // A custom period shows both ends, as in "2024-04-01 – 2024-04-15"; the other modes show the
    // value from the server.
    const QString rangeText =
        shown.mode == u"custom" ? shown.from + QStringLiteral(" – ") + shown.last : shown.value;
    KMrButton *range =
        navButton(QStringLiteral("dpr_range"), QStringLiteral("calendar_month"), rangeText);
    range->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    range->setMinimumWidth(0);
    range->setToolTip(rangeText);
    connect(range, &QAbstractButton::clicked, this, [this] { pickDate(); });
    navRow->addWidget(range, 1);
    KMrButton *next =
        navButton(QStringLiteral("dpr_nav_next"), QStringLiteral("chevron_right"), {});
    connect(next, &QAbstractButton::clicked, this,
            [this, target = m_model->navNext] { start({.period = target}); });
    navRow->addWidget(next);
    KMrButton *today = navButton(QStringLiteral("dpr_today"), {}, label("today"));
    connect(today, &QAbstractButton::clicked, this,
            [this, target = m_model->navToday] { start({.period = target}); });
    navRow->addWidget(today);
    box->addWidget(nav);
    if (width < 640) {
        print->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->addWidget(print);
    }

    auto *info = mr::flowRow(8);
    auto *rangeLine = new QWidget;
    auto *rangeRow = new QHBoxLayout(rangeLine);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->setSpacing(4);
    rangeRow->addWidget(new KIconView(
        KIcons::named(QStringLiteral("calendar_today"), dpr::kDprGrey), 14, dpr::kDprGrey));
    rangeRow->addWidget(text(shown.range, monthly_report_type::kBuildControlsDemiBoldPx,
                             QFont::DemiBold, dpr::kDprInk));
    info->layout()->addWidget(rangeLine);
    const QString &status = shown.status;
    if (!status.isEmpty()) {
        KChipLabel *badge = mr::pill(status, KToneKind::Warning);
        badge->setObjectName(QStringLiteral("dpr_status"));
        info->layout()->addWidget(badge);
    }
    KKitLabel *generated =
        text(m_model->generated, monthly_report_type::kBuildControlsGeneratedNormalPx,
             QFont::Normal, dpr::kDprGrey);
    generated->setWordWrap(false);
    info->layout()->addWidget(generated);
    box->addWidget(info);
    return panel;
}

// One tab per department of the report. The tabs are not in m_inert, so their click tests
// m_loading itself.
QWidget *DepartmentPerformanceScreen::buildTabs()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("dpr_tabs"));
    // Two tabs to a row below 640, natural widths from there.
    auto *flow = new dpr::TileLayout(host, [](int width) { return width < 640 ? 2 : 0; });
    const QString selected = m_model->department;
    for (const area::monthly_report::DprDepartmentTab &entry : m_model->departments) {
        const QString &id = entry.id;
        const KToneColors tone = dpr::tone(entry.tone);
        const bool isSelected = id == selected;
        // The icon is coloured here and not in the tab: white on the filled tab, in the tone's
        // text colour on a white one.
        auto *tab = new Tab(entry.label, iconOf(entry.icon, isSelected ? dpr::kDprWhite : tone.fg),
                            tone, isSelected);
        tab->setObjectName(QStringLiteral("dpr_tab_") + id);
        const qint64 number = entry.number;
        connect(tab, &QAbstractButton::clicked, this, [this, isSelected, number] {
            if (isSelected || m_loading)
                return;
            // The selection is compared by id, but the request sends the number as text. Keeping
            // the snapshot asks for the other department out of the same report.
            start({.department = QString::number(number), .keepSnapshot = true});
        });
        flow->addWidget(tab);
    }
    return host;
}

// Changes the kind of period, counted from today's date and the loaded report. When no period
// results for the mode, nothing changes.
void DepartmentPerformanceScreen::setMode(const QString &mode)
{
    if (!m_model)
        return;
    std::optional<dpr::Params> next = dpr::modePeriod(*m_model, mode, QDate::currentDate());
    if (!next)
        return;
    // Set before render, so that the pressed chip is filled at once and not when the answer comes.
    m_pendingMode = mode;
    render();
    start({.period = std::move(*next)});
}

// Lets the user pick a day, or a range in custom mode, and loads that period.
void DepartmentPerformanceScreen::pickDate()
{
    if (!m_model || m_loading)
        return;
    // The pointer is a parameter and not a capture: the lambda object is gone after this
    // statement, while the coroutine keeps its parameters until it ends.
    kDetach(
        [](QPointer<DepartmentPerformanceScreen> self) -> QCoro::Task<void> {
            const area::monthly_report::DprPeriod shown = self->m_model->period;
            const QString mode = shown.mode;
            // The picker opens at the start of the shown period, or at today when that date cannot
            // be read.
            QDate first = QDate::fromString(shown.from, Qt::ISODate);
            if (!first.isValid())
                first = QDate::currentDate();
            KDatePickerOptions options;
            options.minimum = QDate(2000, 1, 1);
            options.maximum = QDate(2100, 12, 31);
            options.initial = first;
            options.objectName = QStringLiteral("dpr_picker");
            if (mode == u"custom") {
                options.mode = KDatePickerOptions::Mode::Range;
                const QDate last = QDate::fromString(shown.last, Qt::ISODate);
                options.initialEnd = last.isValid() ? last : first;
            } else {
                options.yearFirst = mode == u"year";
            }
            QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(self, options);
            const std::optional<KDatePick> picked = co_await std::move(picking);
            // Both can have changed during the dialog: the screen may be closed, or the picker
            // cancelled.
            if (!self || !picked || !self->m_model)
                co_return;
            // A range with one day picked has no valid end and becomes a period of that single
            // day, from and to the same date.
            if (mode == u"custom")
                self->start({.period = dpr::rangePeriod(picked->date, picked->end.isValid()
                                                                          ? picked->end
                                                                          : picked->date)});
            else
                self->start({.period = dpr::dayPeriod(*self->m_model, picked->date)});
        }(this),
        QStringLiteral("picking the performance period"));
}

// Scrolls to the card of a group. An unknown group gives a null pointer and ends here, and so does
// a card outside the page, for which mapTo would not be valid.
void DepartmentPerformanceScreen::goGroup(const QString &group)
{
    const QPointer<QWidget> card = m_groupKeys.value(QStringLiteral("group_") + group);
    if (!card || !m_page->isAncestorOf(card))
        return;
    QScrollBar *bar = pageScroll()->verticalScrollBar();
    const int top = card->mapTo(m_page, QPoint(0, 0)).y();
    // Leaves a twentieth of the viewport above the card: with a viewport of 800 and a card at 1200
    // the target is 1160. Near the end of the page the bar's maximum limits it.
    const int target =
        std::clamp(top - pageScroll()->viewport()->height() / 20, bar->minimum(), bar->maximum());
    auto *slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(KMotion::ms(350));
    slide->setEasingCurve(QEasingCurve::InOutCubic);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Opens what a link of the report points to; an empty link does nothing. The name becomes the
// label of the opened page, while route, id, address and arguments come from the link.
void DepartmentPerformanceScreen::open(const area::monthly_report::DprLink &target,
                                       const QString &name)
{
    if (target.empty())
        return;
    KOpenParams params;
    params.id = target.id;
    params.label = name;
    params.webUrl = target.url;
    params.args = target.args;
    kDetach(KNav::instance().open(target.route, std::move(params)),
            QStringLiteral("opening a performance link"));
}
