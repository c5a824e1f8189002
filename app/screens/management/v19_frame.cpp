/*
 * Drives the load cycle of a management page and builds the widgets and helpers such pages share.
 * A load fetches the page's path with its current query, hands the answer to the subclass's
 * `readPage`, and then `showPage` puts the widget from `buildPage` into the frame. Rows and
 * buttons only emit signals; the page decides what follows, typically a new query or a decision
 * posted through `v19PostDecision`. That coroutine and `load` both resume after a wait, so each
 * checks that its owner or ticket still holds before touching a widget.
 */
#include "screens/management/v19_frame.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "screens/management/management_palette.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace v19_frame {

// Font size, padding and icon gap feed both `kStampLook`, which paints, and
// `V19StampChip::sizeHint`, which measures. Change them here, so that the chip's width and its
// drawing stay in step.
constexpr qreal kStampFontPx = 12;
constexpr int kStampPadX = 8;
constexpr int kStampPadY = 4;
constexpr int kStampIconGap = 5;
constexpr double kStampFill = 0.09;
constexpr double kStampLine = 0.35;
/// A stamp: the icon and the text at the start, a 1-pixel line half a pixel inside, corners of
/// `V19StampChip::kRadius`; the text may reach into the padding, and is cut by its exact advance
/// (the chip is measured a pixel wider than it).
constexpr KChipStyle kStampLook = kChip.withFont(kStampFontPx, QFont::Bold)
                                      .withPadding({kStampPadX, kStampPadY, kStampPadX, kStampPadY})
                                      .withIcon(V19StampChip::kIconSide, kStampIconGap)
                                      .withBorder(V19StampChip::kRadius)
                                      .withInset()
                                      .withTextAtStart()
                                      .withTextOverPadding()
                                      .withFractionalElide();

constexpr qreal kFieldLabelPx = 12.5;
constexpr qreal kFieldValuePx = 13.5;
// With the label column of 128 pixels and no margins, values start at 128 + 8 = 136 pixels in each
// field, which lines them up down a page.
constexpr int kFieldGap = 8;

QToolButton *arrow(const QString &icon, const QString &key, const QString &name, QWidget *parent)
{
    namespace pal = management_palette;
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAccessibleName(name);
    // A tool tip may be read as rich text, so the name is escaped here; the accessible name is
    // plain and stays as given.
    button->setToolTip(name.toHtmlEscaped());
    button->setIcon(KIcons::named(icon, pal::kStepper.fg));
    button->setIconSize(QSize(V19MonthRow::kArrowIcon, V19MonthRow::kArrowIcon));
    button->setFixedSize(V19MonthRow::kArrowSide, V19MonthRow::kArrowSide);
    button->setCursor(Qt::PointingHandCursor);
    // Each `arg` call fills the lowest markers still open: the first takes %1 and %2, the radius
    // %3, the last %4. Reordering the calls would put values into the wrong properties.
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid %2;"
                                         "border-radius:%3px;}"
                                         "QToolButton:hover{border-color:%4;}")
                              .arg(pal::kStepper.bg.name(), pal::kStepper.line.name())
                              .arg(KTheme::kRadiusControl)
                              .arg(pal::kStepper.fg.name()));
    return button;
}

QPushButton *decisionButton(const V19DecisionRow::Choice &choice, bool filled, const QColor &tone,
                            QWidget *parent)
{
    // The ink serves caption and icon alike: the surface colour on a filled button, the tone
    // itself on an outlined one.
    const QColor ink = filled ? KTheme::kSurface : tone;
    auto *button = new QPushButton(kPlainButtonText(choice.text), parent);
    button->setObjectName(choice.key);
    button->setIcon(KIcons::named(choice.icon, ink));
    button->setMinimumHeight(V19DecisionRow::kHeight);
    button->setCursor(Qt::PointingHandCursor);
    // Two buttons share the row equally, whatever their captions.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The markers are filled in rising order over three calls: %1 to %3, then the radius as %4,
    // then %5 and %6. %5 appears twice, so a disabled button has ground and border in one colour,
    // filled or not.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:%4px;"
                       "padding:6px 12px;font-weight:700;}"
                       "QPushButton:disabled{background:%5;color:%6;border-color:%5;}")
            .arg((filled ? tone : KTheme::kSurface).name(), ink.name(), tone.name())
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kLine.name(), KTheme::kMuted.name()));
    return button;
}

} // namespace v19_frame

// ---- loader

V19Data::V19Data(const QString &key, const QString &title, QString path, kjson::Object query,
                 QWidget *parent)
    : KScreen(parent), m_path(std::move(path)), m_query(std::move(query))
{
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, key);
    m_frame.bar->setTitle(title);
}

void V19Data::setQuery(kjson::Object query)
{
    // Compared before the move below overwrites the old query. Setting {"page":1} twice therefore
    // loads once, while {"page":2} loads again.
    const bool changed = kjson::serialize(query) != kjson::serialize(m_query);
    m_query = std::move(query);
    if (changed)
        reload();
}

void V19Data::restart()
{
    // Must come before `reload`: `load` asks `hasContent` to choose between showing the loading
    // view and keeping the page in place.
    loadCycle().setHasContent(false);
    m_frame.showLoading();
    reload();
}

void V19Data::restartWith(kjson::Object query)
{
    // Unlike `setQuery`, nothing is compared: an equal query loads again too.
    m_query = std::move(query);
    restart();
}

void V19Data::showPage()
{
    // Builds a fresh widget from what `readPage` stored, without a request, so state a page wants
    // to keep across calls has to live in the screen and not in the content.
    m_frame.showContent(buildPage());
}

QCoro::Task<void> V19Data::load(KLoadTicket ticket)
{
    if (!loadCycle().hasContent()) {
        // A retry from the failed-load pane shows the loading view again, not the old failure.
        loadCycle().hideFailurePane();
        m_frame.showLoading();
    }
    // Path and query are copied into the coroutine's frame, so the request's arguments outlive the
    // wait even when `setQuery` replaces the members meanwhile.
    const QString url = m_path;
    const kjson::Object query = m_query;
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, query);
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested before any member is used, since the screen may have closed or begun a
    // newer load during the wait.
    if (!ticket)
        co_return;
    // When this throws, `showPage` is skipped and the exception leaves `load` as a failed load.
    readPage(answer);
    showPage();
}

// ---- field

V19Field *V19Field::make(const QString &label, const QString &value, QWidget *parent)
{
    // Trimming serves the test alone; the value is shown with its own spaces. Callers have to
    // check for null before adding the field to a layout.
    if (value.trimmed().isEmpty())
        return nullptr;
    return new V19Field(label, value, parent);
}

V19Field::V19Field(const QString &label, const QString &value, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("v19-field"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(v19_frame::kFieldGap);
    auto *caption = new KKitLabel(label, v19_frame::kFieldLabelPx, QFont::DemiBold,
                                  management_palette::kNeutral);
    caption->setObjectName(QStringLiteral("v19-field-label"));
    caption->setWordWrap(true);
    caption->setFixedWidth(kLabelWidth);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(caption, 0, Qt::AlignTop);
    auto *shown =
        new KKitLabel(value, v19_frame::kFieldValuePx, QFont::Normal, management_palette::kInk);
    shown->setObjectName(QStringLiteral("v19-field-value"));
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The value's own width hint is ignored, so a long text wraps in the space left by the label
    // instead of widening the page.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(shown, 1, Qt::AlignTop);
}

QString V19Field::label() const
{
    // The lookup goes by the object name set in the constructor, and its result is used without a
    // null check. Renaming the label there means renaming it here; the same holds for `value`.
    return findChild<QLabel *>(QStringLiteral("v19-field-label"))->text();
}

QString V19Field::value() const
{
    return findChild<QLabel *>(QStringLiteral("v19-field-value"))->text();
}

// ---- stamp chain

V19StampChip::V19StampChip(V19Step step, QWidget *parent) : QWidget(parent), m_step(std::move(step))
{
    setObjectName(QStringLiteral("v19-stamp"));
    // Maximum lets a layout shrink the chip below its hint, down to `minimumSizeHint`, but not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The text is painted and not held by a label, so assistive tools get it from here.
    setAccessibleName(m_step.text());
}

QColor V19StampChip::colorOf(V19StepState state)
{
    switch (state) {
    case V19StepState::Approved:
        return management_palette::kApproved;
    case V19StepState::Pending:
        return management_palette::kWaiting;
    case V19StepState::Returned:
        return management_palette::kReturned;
    case V19StepState::Other:
        break;
    }
    return management_palette::kNeutral;
}

QString V19StampChip::iconOf(V19StepState state)
{
    switch (state) {
    case V19StepState::Approved:
        return QStringLiteral("verified");
    case V19StepState::Pending:
        return QStringLiteral("hourglass_empty");
    case V19StepState::Returned:
        return QStringLiteral("undo");
    case V19StepState::Other:
        break;
    }
    return QStringLiteral("radio_button_unchecked");
}

QColor V19StampChip::color() const
{
    return colorOf(m_step.state);
}

QString V19StampChip::iconName() const
{
    return iconOf(m_step.state);
}

QFont V19StampChip::chipFont() const
{
    // Has to be the size and weight given to `kStampLook`, or the measured text would differ from
    // the painted one.
    return KKitStyle::font(v19_frame::kStampFontPx, QFont::Bold);
}

QSize V19StampChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont());
    const int textHeight = std::max(metrics.height(), kIconSide);
    // The text's exact width rounded up (and a pixel of slack), so that it is never cut
    // where it fits.
    const int text = int(std::ceil(QFontMetricsF(chipFont()).horizontalAdvance(m_step.text()))) + 1;
    // A text 50.2 pixels wide counts as 51 + 1 = 52, which makes the chip 16 + 14 + 5 + 52 = 87
    // wide.
    return {2 * v19_frame::kStampPadX + kIconSide + v19_frame::kStampIconGap + text,
            2 * v19_frame::kStampPadY + textHeight};
}

QSize V19StampChip::minimumSizeHint() const
{
    // A long stage name is cut rather than pushing the page wider.
    const QSize hint = sizeHint();
    // The cap is 16 + 14 + 40 = 70 pixels. A chip with a hint of 87 may shrink to 70, while one
    // with a hint of 60 keeps its 60.
    return {std::min(hint.width(), 2 * v19_frame::kStampPadX + kIconSide + 40), hint.height()};
}

void V19StampChip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void V19StampChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor tone = color();
    // Ground and border are translucent copies; the tone stays opaque for text and icon.
    QColor fill = tone;
    fill.setAlphaF(v19_frame::kStampFill);
    QColor line = tone;
    line.setAlphaF(v19_frame::kStampLine);
    kPaintChip(p, rect(), v19_frame::kStampLook.withTone({tone, fill, line}), m_step.text(),
               KIcons::named(iconName(), tone));
}

V19StampChain *V19StampChain::make(const QList<V19Step> &steps, QWidget *parent)
{
    // No steps give null, which callers check before adding the chain to a layout.
    if (steps.isEmpty())
        return nullptr;
    return new V19StampChain(steps, parent);
}

V19StampChain::V19StampChain(const QList<V19Step> &steps, QWidget *parent)
    : QWidget(parent), m_flow(new KFlowLayout(this, kGap, kGap))
{
    setObjectName(QStringLiteral("v19-stamp-chain"));
    for (const V19Step &step : steps)
        m_flow->addWidget(new V19StampChip(step, this));
}

QList<V19StampChip *> V19StampChain::chips() const
{
    return findChildren<V19StampChip *>(QString(), Qt::FindDirectChildrenOnly);
}

int V19StampChain::heightForWidth(int width) const
{
    // Wrapping makes the height depend on the width: two chips of 87 need 87 + 6 + 87 = 180
    // pixels, so at 150 the second moves to another line.
    return m_flow->heightForWidth(width);
}

// ---- feedback

void v19snack(QWidget *context, const QString &text, bool ok)
{
    if (!context)
        return;
    KSnackBar::show(context, text,
                    ok ? management_palette::kApproved : management_palette::kReturnAction);
}

// ---- page parts

namespace {

/// Fits a record list to its rows when its viewport's width changes.
class V19RowFitter final : public QObject {
public:
    explicit V19RowFitter(KRecordListView *list)
        : QObject(list), m_list(list), m_viewport(list->viewport())
    {
        m_viewport->installEventFilter(this);
    }
    void fit() const { m_list->setFixedHeight(m_list->contentHeight()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The viewport is compared as it was taken: while the list is being destroyed its
        // children still send events, and the list is no longer a scroll area to ask.
        if (event->type() == QEvent::Resize && watched == m_viewport) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            // Fitting changes the height and so resizes the viewport again; reacting to width
            // alone keeps this from looping. The fit waits for the event loop, after the resize is
            // handled, and is dropped if the fitter is gone by then.
            if (resize->size().width() != resize->oldSize().width())
                QTimer::singleShot(0, this, [this] { fit(); });
        }
        return false;
    }

private:
    KRecordListView *m_list;
    QObject *m_viewport;
};

} // namespace

void v19FitRows(KRecordListView *list)
{
    // The bars go off before the first fit, as a visible vertical bar would take width from the
    // rows being measured.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *fitter = new V19RowFitter(list);
    fitter->fit();
    // Fits once more from the event loop, when the list may have received its real width from the
    // layout.
    QTimer::singleShot(0, fitter, [fitter] { fitter->fit(); });
}

QVBoxLayout *v19PageColumn(QWidget *content)
{
    // Installs itself as the layout of `content`, which must not have one yet.
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    return column;
}

QToolButton *v19StepArrow(const QString &icon, const QString &key, const QString &name,
                          QWidget *parent)
{
    return v19_frame::arrow(icon, key, name, parent);
}

V19MonthRow::V19MonthRow(const QString &key, const QString &month, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(key + QStringLiteral("-month"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The date is read once, so both arrows step from the same month even if midnight passes
    // between them.
    const QDate today = QDate::currentDate();
    QToolButton *prev =
        v19_frame::arrow(QStringLiteral("chevron_left"), key + QStringLiteral("-prev"),
                         v19shiftMonth(month, -1, today), this);
    QToolButton *next =
        v19_frame::arrow(QStringLiteral("chevron_right"), key + QStringLiteral("-next"),
                         v19shiftMonth(month, 1, today), this);
    auto *shown = new KKitLabel(month, kMonthPx, QFont::Bold, management_palette::kMonthInk, this);
    shown->setObjectName(key + QStringLiteral("-ym"));
    shown->setAlignment(Qt::AlignCenter);
    row->addWidget(prev);
    row->addWidget(shown, 1);
    row->addWidget(next);
    // The row keeps showing its month after a press; the page that handles `stepped` has to load
    // and build the new one.
    connect(prev, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
    connect(next, &QToolButton::clicked, this, [this] { Q_EMIT stepped(1); });
}

V19DecisionRow::V19DecisionRow(const Choice &decline, const Choice &accept, QWidget *parent)
    : QWidget(parent),
      m_decline(v19_frame::decisionButton(decline, false, management_palette::kReturnAction, this)),
      m_accept(v19_frame::decisionButton(accept, true, management_palette::kApproved, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM);
    row->addWidget(m_decline, 1);
    row->addWidget(m_accept, 1);
    // A press leaves both buttons enabled; blocking a second decision is up to the page, through
    // `setBusy`.
    connect(m_decline, &QPushButton::clicked, this, [this] { Q_EMIT chosen(false); });
    connect(m_accept, &QPushButton::clicked, this, [this] { Q_EMIT chosen(true); });
}

void V19DecisionRow::setBusy(bool busy)
{
    m_decline->setEnabled(!busy);
    m_accept->setEnabled(!busy);
}

QCoro::Task<bool> v19PostDecision(QPointer<QWidget> owner, QString url, kjson::Object body)
{
    // The parameters are held by value in the coroutine's frame, so they last through the wait.
    // `kAttempt` turns a failed post into an outcome to inspect, where a plain await would throw.
    QCoro::Task<kjson::Object> posting = KApi::instance().post(url, body);
    QCoro::Task<KOutcome<kjson::Object>> attempt = kAttempt(std::move(posting));
    KOutcome<kjson::Object> answer = co_await std::move(attempt);
    // Closed meanwhile: nothing shows.
    if (!owner)
        co_return false;
    if (!answer) {
        v19snack(owner, v19err(answer.failure()), false);
        co_return false;
    }
    QString message = kjson::str(answer.value(), "message");
    // A success without words still says that it worked.
    if (message.trimmed().isEmpty())
        message = S::t(QStringLiteral("appr_done"));
    // The message is shown before completing, because a caller such as `v19DecideThenBack` may
    // close the detail page as soon as it gets true.
    v19snack(owner, message, true);
    kDetach(KHub::instance().refresh(), QStringLiteral("v19-decision-hub"));
    co_return true;
}
