/*
 * Loads a work order's feasibility analysis and draws it as a tappable card with a details sheet
 * behind it. The card starts with no height; its first show event starts one request, and a usable
 * answer is stored, drawn as a summary and given room in the layout. A tap on the summary passes
 * copies of the stored answer and texts to the sheet, which waits until it is closed. The verdict
 * helpers feed both views, so pill, tone and wording agree between them. Both also take their
 * words from FeasibilityStrings, while the values arrive already read in FeasibilityPage.
 */
#include "screens/common/common.h"

#include "core/api.h"
#include "core/config.h"
#include "core/lang.h"
#include "l10n/s.h"
#include "screens/common/common_type.h"
#include "screens/common/model/endpoints.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Red marks occupancy above 100 and a low margin, amber marks overtime and the risks, and slate
// marks missing data. Changing one of these affects the card's rows or the sheet's icons, but not
// the verdict pill, which takes its colour from feasibilityTone.
const QColor kFeasRed = KRole::kDangerStrong;
const QColor kFeasAmber = KRole::kWarningStrong;
const QColor kFeasGreen = KRole::kSuccessStrong;
const QColor kFeasSlate = KRole::kTextMuted;
const QColor kFeasBlue = KTone::kBrand;
const QColor kFeasRowLabel = KTone::kSteelGrey;
const QColor kFeasRowValue = KTone::kCharcoal;
const QColor kFeasDark = KTone::kFloorCharcoal;
/// The verdict pill: bold 12, padding 10 by 4, measured to the text exactly.
constexpr KChipStyle kVerdictPill =
    kChip.withFont(common_type::kFeasibilityCardVerdictPillPx, QFont::Bold)
        .withPadding(QMargins(10, 4, 10, 4))
        .withSlack(0);

// One row: label, value (coloured or muted), optional note.
QWidget *feasRow(const QString &label, const QString &value, const QString &note,
                 std::optional<QColor> valueColor, bool muted, const QString &key, QWidget *parent)
{
    // `key` names the row's box and so tells rows apart; the value and note labels inside carry
    // the same object names in every row.
    auto *box = new QWidget(parent);
    box->setObjectName(key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(1);
    column->addWidget(new KKitLabel(label, common_type::kFeasibilityCardLabelPx, QFont::Normal,
                                    kFeasRowLabel, box));
    // `muted` wins over `valueColor`: a muted row is smaller, normal weight and label grey even
    // when a colour is passed.
    auto *v = new KKitLabel(value, muted ? 13 : 14.5, muted ? QFont::Normal : QFont::Bold,
                            muted ? kFeasRowLabel : valueColor.value_or(kFeasRowValue), box);
    v->setObjectName(QStringLiteral("feasibility-value"));
    v->setWordWrap(true);
    column->addWidget(v);
    if (!note.isEmpty()) {
        auto *n = new KKitLabel(note, common_type::kFeasibilityCardNotePx, QFont::Normal,
                                kFeasRowLabel, box);
        n->setObjectName(QStringLiteral("feasibility-note"));
        n->setWordWrap(true);
        column->addWidget(n);
    }
    return box;
}

// Gives the number without a percent sign, which the caller appends. A dash keeps an unknown value
// distinct from a real 0; halves round away from zero, so 82.5 reads "83".
QString feasPercentText(const std::optional<double> &value)
{
    return value ? QString::number(std::llround(*value)) : QStringLiteral("—");
}

} // namespace

// Reduces any code to one of three, so the lookups in `t` never see another language. Case and
// outer spaces do not matter: " PT " gives "pt".
FeasibilityStrings::FeasibilityStrings(const QString &lang)
{
    const QString code = lang.trimmed().toLower();
    if (KLang::ownCode(code) == u"jp")
        m_lang = QStringLiteral("jp");
    else if (code == u"pt")
        m_lang = QStringLiteral("pt");
    else
        m_lang = QStringLiteral("en");
}

// The area's texts share a key prefix that callers leave out: "due" is looked up as "ffeas_due".
// Getting the full key back is taken as a missing text, and the short key is returned so that the
// prefix never reaches the screen.
QString FeasibilityStrings::t(const QString &key) const
{
    const QString full = QStringLiteral("ffeas_") + key;
    const QString text = S::tIn(m_lang, full);
    return text == full ? key : text;
}

// Looks the text up through `t`, so a missing text still yields its key and not an empty label.
QString FeasibilityStrings::f(const QString &key,
                              const QList<QPair<QString, QString>> &values) const
{
    S::Values filled;
    for (const auto &[name, value] : values)
        filled.append({name, value});
    return S::fill(t(key), filled);
}

// The match is exact and case-sensitive. "insufficient_data" has no tone of its own and takes the
// muted one, like an unknown verdict.
QColor feasibilityTone(const QString &viability)
{
    // The program's strong tones; an unknown verdict muted.
    static constexpr KToneMap kFeasTones =
        kToneMap.with(KToneKind::Neutral, kToneSolid(KRole::kTextMuted));
    const KToneKind kind = viability == u"viable"        ? KToneKind::Success
                           : viability == u"conditional" ? KToneKind::Warning
                           : viability == u"infeasible"  ? KToneKind::Danger
                                                         : KToneKind::Neutral;
    return kFeasTones.of(kind).fg;
}

// Rounds to whole minutes before splitting, so the minutes part cannot show as 60: 59.6 becomes 60
// and reads as 1 hour 0 minutes. 150 splits into 2 and 30, while 45 has no full hour and uses the
// text with minutes alone.
QString feasibilityMinutes(const FeasibilityStrings &strings, double minutes)
{
    const qint64 whole = std::llround(minutes);
    const qint64 hours = whole >= 0 ? whole / 60 : -((-whole + 59) / 60);
    const qint64 rest = whole - hours * 60;
    if (hours < 1)
        return strings.f(QStringLiteral("m"), {{QStringLiteral("m"), QString::number(rest)}});
    return strings.f(QStringLiteral("hm"), {{QStringLiteral("h"), QString::number(hours)},
                                            {QStringLiteral("m"), QString::number(rest)}});
}

// The server's label is shown as it stands, even for a verdict unknown here. Without one, only a
// listed verdict is turned into a text key; any other reads as insufficient data, so a raw code is
// never displayed.
QString feasibilityVerdict(const QString &viability, const QString &label,
                           const FeasibilityStrings &strings)
{
    static const QStringList known = {QStringLiteral("viable"), QStringLiteral("conditional"),
                                      QStringLiteral("infeasible"),
                                      QStringLiteral("insufficient_data")};
    return !label.isEmpty()            ? label
           : known.contains(viability) ? strings.t(QStringLiteral("v_") + viability)
                                       : strings.t(QStringLiteral("v_insufficient_data"));
}

// The pill is created without a parent. The layout it is added to gives it one once that layout
// belongs to a widget, so a caller must place it or delete it.
KChipLabel *feasibilityBadge(const QString &viability, const QString &label,
                             const FeasibilityStrings &strings)
{
    auto *badge =
        new KChipLabel(feasibilityVerdict(viability, label, strings),
                       kVerdictPill.withTone(kToneOn(Qt::white, feasibilityTone(viability))));
    badge->setObjectName(QStringLiteral("feasibility-badge"));
    return badge;
}

// Everything is built once from `data`, and no reference to it is kept; showing other figures
// means creating a new summary. Each row appears only when its value is present, so a sparse
// answer gives a short card.
FeasibilitySummary::FeasibilitySummary(const FeasibilityPage &data,
                                       const FeasibilityStrings &strings,
                                       std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("feasibility-summary"));
    setCursor(Qt::PointingHandCursor);
    const QString &viability = data.viability;
    m_tone = feasibilityTone(viability);
    auto *column = new QVBoxLayout(this);
    // The left margin is 4 wider than the right to make room for the tone strip that paintEvent
    // draws 4 pixels wide: 18 - 4 leaves the same 14 on both sides.
    column->setContentsMargins(18, 12, 14, 12);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("precision_manufacturing"), m_tone),
                                  20, m_tone, this));
    auto *title =
        new KKitLabel(strings.t(QStringLiteral("title")), common_type::kFeasibilityCardTitlePx,
                      QFont::Bold, kFeasRowValue, this);
    title->setWordWrap(true);
    head->addWidget(title, 1);
    head->addWidget(feasibilityBadge(viability, data.viabilityLabel, strings));
    column->addLayout(head);
    column->addSpacing(6);

    const std::optional<double> before = data.occupancyBefore;
    const std::optional<double> after = data.occupancyAfter;
    // One known side is enough for the row. With no value before and 104.6 after, it reads "—% →
    // 105%". The red colour is decided on the unrounded value after the order, and exactly 100 is
    // not yet red.
    if (before || after) {
        const QString &until = data.occupancyUntil;
        column->addWidget(feasRow(
            strings.t(QStringLiteral("occupancy")),
            feasPercentText(before) + QStringLiteral("% → ") + feasPercentText(after) +
                QLatin1Char('%'),
            until.isEmpty() ? QString()
                            : strings.f(QStringLiteral("until"), {{QStringLiteral("d"), until}}),
            after && *after > 100 ? std::optional<QColor>(kFeasRed) : std::nullopt, false,
            QStringLiteral("feasibility-occupancy"), this));
    }
    const QString &requested = data.requestedDue;
    const QString &recommended = data.recommendedDue;
    // The dash holds the place of a missing date, so the arrow still shows which side is known;
    // with neither date the row is left out.
    if (!requested.isEmpty() || !recommended.isEmpty()) {
        const QString dash = QStringLiteral("—");
        column->addWidget(feasRow(strings.t(QStringLiteral("due")),
                                  (requested.isEmpty() ? dash : requested) + QStringLiteral(" → ") +
                                      (recommended.isEmpty() ? dash : recommended),
                                  {}, std::nullopt, false, QStringLiteral("feasibility-due"),
                                  this));
    }
    const QString &need = data.need;
    if (!need.isEmpty())
        column->addWidget(feasRow(strings.t(QStringLiteral("need")), need, {}, std::nullopt, false,
                                  QStringLiteral("feasibility-need"), this));
    // An absent value and zero differ here: without a value there is no row, while zero or less
    // shows the "none" text in the normal colour. Amber is kept for a positive amount.
    if (const std::optional<double> zangyo = data.overtimeMinutes) {
        const bool some = *zangyo > 0;
        column->addWidget(feasRow(strings.t(QStringLiteral("zangyo")),
                                  some ? feasibilityMinutes(strings, *zangyo)
                                       : strings.t(QStringLiteral("zangyo_none")),
                                  {}, some ? std::optional<QColor>(kFeasAmber) : std::nullopt,
                                  false, QStringLiteral("feasibility-zangyo"), this));
    }
    // Hidden money is tested first and wins even if figures are present: one muted line takes the
    // place of both the margin and the price rows. With neither flag set, nothing about money is
    // shown.
    if (data.moneyHidden) {
        column->addWidget(feasRow(strings.t(QStringLiteral("margin")),
                                  strings.t(QStringLiteral("money_hidden")), {}, std::nullopt, true,
                                  QStringLiteral("feasibility-margin"), this));
    } else if (data.hasMoney) {
        const bool low = data.marginLow;
        column->addWidget(feasRow(strings.t(QStringLiteral("margin")),
                                  data.marginRate + QStringLiteral(" / ") + data.minimumMarginRate,
                                  {}, low ? std::optional<QColor>(kFeasRed) : std::nullopt, false,
                                  QStringLiteral("feasibility-margin"), this));
        // A partial price is flagged twice, in brackets behind the two amounts and in the note
        // below, so that the figures are not read as complete.
        const bool partial = data.pricePartial;
        const QString value = partial
                                  ? data.suggestedPrice + QStringLiteral(" / ") +
                                        data.minimumPrice + QStringLiteral(" (") +
                                        strings.t(QStringLiteral("partial")) + QLatin1Char(')')
                                  : data.suggestedPrice + QStringLiteral(" / ") + data.minimumPrice;
        column->addWidget(feasRow(strings.t(QStringLiteral("price")), value,
                                  partial ? strings.t(QStringLiteral("partial_note")) : QString(),
                                  std::nullopt, false, QStringLiteral("feasibility-price"), this));
    }

    const QString &suggestion = data.suggestion;
    if (!suggestion.isEmpty()) {
        column->addSpacing(6);
        auto *box = new KKitLabel(suggestion, common_type::kFeasibilityCardBoxPx, QFont::Normal,
                                  kFeasRowValue, this);
        // The style sheet below selects by this object name; renaming only one of them loses the
        // tint, the rounding and the padding.
        box->setObjectName(QStringLiteral("feasibility-suggestion"));
        box->setWordWrap(true);
        // Works on a copy, because m_tone itself must stay opaque for the strip in paintEvent.
        QColor tint = m_tone;
        tint.setAlphaF(0.07f);
        box->setStyleSheet(QStringLiteral("QLabel#feasibility-suggestion{background:%1;"
                                          "border-radius:" KCSS_RADIUS_SMALL ";padding:8px 10px;}")
                               .arg(kCssRgba(tint)));
        column->addWidget(box);
    }
    column->addSpacing(6);
    auto *more = new QHBoxLayout;
    more->addStretch(1);
    auto *details =
        new KKitLabel(strings.t(QStringLiteral("details")), common_type::kFeasibilityCardDetailsPx,
                      QFont::Bold, kFeasBlue, this);
    details->setObjectName(QStringLiteral("feasibility-details"));
    more->addWidget(details);
    more->addWidget(new KIconView(KIcons::named(QStringLiteral("chevron_right"), kFeasBlue), 16,
                                  kFeasBlue, this));
    column->addLayout(more);
    // Must come after the last child is added. Children that ignore the mouse let each click fall
    // through to this widget, which makes the whole card one tap target; a label added later would
    // be missed by this loop. The search is recursive, so the labels inside the rows are covered
    // too.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FeasibilitySummary::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = m_tone;
    border.setAlphaF(0.45f);
    // Half a pixel inwards centres the 1-pixel pen on the pixel grid; on the bare rectangle, half
    // of the border would fall outside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, KTheme::kRadiusCard, KTheme::kRadiusCard);
    // The clip makes the square-ended strip follow the card's rounded left corners. It is set
    // after the border is drawn, so the border is not cut by it.
    QPainterPath clip;
    clip.addRoundedRect(r, KTheme::kRadiusCard, KTheme::kRadiusCard);
    p.setClipPath(clip);
    p.fillRect(QRectF(0, 0, 4, height()), m_tone);
}

void FeasibilitySummary::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release and only inside the card, so a press can be cancelled by dragging off it. An
    // empty callback leaves the card without a tap action.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

// `data` and `strings` are taken by value because the coroutine outlives the call that started it:
// the card that opened the sheet may be replaced or gone while it is still open. `context` is used
// only to find the host, before the first suspension.
QCoro::Task<void> showFeasibilityDetails(QWidget *context, FeasibilityPage data,
                                         FeasibilityStrings strings)
{
    // Checked before any widget is made, so returning early leaves nothing to clean up.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("feasibility-sheet"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(0);

    auto *head = new QWidget(body);
    auto *flow = new KFlowLayout(head, 10, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new KKitLabel(strings.t(QStringLiteral("title")),
                                  common_type::kFeasibilityCardTitleBlackPx, QFont::Black,
                                  kFeasDark, head));
    flow->addWidget(feasibilityBadge(data.viability, data.viabilityLabel, strings));
    column->addWidget(head);
    column->addSpacing(KTheme::kSpaceXs);
    column->addWidget(new KKitLabel(strings.t(QStringLiteral("readonly")),
                                    common_type::kFeasibilityCardReadonlyPx, QFont::Normal,
                                    kFeasRowLabel, body));

    // Captures by reference, which holds because it is called only below, before the coroutine
    // suspends. `key` serves both as the text key of the heading and as the end of the box's
    // object name.
    const auto section = [&](const char *key, const QList<FeasibilityItem> &items,
                             const QString &icon, const QColor &color) {
        column->addSpacing(14);
        auto *box = new QWidget(body);
        box->setObjectName(QStringLiteral("feasibility-section-") + QLatin1String(key));
        auto *list = new QVBoxLayout(box);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(KTheme::kSpaceS);
        list->addWidget(new KKitLabel(strings.t(QLatin1String(key)),
                                      common_type::kFeasibilityCardStringsPx, QFont::Bold,
                                      kFeasDark, box));
        // An empty list still gets its heading and a "none" line, so the reader can tell that
        // nothing was found from the section being absent.
        if (items.isEmpty()) {
            auto *none = new KKitLabel(strings.t(QStringLiteral("none")),
                                       common_type::kFeasibilityCardNonePx, QFont::Normal,
                                       kFeasRowLabel, box);
            none->setObjectName(QStringLiteral("feasibility-none"));
            list->addWidget(none);
        } else {
            for (const auto &[title, detail] : items) {
                auto *bullet = new QWidget(box);
                bullet->setObjectName(QStringLiteral("feasibility-bullet"));
                auto *line = new QHBoxLayout(bullet);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(KTheme::kSpaceS);
                // Aligned to the top so that the icon stays beside the first line when the texts
                // wrap.
                line->addWidget(new KIconView(KIcons::named(icon, color), 16, color, bullet), 0,
                                Qt::AlignTop);
                auto *texts = new QVBoxLayout;
                texts->setSpacing(2);
                // Title and detail are each optional; skipping an empty one avoids a blank line
                // and its spacing in the bullet.
                if (!title.isEmpty()) {
                    auto *t = new KKitLabel(title, common_type::kFeasibilityCardTitleDemiBoldPx,
                                            QFont::DemiBold, kFeasDark, bullet);
                    t->setWordWrap(true);
                    texts->addWidget(t);
                }
                if (!detail.isEmpty()) {
                    auto *d = new KKitLabel(detail, common_type::kFeasibilityCardDetailPx,
                                            QFont::Normal, kFeasRowLabel, bullet);
                    d->setWordWrap(true);
                    texts->addWidget(d);
                }
                line->addLayout(texts, 1);
                list->addWidget(bullet);
            }
        }
        column->addWidget(box);
    };
    section("scenarios", data.scenarios, QStringLiteral("event"), kFeasBlue);
    section("risks", data.risks, QStringLiteral("warning_amber"), kFeasAmber);
    section("missing", data.missing, QStringLiteral("help_outline"), kFeasSlate);

    column->addSpacing(KTheme::kSpaceL);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(strings.t(QStringLiteral("close")), body);
    close->setObjectName(QStringLiteral("feasibility-close"));
    close->setProperty("kind", QStringLiteral("outlined"));
    // `content` is the connection's context object, so the connection ends with the sheet's
    // content and the lambda cannot run on a deleted widget.
    QObject::connect(close, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    buttons->addWidget(close);
    column->addLayout(buttons);
    outer->addWidget(new KContentScroll(body, content));

    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 0.85;
    options.surface = Qt::white;
    options.objectName = QStringLiteral("feasibility-sheet-surface");
    // Completes when the sheet is closed; the result is dropped, as the sheet only shows
    // information.
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(content, options);
    co_await std::move(shown);
}

// The height is fixed at 0 so the card takes no room in the ticket screen while loading or after a
// failure. It must not be hidden instead: the load starts from showEvent, which a hidden widget
// does not get.
FactoryFeasibilityCard::FactoryFeasibilityCard(qint64 ticketId, QString lang, QWidget *parent)
    : QWidget(parent), m_ticketId(ticketId), m_strings(lang)
{
    setObjectName(QStringLiteral("feasibility-card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setFixedHeight(0);
}

void FactoryFeasibilityCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events repeat, for instance when a page is returned to. The flag is set before the
    // request starts and is never cleared, so a failed load is not tried again by this card.
    if (m_started)
        return;
    m_started = true;
    // The returned task is dropped on purpose: a QCoro task starts running at once and goes on
    // without its handle, so fetch has to handle its own errors and the card's lifetime.
    fetch();
}

QCoro::Task<void> FactoryFeasibilityCard::fetch()
{
    // The card can be deleted while the request is under way. The guard turns null then, and it
    // lives in the coroutine, so it can be read without touching the card.
    QPointer<FactoryFeasibilityCard> guard(this);
    kjson::Object query;
    query["ticket_id"] = m_ticketId;
    std::optional<kjson::Object> answer;
    try {
        const QString url = area::common_views::endpoints::kFactoryFeasibility.url();
        answer = co_await KApi::instance().get(url, query);
    } catch (...) {
        // Any failure ends as "no answer". Nobody awaits this task, so an exception let through
        // here would reach no caller.
        answer.reset();
    }
    // Must stay ahead of every use of a member, the signal included; after the wait, `this` may no
    // longer exist.
    if (!guard)
        co_return;
    std::optional<FeasibilityPage> page;
    if (answer)
        page = FeasibilityPage::fromAnswer(*answer);
    if (page) {
        // Stored first, because the summary is built from m_data and the tap reads it again later.
        // Capturing `this` is sound since the summary is a child of the card and is destroyed with
        // it.
        m_data = std::move(page);
        auto *summary = new FeasibilitySummary(
            *m_data, m_strings, [this] { showFeasibilityDetails(this, *m_data, m_strings); }, this);
        layout()->addWidget(summary);
        // The gap below is added together with the summary, so an empty card leaves no stray 12
        // pixels.
        layout()->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
        // Undoes both halves of the constructor's fixed height. Lifting only the minimum would
        // keep the maximum at 0 and the summary invisible.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        updateGeometry();
    }
    // Sent after success, failure and an unusable answer alike, so a listener checks hasData to
    // know which. It comes last, with no member touched afterwards.
    emit settled();
}
