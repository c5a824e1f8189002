/*
 * Shows a request as a tag button and, on a click, a sheet with its progress and timeline. The
 * button calls showRequestRoadmapSheet(), which looks up the overlay host and gives it a
 * KRequestRoadmapSheet. That sheet draws itself at once from the tag it was given, while load()
 * awaits the detail and the texts; rebuild() then replaces the whole body from the new state. The
 * timeline is a KRequestStepBar, whose circles and labels are child widgets and whose connectors
 * it paints itself. Colours are worked out from the kind, stage or step state together with the
 * brightness passed down from the constructor.
 */
#include "screens/reports/request_tags.h"
#include "screens/reports/reports_palette.h"

#include "core/session.h"
#include "l10n/s.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel_body.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Only KBrightness::dark selects the dark colours; every other value is treated as light.
bool roadmapDark(KBrightness b)
{
    return b == KBrightness::dark;
}

// Colours of the sheet and the step bar.
struct RoadmapPal {
    // In the dark set, plain greys become see-through white and the accents are mixed with white,
    // so both stand out on a dark ground.
    bool dark = false;
    [[nodiscard]] QColor text() const { return dark ? QColor(Qt::white) : KRole::kText; }
    [[nodiscard]] QColor muted() const
    {
        return dark ? kWithAlpha(Qt::white, 0.7) : KRole::kTextMuted;
    }
    [[nodiscard]] QColor chipMuted() const
    {
        return dark ? kWithAlpha(Qt::white, 0.7) : KRole::kTextSecondary;
    }
    [[nodiscard]] QColor green() const
    {
        return dark ? kMixed(KRole::kSuccess, Qt::white, 0.3) : KRole::kSuccess;
    }
    [[nodiscard]] QColor blue() const
    {
        return dark ? kMixed(reportspal::kLink, Qt::white, 0.35) : reportspal::kLink;
    }
    [[nodiscard]] QColor grey() const
    {
        return dark ? kWithAlpha(Qt::white, 0.24) : KTone::kOutline;
    }
    [[nodiscard]] QColor stepMuted() const
    {
        return dark ? kWithAlpha(Qt::white, 0.6) : KRole::kTextMuted;
    }
    [[nodiscard]] QColor track() const
    {
        return dark ? kWithAlpha(Qt::white, 0.12) : KRole::kBorder;
    }
};

// Exact, case-sensitive match. "skipped" does not count as reached, so the connector leading into
// a skipped step stays grey.
bool stepReached(const QString &state)
{
    return state == u"done" || state == u"current";
}

// One circle of the step bar.
class StepCircle final : public QWidget {
public:
    // The size is fixed here from the state, 20 pixels for the current step and 16 for the rest.
    // KRequestStepBar reads it back to centre the circle and to end the connectors at its edge.
    StepCircle(QString state, RoadmapPal pal, QWidget *parent)
        : QWidget(parent), m_state(std::move(state)), m_pal(pal)
    {
        const int side = m_state == u"current" ? 20 : 16;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2-pixel pen is centred on the outline and reaches 1 pixel beyond it, so the ellipse
        // is inset by 1 to keep the ring from being clipped.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_state == u"done") {
            p.setPen(QPen(m_pal.green(), 2));
            p.setBrush(m_pal.green());
            p.drawEllipse(r);
            // The check mark keeps 3 pixels free on each side: in a 16-pixel circle it is 10
            // pixels wide. Passing the device pixel ratio keeps it sharp on high-density screens.
            p.drawPixmap(QRect(3, 3, width() - 6, height() - 6),
                         KIcons::pixmap(QStringLiteral("check"), width() - 6, Qt::white,
                                        devicePixelRatioF()));
        } else if (m_state == u"current") {
            p.setPen(QPen(m_pal.blue(), 2));
            p.setBrush(kWithAlpha(m_pal.blue(), 0.18));
            p.drawEllipse(r);
        } else if (m_state == u"skipped") {
            p.setPen(QPen(m_pal.grey(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r);
            // A dash through the middle tells a skipped step from a pending one, which has the
            // same grey ring. In a 16-pixel circle it runs from x 4.8 to 11.2 at y 8.
            p.drawLine(QPointF(width() * 0.3, height() / 2.0),
                       QPointF(width() * 0.7, height() / 2.0));
        } else {
            // Pending steps end here, and so does a state that none of the branches above knows.
            p.setPen(QPen(m_pal.grey(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r);
        }
    }

private:
    QString m_state;
    RoadmapPal m_pal;
};

// Word wrap lets a long text grow downwards instead of forcing the sheet wider. The label belongs
// to the parent, and the caller still has to add it to a layout.
KKitLabel *sheetLine(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                     QWidget *parent)
{
    auto *label = new KKitLabel(text, px, weight, color, parent);
    label->setWordWrap(true);
    return label;
}

// A 6-pixel bar with rounded ends filled to a percentage.
class ProgressLine final : public QWidget {
public:
    // The percentage is clamped before it becomes a share, so 250 gives 1.0 and -5 gives 0.
    // Dividing by 100.0 keeps the fraction: 45 gives 0.45, where an integer division would give 0.
    ProgressLine(int percent, QColor fill, QColor track, QWidget *parent)
        : QWidget(parent), m_share(qBound(0, percent, 100) / 100.0), m_fill(fill), m_track(track)
    {
        setFixedHeight(6);
        setObjectName(QStringLiteral("request-sheet-progress"));
    }
    [[nodiscard]] double share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), m_track, 3);
        // At zero only the track is drawn. Otherwise the fill is a share of the current width, so
        // it follows a resize: 0.45 of 200 pixels is 90.
        if (m_share > 0) {
            p.setBrush(m_fill);
            p.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 3, 3);
        }
    }

private:
    double m_share;
    QColor m_fill, m_track;
};

} // namespace

// Returns the fill first and the text colour second; callers unpack the pair by position. Kinds
// are compared exactly, so "new" in lower case gets the neutral base colour like any unknown kind.
QPair<QColor, QColor> requestKindColors(const QString &kind, KBrightness brightness)
{
    QColor base = KRole::kTextSecondary;
    if (kind == u"NEW")
        base = reportspal::kLink;
    else if (kind == u"UPGRADE")
        base = KTone::kTeal600;
    else if (kind == u"FIX")
        base = KRole::kAttention;
    else if (kind == u"ROADMAP")
        base = KTone::kViolet600;
    // Both colours come from one base. On dark the fill is less transparent and the text is mixed
    // with white; on light the text is mixed with black, so it stays readable on its own tint.
    if (roadmapDark(brightness))
        return {kWithAlpha(base, 0.28), kMixed(base, Qt::white, 0.45)};
    return {kWithAlpha(base, 0.12), kMixed(base, Qt::black, 0.22)};
}

// First sorts the stage into one of three tones, then adapts the tone's foreground to the
// brightness. An unknown or empty stage is neutral.
QColor requestStageColor(const QString &stage, KBrightness brightness)
{
    const KToneKind kind = stage == u"live" || stage == u"done" ? KToneKind::Success
                           : stage == u"stalled"                ? KToneKind::Warning
                                                                : KToneKind::Neutral;
    const QColor base = reportspal::kStageTones.of(kind).fg;
    if (!roadmapDark(brightness))
        return kMixed(base, Qt::black, 0.15);
    // The neutral tone does not go through the mix below: on dark it becomes the same see-through
    // white as the muted texts.
    if (kind == KToneKind::Neutral)
        return kWithAlpha(Qt::white, 0.7);
    return kMixed(base, Qt::white, 0.4);
}

// The time is printed in the time zone the value itself carries, with no conversion here. An
// invalid date gives an empty string like a missing one, which KRequestStepBar takes as a sign to
// leave the line out.
QString requestMoment(const std::optional<QDateTime> &at)
{
    if (!at || !at->isValid())
        return {};
    return at->toString(QStringLiteral("M/d HH:mm"));
}

KChipLabel *requestKindPill(const KRequestTag &tag, KBrightness brightness, QWidget *parent)
{
    const auto [fill, ink] = requestKindColors(tag.kind, brightness);
    // The tone lists the text colour before the fill, the reverse of the order in the pair from
    // requestKindColors(); swapping them would give a solid pill with faint text.
    auto *pill = new KChipLabel(
        tag.kindLabel, reportspal::kRequestKindPill.withTone({ink, fill, kWithAlpha(ink, 0.35)}),
        {}, parent);
    pill->setObjectName(QStringLiteral("request-kind-pill"));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// From here on the body must use m_tag and m_onOpenReport, because the parameters they were filled
// from have been moved away.
KRequestTagButton::KRequestTagButton(KRequestTag tag, std::function<void()> onOpenReport,
                                     bool showRequester, KBrightness brightness, QWidget *parent)
    : KTappable(parent), m_tag(std::move(tag)), m_onOpenReport(std::move(onOpenReport))
{
    setObjectName(QStringLiteral("request-tag-%1").arg(m_tag.id));
    setCursor(Qt::PointingHandCursor);
    const RoadmapPal pal{roadmapDark(brightness)};
    m_row = new QWidget(this);
    // Mouse events pass through the row and its children to the button below. Without this the
    // pill and the labels would lie over the button and take part in handling its clicks.
    m_row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *flow = new KFlowLayout(m_row, 6, 4);
    flow->setContentsMargins(4, 3, 4, 3);
    flow->addWidget(requestKindPill(m_tag, brightness, m_row));
    if (showRequester && !m_tag.requesterName.isEmpty())
        flow->addWidget(new KKitLabel(m_tag.requesterName,
                                      reports_type::kKRequestTagButtonDemiBoldPx, QFont::DemiBold,
                                      pal.chipMuted(), m_row));
    const QColor stage = requestStageColor(m_tag.stage, brightness);
    // The stage mark, its label and the expand mark share one widget, so the flow layout moves
    // them to the next line together and never parts the arrow from the stage.
    auto *group = new QWidget(m_row);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // Without a stage label the mark is left out too, and the group holds just the expand arrow.
    if (!m_tag.label.isEmpty()) {
        const bool finished = m_tag.stage == u"live" || m_tag.stage == u"done";
        const QString mark =
            finished ? QStringLiteral("check_circle") : QStringLiteral("timelapse");
        row->addWidget(new KIconView(KIcons::named(mark, stage), 13, stage, group));
        auto *label = new KKitLabel(m_tag.label, reports_type::kKRequestTagButtonLabelBoldPx,
                                    QFont::Bold, stage, group);
        label->setObjectName(QStringLiteral("request-tag-stage"));
        row->addWidget(label);
    }
    auto *expand = new KIconView(KIcons::named(QStringLiteral("expand_more"), pal.chipMuted()), 15,
                                 pal.chipMuted(), group);
    expand->setObjectName(QStringLiteral("request-tag-expand"));
    row->addWidget(expand);
    flow->addWidget(group);
    // The accessible name includes the requester even when showRequester is false. Empty parts are
    // removed before joining, so a missing requester leaves no double space.
    QStringList spoken{m_tag.kindLabel, m_tag.requesterName, m_tag.label};
    spoken.removeAll(QString());
    setAccessibleName(spoken.join(QLatin1Char(' ')));
    // The sheet receives copies of the tag and the callback, so it does not depend on this button
    // staying alive. The returned task is dropped on purpose: a QCoro coroutine runs on without
    // its task object.
    connect(this, &QAbstractButton::clicked, this,
            [this] { showRequestRoadmapSheet(this, m_tag, m_onOpenReport); });
}

// The row sits in no layout of the button, so its preferred size is passed on here and its
// geometry is set by hand in resizeEvent().
QSize KRequestTagButton::sizeHint() const
{
    return m_row->layout()->sizeHint();
}

void KRequestTagButton::resizeEvent(QResizeEvent *event)
{
    m_row->setGeometry(rect());
    KTappable::resizeEvent(event);
}

void KRequestTagButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFeedback(p);
}

// No value means no line: the first step has nothing on its left, and an index outside the list is
// answered the same way. The colour depends on the step's own state.
std::optional<bool> KRequestStepBar::leftConnectorGreen(const QList<KRequestStep> &steps,
                                                        qsizetype index)
{
    if (index <= 0 || index >= steps.size())
        return std::nullopt;
    const QString &state = steps.at(index).state;
    return !(state == u"pending" || state == u"skipped");
}

// Looks at the next step, not at this one, so both halves of a gap agree. With done, current,
// pending, the first gap is green from both sides and the second is grey from both sides.
std::optional<bool> KRequestStepBar::rightConnectorGreen(const QList<KRequestStep> &steps,
                                                         qsizetype index)
{
    if (index < 0 || index + 1 >= steps.size())
        return std::nullopt;
    return stepReached(steps.at(index + 1).state);
}

// Makes one circle and one text block per step. m_circles and m_texts stay parallel to m_steps,
// and place() and paintEvent() index all three with the same number, so every step must append to
// both. Nothing is positioned here; that happens on resize.
KRequestStepBar::KRequestStepBar(QList<KRequestStep> steps, When when, KBrightness brightness,
                                 QWidget *parent)
    : QWidget(parent), m_steps(std::move(steps)), m_brightness(brightness)
{
    setObjectName(QStringLiteral("request-steps"));
    const RoadmapPal pal{roadmapDark(brightness)};
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const KRequestStep &step : std::as_const(m_steps)) {
        auto *circle = new StepCircle(step.state, pal, this);
        circle->setObjectName(QStringLiteral("request-step-%1-%2").arg(step.step, step.state));
        m_circles.append(circle);
        auto *texts = new QWidget(this);
        auto *column = new QVBoxLayout(texts);
        column->setContentsMargins(2, 0, 2, 0);
        column->setSpacing(2);
        const bool current = step.state == u"current";
        // Pending and skipped labels are muted, while done and current ones take the colour of
        // their circle. A state outside these four falls through to grey, as its circle does.
        const QColor color = (step.state == u"pending" || step.state == u"skipped")
                                 ? pal.stepMuted()
                             : step.state == u"done" ? pal.green()
                             : current               ? pal.blue()
                                                     : pal.grey();
        auto *label = new KKitLabel(step.label, reports_type::kRequestStepPx,
                                    current ? QFont::ExtraBold : QFont::DemiBold, color, texts);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        // Limits the label to two lines plus 2 pixels of slack: with a line spacing of 14 that is
        // 30 pixels. Longer labels are cut off rather than pushing the moment down.
        label->setMaximumHeight(2 * label->fontMetrics().lineSpacing() + 2);
        column->addWidget(label);
        // An empty function is allowed and means that no step shows a moment.
        const QString moment = when ? when(step.at) : QString();
        if (!moment.isEmpty()) {
            auto *at = new KKitLabel(moment, reports_type::kKRequestStepBarAtNormalPx,
                                     QFont::Normal, pal.stepMuted(), texts);
            at->setAlignment(Qt::AlignHCenter);
            column->addWidget(at);
        }
        m_texts.append(texts);
    }
}

// The height is that of the tallest text block at the width of one column, under a band of 22
// pixels for the circles and a gap of 4. At 360 pixels and five steps, each block is measured at
// 72.
int KRequestStepBar::heightForWidth(int width) const
{
    if (m_steps.isEmpty())
        return 0;
    const int column = width / int(m_steps.size());
    int tallest = 0;
    // A layout without a height that depends on width answers with a negative number, in which
    // case the block's size hint is used instead.
    for (QWidget *texts : m_texts)
        tallest = qMax(tallest, texts->layout()->heightForWidth(column) > 0
                                    ? texts->layout()->heightForWidth(column)
                                    : texts->sizeHint().height());
    return 22 + 4 + tallest;
}

QSize KRequestStepBar::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void KRequestStepBar::resizeEvent(QResizeEvent *)
{
    place(width());
}

// Centres each circle in its column and gives the texts the rest of the height. With three steps
// in 200 pixels the columns are 66.67 wide, so the circles are centred at 33, 100 and 167 and the
// texts start at 0, 66 and 133.
void KRequestStepBar::place(int width)
{
    if (m_steps.isEmpty())
        return;
    const double column = double(width) / double(m_steps.size());
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const int centre = int(std::lround(column * (double(i) + 0.5)));
        QWidget *circle = m_circles.at(i);
        // Every circle is centred on y 11 whatever its size: a 20-pixel one starts at 1, a
        // 16-pixel one at 3. The connectors, painted from 10 to 12, run through the same centre.
        circle->move(centre - circle->width() / 2, 11 - circle->height() / 2);
        // The offset 26 is the circle band plus the gap, 22 + 4, and must match the sum in
        // heightForWidth(); otherwise the last text line is clipped or space is left over.
        m_texts.at(i)->setGeometry(int(column * double(i)), 26, int(column), height() - 26);
    }
}

// Each step paints its half of the gap on either side. The lines stop at the circle's edge because
// most circles are not filled solidly and would let them show through. With three steps in 300
// pixels, a middle circle of 16 gets lines from 100 to 142 and from 158 to 200.
void KRequestStepBar::paintEvent(QPaintEvent *)
{
    if (m_steps.isEmpty())
        return;
    const RoadmapPal pal{roadmapDark(m_brightness)};
    QPainter p(this);
    const double column = double(width()) / double(m_steps.size());
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const double left = column * double(i);
        const double centre = left + column / 2;
        const int radius = m_circles.at(i)->width() / 2;
        if (const std::optional<bool> green = leftConnectorGreen(m_steps, i))
            p.fillRect(QRectF(left, 10, centre - radius - left, 2),
                       *green ? pal.green() : pal.grey());
        if (const std::optional<bool> green = rightConnectorGreen(m_steps, i))
            p.fillRect(QRectF(centre + radius, 10, left + column - centre - radius, 2),
                       *green ? pal.green() : pal.grey());
    }
}

KRequestRoadmapSheet::KRequestRoadmapSheet(KRequestTag tag, std::function<void()> onOpenReport,
                                           KBrightness brightness, QWidget *parent)
    : QWidget(parent), m_tag(std::move(tag)), m_onOpenReport(std::move(onOpenReport)),
      m_brightness(brightness)
{
    setObjectName(QStringLiteral("request-sheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget;
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(20, 8, 20, 16);
    m_scroll = new KContentScroll(holder, this);
    outer->addWidget(m_scroll);
    // Drawn once before loading, so the sheet opens with the tag and a spinner. m_column has to
    // exist by now, since rebuild() puts the body into it.
    rebuild();
    load();
}

QSize KRequestRoadmapSheet::sizeHint() const
{
    return m_scroll->sizeHint();
}

int KRequestRoadmapSheet::heightForWidth(int width) const
{
    return m_scroll->heightForWidth(width);
}

// The same key serves both sources: "close" is looked up as it is in the loaded texts and as
// "rr_close" among the built-in ones. Until load() has finished m_texts is empty, so the first
// body uses the built-in texts.
QString KRequestRoadmapSheet::text(const QString &key) const
{
    const QString own = m_texts.value(key);
    if (!own.isEmpty())
        return own;
    return S::tIn(KRequestRoadmap::rrLang(KSession::instance().lang()),
                  QStringLiteral("rr_") + key);
}

// The sheet can be destroyed during either wait. Results therefore stay in locals of the
// coroutine, and no member is touched after the first wait until the guard has been checked.
QCoro::Task<void> KRequestRoadmapSheet::load()
{
    QPointer<KRequestRoadmapSheet> guard(this);
    const qint64 id = m_tag.id;
    // A QCoro task starts when it is called, so the texts are already being fetched while the
    // detail is awaited, and the two waits overlap.
    QCoro::Task<QHash<QString, QString>> texts = KRequestRoadmap::instance().copy();
    std::optional<KRequestDetail> detail;
    bool failed = false;
    // The handler only sets a flag, because C++ does not allow co_await inside a catch block and
    // the texts still have to be awaited after a failure.
    try {
        QCoro::Task<std::optional<KRequestDetail>> pending = KRequestRoadmap::instance().detail(id);
        detail = co_await std::move(pending);
    } catch (...) {
        failed = true;
    }
    QHash<QString, QString> copy = co_await std::move(texts);
    if (!guard)
        co_return;
    m_detail = std::move(detail);
    m_texts = std::move(copy);
    // An answer without a detail counts as failed, just like an exception.
    m_failed = failed || !m_detail;
    // Must be cleared before rebuild(), which would otherwise draw the spinner again. The signal
    // comes last, so listeners find the finished body.
    m_loading = false;
    rebuild();
    emit loaded();
}

// Makes the whole body anew from the members; nothing is updated in place. Pointers to widgets of
// an earlier body must not be kept across a call.
void KRequestRoadmapSheet::rebuild()
{
    const RoadmapPal pal{roadmapDark(m_brightness)};
    m_body = kSwapBody(m_column, m_body);
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    column->setSpacing(KTheme::kSpaceS);
    // Once the detail is there its own tag replaces the one handed in, so stage and percentage may
    // change between the two builds. This is a reference into a member, valid as long as m_detail
    // is not assigned here.
    const KRequestTag &tag = m_detail ? m_detail->tag : m_tag;

    column->addWidget(sheetLine(text(QStringLiteral("tag_title")),
                                reports_type::kKRequestRoadmapSheetBoldPx, QFont::Bold, pal.muted(),
                                m_body));

    auto *head = new QWidget(m_body);
    auto *flow = new KFlowLayout(head, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(requestKindPill(tag, m_brightness, head));
    flow->addWidget(new KKitLabel(QStringLiteral("#%1").arg(tag.id),
                                  reports_type::kKRequestRoadmapSheetBoldPx2, QFont::Bold,
                                  pal.muted(), head));
    if (!tag.product.isEmpty()) {
        // The chip is given a navy text colour whatever the brightness, so on dark a plain muted
        // label takes its place.
        if (roadmapDark(m_brightness))
            flow->addWidget(new KKitLabel(tag.product, reports_type::kKRequestRoadmapSheetBoldPx,
                                          QFont::Bold, pal.muted(), head));
        else
            flow->addWidget(kMetaChip({tag.product, {}, KTone::kNavyText}, head));
    }
    column->addWidget(head);

    if (m_detail && !m_detail->title.isEmpty()) {
        auto *title =
            sheetLine(m_detail->title, reports_type::kKRequestRoadmapSheetTitleExtraBoldPx,
                      QFont::ExtraBold, pal.text(), m_body);
        title->setObjectName(QStringLiteral("request-sheet-title"));
        column->addWidget(title);
    }
    if (!tag.label.isEmpty()) {
        auto *stage =
            sheetLine(tag.label, reports_type::kKRequestRoadmapSheetStageExtraBoldPx,
                      QFont::ExtraBold, requestStageColor(tag.stage, m_brightness), m_body);
        stage->setObjectName(QStringLiteral("request-sheet-stage"));
        column->addWidget(stage);
    }
    // Tests whether a percentage is present, not its value: 0 shows an empty track, a missing one
    // shows no bar.
    if (tag.pct)
        column->addWidget(new ProgressLine(
            *tag.pct, requestKindColors(tag.kind, m_brightness).second, pal.track(), m_body));
    if (!tag.requesterName.isEmpty()) {
        QString who =
            text(QStringLiteral("requested_by")) + QStringLiteral(": ") + tag.requesterName;
        if (m_detail && m_detail->requestedAt)
            who += QStringLiteral(" · ") + requestMoment(m_detail->requestedAt);
        column->addWidget(sheetLine(who, reports_type::kKRequestRoadmapSheetNormalPx, QFont::Normal,
                                    pal.text(), m_body));
    }
    if (m_detail && !m_detail->progressText.isEmpty())
        column->addWidget(sheetLine(m_detail->progressText,
                                    reports_type::kKRequestRoadmapSheetNormalPx, QFont::Normal,
                                    pal.text(), m_body));

    column->addSpacing(KTheme::kSpaceXs);
    column->addWidget(sheetLine(text(QStringLiteral("timeline")),
                                reports_type::kKRequestRoadmapSheetBoldPx3, QFont::Bold, pal.text(),
                                m_body));
    // Loading is tested first because m_detail is empty then too, and the sheet would announce
    // missing data before the answer came. A detail with an empty timeline also ends in the last
    // branch, but keeps its title and texts above.
    if (m_loading) {
        auto *spinner = new KLoading(m_body);
        spinner->setObjectName(QStringLiteral("request-sheet-loading"));
        column->addWidget(spinner);
    } else if (!m_failed && m_detail && !m_detail->timeline.isEmpty()) {
        column->addWidget(
            new KRequestStepBar(m_detail->timeline, requestMoment, m_brightness, m_body));
    } else {
        auto *none = sheetLine(text(QStringLiteral("no_data")),
                               reports_type::kKRequestRoadmapSheetNoneNormalPx, QFont::Normal,
                               pal.muted(), m_body);
        none->setObjectName(QStringLiteral("request-sheet-no-data"));
        column->addWidget(none);
    }

    column->addSpacing(KTheme::kSpaceS);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(text(QStringLiteral("close")), m_body);
    close->setObjectName(QStringLiteral("request-sheet-close"));
    close->setProperty("kind", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    buttons->addWidget(close);
    auto *open = new QPushButton(KIcons::named(QStringLiteral("description"), Qt::white),
                                 text(QStringLiteral("open_report")), m_body);
    open->setObjectName(QStringLiteral("request-sheet-open-report"));
    // The callback is copied to the stack first, because closing may destroy the sheet and
    // m_onOpenReport with it. After the close only the copy is used; an empty callback just closes
    // the sheet.
    connect(open, &QPushButton::clicked, this, [this] {
        // Close first, then open: the report opens over the list, not under the sheet.
        const std::function<void()> onOpen = m_onOpenReport;
        KOverlayHost::close(this, std::nullopt);
        if (onOpen)
            onOpen();
    });
    buttons->addWidget(open);
    column->addLayout(buttons);
    // Shown now rather than by the layout later, so that the sheet is measured with it.
    m_body->show();
    // The new body can differ in height, for example when the timeline replaces the spinner, so
    // the surrounding layout is told to ask for the size again.
    updateGeometry();
}

// Takes the tag and the callback by value, since references could dangle once the coroutine is
// suspended. The context is needed only before the wait. With no context or no host it finishes at
// once, and nothing is shown or called.
QCoro::Task<void> showRequestRoadmapSheet(QWidget *context, KRequestTag tag,
                                          std::function<void()> onOpenReport)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    // Made with the default light brightness, which goes with the white surface set below.
    auto *sheet = new KRequestRoadmapSheet(std::move(tag), std::move(onOpenReport));
    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 0.85;
    options.radius = 16;
    options.surface = Qt::white;
    options.objectName = QStringLiteral("request-sheet-surface");
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(sheet, options);
    co_await std::move(shown);
}
