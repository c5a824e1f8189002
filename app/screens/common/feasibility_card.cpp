#include "screens/common/common.h"

#include "core/api.h"
#include "core/config.h"
#include "core/lang.h"
#include "l10n/s.h"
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
    kChip.withFont(12, QFont::Bold).withPadding(QMargins(10, 4, 10, 4)).withSlack(0);

const kjson::Object &feasEmptyObject()
{
    static const kjson::Object none;
    return none;
}

const kjson::Object &feasObjectAt(const kjson::Object &map, std::string_view key)
{
    const kjson::Object *o = kjson::obj(kjson::at(map, key));
    return o ? *o : feasEmptyObject();
}

// A number, or a text holding one; none for anything else and for non-finite values.
std::optional<double> feasNumber(const kjson::Value *value)
{
    if (!value || !(value->is_number() || value->is_string()))
        return std::nullopt;
    const std::optional<double> n = kjson::num(value);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    return n;
}

// The title and detail of a scenario, risk or missing-data item.
QPair<QString, QString> feasItemTexts(const kjson::Value &item)
{
    if (!item.is_object())
        return {item.is_string() ? kjson::trimmed(&item) : QString(), QString()};
    const auto first = [&](std::initializer_list<std::string_view> keys) {
        for (const std::string_view key : keys) {
            const QString s = kjson::trimmed(item, key);
            if (!s.isEmpty())
                return s;
        }
        return QString();
    };
    return {first({"label", "text", "title", "message"}), first({"reason", "note", "detail"})};
}

// A scenario's date: a text, or the first of `formatted`, `date`, `due` of an object.
QString feasDateText(const kjson::Value *value)
{
    if (!value)
        return {};
    if (value->is_object()) {
        for (const std::string_view key : {"formatted", "date", "due"}) {
            const QString s = kjson::trimmed(*value, key);
            if (!s.isEmpty())
                return s;
        }
        return {};
    }
    return kjson::trimmed(value);
}

// One row: label, value (coloured or muted), optional note.
QWidget *feasRow(const QString &label, const QString &value, const QString &note,
                 std::optional<QColor> valueColor, bool muted, const QString &key, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(1);
    column->addWidget(new KKitLabel(label, 12, QFont::Normal, kFeasRowLabel, box));
    auto *v = new KKitLabel(value, muted ? 13 : 14.5, muted ? QFont::Normal : QFont::Bold,
                            muted ? kFeasRowLabel : valueColor.value_or(kFeasRowValue), box);
    v->setObjectName(QStringLiteral("feasibility-value"));
    v->setWordWrap(true);
    column->addWidget(v);
    if (!note.isEmpty()) {
        auto *n = new KKitLabel(note, 11.5, QFont::Normal, kFeasRowLabel, box);
        n->setObjectName(QStringLiteral("feasibility-note"));
        n->setWordWrap(true);
        column->addWidget(n);
    }
    return box;
}

QString feasPercentText(const std::optional<double> &value)
{
    return value ? QString::number(std::llround(*value)) : QStringLiteral("—");
}

} // namespace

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

QString FeasibilityStrings::t(const QString &key) const
{
    const QString full = QStringLiteral("ffeas_") + key;
    const QString text = S::tIn(m_lang, full);
    return text == full ? key : text;
}

QString FeasibilityStrings::f(const QString &key,
                              const QList<QPair<QString, QString>> &values) const
{
    S::Values filled;
    for (const auto &[name, value] : values)
        filled.append({name, value});
    return S::fill(t(key), filled);
}

QColor feasibilityTone(const QString &viability)
{
    if (viability == u"viable")
        return kFeasGreen;
    if (viability == u"conditional")
        return kFeasAmber;
    if (viability == u"infeasible")
        return kFeasRed;
    return kFeasSlate;
}

QString feasibilityYen(const kjson::Object &money, std::string_view key)
{
    const std::string formattedKey = std::string(key) + "_formatted";
    const kjson::Value *formatted = kjson::at(money, formattedKey);
    if (formatted && formatted->is_string() && !kjson::trimmed(formatted).isEmpty())
        return kjson::trimmed(formatted);
    const std::optional<double> n = feasNumber(kjson::at(money, key));
    return n ? kYen(*n) : QStringLiteral("—");
}

std::optional<double> feasibilityRatePercent(const kjson::Value *value)
{
    std::optional<double> n = feasNumber(value);
    if (!n)
        return std::nullopt;
    double percent = std::abs(*n) <= 1.5 ? *n * 100.0 : *n;
    return std::round(percent * 10.0) / 10.0;
}

QString feasibilityRate(const kjson::Value *value)
{
    const std::optional<double> percent = feasibilityRatePercent(value);
    return percent ? QString::number(*percent, 'f', 1) + QLatin1Char('%') : QStringLiteral("—");
}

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

KChipLabel *feasibilityBadge(const QString &viability, const QString &label,
                             const FeasibilityStrings &strings)
{
    auto *badge =
        new KChipLabel(feasibilityVerdict(viability, label, strings),
                       kVerdictPill.withTone(kToneOn(Qt::white, feasibilityTone(viability))));
    badge->setObjectName(QStringLiteral("feasibility-badge"));
    return badge;
}

FeasibilitySummary::FeasibilitySummary(const kjson::Object &data, const FeasibilityStrings &strings,
                                       std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("feasibility-summary"));
    setCursor(Qt::PointingHandCursor);
    const QString viability = kjson::trimmed(data, "viability");
    m_tone = feasibilityTone(viability);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 12, 14, 12);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("precision_manufacturing"), m_tone),
                                  20, m_tone, this));
    auto *title =
        new KKitLabel(strings.t(QStringLiteral("title")), 15, QFont::Bold, kFeasRowValue, this);
    title->setWordWrap(true);
    head->addWidget(title, 1);
    head->addWidget(feasibilityBadge(viability, kjson::trimmed(data, "viability_label"), strings));
    column->addLayout(head);
    column->addSpacing(6);

    const kjson::Object &occupancy = feasObjectAt(data, "occupancy");
    const std::optional<double> before = feasNumber(kjson::at(occupancy, "before_pct"));
    const std::optional<double> after = feasNumber(kjson::at(occupancy, "after_pct"));
    if (before || after) {
        const QString until = kjson::trimmed(occupancy, "until");
        column->addWidget(feasRow(
            strings.t(QStringLiteral("occupancy")),
            feasPercentText(before) + QStringLiteral("% → ") + feasPercentText(after) +
                QLatin1Char('%'),
            until.isEmpty() ? QString()
                            : strings.f(QStringLiteral("until"), {{QStringLiteral("d"), until}}),
            after && *after > 100 ? std::optional<QColor>(kFeasRed) : std::nullopt, false,
            QStringLiteral("feasibility-occupancy"), this));
    }
    const QString requested = kjson::trimmed(data, "requested_due");
    const QString recommended = kjson::trimmed(data, "recommended_due_without_zangyo");
    if (!requested.isEmpty() || !recommended.isEmpty()) {
        const QString dash = QStringLiteral("—");
        column->addWidget(feasRow(strings.t(QStringLiteral("due")),
                                  (requested.isEmpty() ? dash : requested) + QStringLiteral(" → ") +
                                      (recommended.isEmpty() ? dash : recommended),
                                  {}, std::nullopt, false, QStringLiteral("feasibility-due"),
                                  this));
    }
    const kjson::Object &production = feasObjectAt(data, "production");
    const QString need = kjson::trimmed(production, "need_formatted");
    if (!need.isEmpty())
        column->addWidget(feasRow(strings.t(QStringLiteral("need")), need, {}, std::nullopt, false,
                                  QStringLiteral("feasibility-need"), this));
    if (const std::optional<double> zangyo =
            feasNumber(kjson::at(production, "zangyo_needed_min"))) {
        const bool some = *zangyo > 0;
        column->addWidget(feasRow(strings.t(QStringLiteral("zangyo")),
                                  some ? feasibilityMinutes(strings, *zangyo)
                                       : strings.t(QStringLiteral("zangyo_none")),
                                  {}, some ? std::optional<QColor>(kFeasAmber) : std::nullopt,
                                  false, QStringLiteral("feasibility-zangyo"), this));
    }
    const kjson::Object &money = feasObjectAt(data, "money");
    if (kjson::isTrue(kjson::at(data, "money_hidden"))) {
        column->addWidget(feasRow(strings.t(QStringLiteral("margin")),
                                  strings.t(QStringLiteral("money_hidden")), {}, std::nullopt, true,
                                  QStringLiteral("feasibility-margin"), this));
    } else if (!money.empty()) {
        const std::optional<double> rate = feasibilityRatePercent(kjson::at(money, "margin_rate"));
        const std::optional<double> minimum =
            feasibilityRatePercent(kjson::at(money, "minimum_margin_rate"));
        const bool low = rate && minimum && *rate < *minimum;
        column->addWidget(feasRow(strings.t(QStringLiteral("margin")),
                                  feasibilityRate(kjson::at(money, "margin_rate")) +
                                      QStringLiteral(" / ") +
                                      feasibilityRate(kjson::at(money, "minimum_margin_rate")),
                                  {}, low ? std::optional<QColor>(kFeasRed) : std::nullopt, false,
                                  QStringLiteral("feasibility-margin"), this));
        const kjson::Value *complete = kjson::at(money, "price_complete");
        const bool partial = complete && complete->is_bool() && !complete->get_bool();
        const QString value =
            partial
                ? feasibilityYen(money, "suggested_price_partial") + QStringLiteral(" / ") +
                      feasibilityYen(money, "minimum_price_no_loss_partial") +
                      QStringLiteral(" (") + strings.t(QStringLiteral("partial")) + QLatin1Char(')')
                : feasibilityYen(money, "suggested_price") + QStringLiteral(" / ") +
                      feasibilityYen(money, "minimum_price_no_loss");
        column->addWidget(feasRow(strings.t(QStringLiteral("price")), value,
                                  partial ? strings.t(QStringLiteral("partial_note")) : QString(),
                                  std::nullopt, false, QStringLiteral("feasibility-price"), this));
    }

    const QString suggestion = kjson::trimmed(data, "suggestion");
    if (!suggestion.isEmpty()) {
        column->addSpacing(6);
        auto *box = new KKitLabel(suggestion, 13, QFont::Normal, kFeasRowValue, this);
        box->setObjectName(QStringLiteral("feasibility-suggestion"));
        box->setWordWrap(true);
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
        new KKitLabel(strings.t(QStringLiteral("details")), 13, QFont::Bold, kFeasBlue, this);
    details->setObjectName(QStringLiteral("feasibility-details"));
    more->addWidget(details);
    more->addWidget(new KIconView(KIcons::named(QStringLiteral("chevron_right"), kFeasBlue), 16,
                                  kFeasBlue, this));
    column->addLayout(more);
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FeasibilitySummary::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = m_tone;
    border.setAlphaF(0.45f);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, KTheme::kRadiusCard, KTheme::kRadiusCard);
    QPainterPath clip;
    clip.addRoundedRect(r, KTheme::kRadiusCard, KTheme::kRadiusCard);
    p.setClipPath(clip);
    p.fillRect(QRectF(0, 0, 4, height()), m_tone);
}

void FeasibilitySummary::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

QCoro::Task<void> showFeasibilityDetails(QWidget *context, kjson::Object data,
                                         FeasibilityStrings strings)
{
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
    flow->addWidget(
        new KKitLabel(strings.t(QStringLiteral("title")), 17, QFont::Black, kFeasDark, head));
    flow->addWidget(feasibilityBadge(kjson::trimmed(data, "viability"),
                                     kjson::trimmed(data, "viability_label"), strings));
    column->addWidget(head);
    column->addSpacing(KTheme::kSpaceXs);
    column->addWidget(new KKitLabel(strings.t(QStringLiteral("readonly")), 12, QFont::Normal,
                                    kFeasRowLabel, body));

    const auto section = [&](const char *key, const QString &icon, const QColor &color,
                             bool scenarios) {
        column->addSpacing(14);
        auto *box = new QWidget(body);
        box->setObjectName(QStringLiteral("feasibility-section-") + QLatin1String(key));
        auto *list = new QVBoxLayout(box);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(KTheme::kSpaceS);
        list->addWidget(
            new KKitLabel(strings.t(QLatin1String(key)), 14.5, QFont::Bold, kFeasDark, box));
        const kjson::Array *items = kjson::arr(kjson::at(data, key));
        if (!items || items->empty()) {
            auto *none = new KKitLabel(strings.t(QStringLiteral("none")), 13, QFont::Normal,
                                       kFeasRowLabel, box);
            none->setObjectName(QStringLiteral("feasibility-none"));
            list->addWidget(none);
        } else {
            for (const kjson::Value &item : *items) {
                auto [title, detail] = scenarios && !item.is_object() ? QPair<QString, QString>()
                                                                      : feasItemTexts(item);
                if (scenarios && item.is_object()) {
                    QString when = feasDateText(kjson::at(item, "delivery"));
                    if (when.isEmpty())
                        when = feasDateText(kjson::at(item, "recommended_due"));
                    if (!when.isEmpty())
                        title += QStringLiteral(" · ") + when;
                }
                auto *bullet = new QWidget(box);
                bullet->setObjectName(QStringLiteral("feasibility-bullet"));
                auto *line = new QHBoxLayout(bullet);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(KTheme::kSpaceS);
                line->addWidget(new KIconView(KIcons::named(icon, color), 16, color, bullet), 0,
                                Qt::AlignTop);
                auto *texts = new QVBoxLayout;
                texts->setSpacing(2);
                if (!title.isEmpty()) {
                    auto *t = new KKitLabel(title, 13.5, QFont::DemiBold, kFeasDark, bullet);
                    t->setWordWrap(true);
                    texts->addWidget(t);
                }
                if (!detail.isEmpty()) {
                    auto *d = new KKitLabel(detail, 12.5, QFont::Normal, kFeasRowLabel, bullet);
                    d->setWordWrap(true);
                    texts->addWidget(d);
                }
                line->addLayout(texts, 1);
                list->addWidget(bullet);
            }
        }
        column->addWidget(box);
    };
    section("scenarios", QStringLiteral("event"), kFeasBlue, true);
    section("risks", QStringLiteral("warning_amber"), kFeasAmber, false);
    section("missing", QStringLiteral("help_outline"), kFeasSlate, false);

    column->addSpacing(KTheme::kSpaceL);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(strings.t(QStringLiteral("close")), body);
    close->setObjectName(QStringLiteral("feasibility-close"));
    close->setProperty("kind", QStringLiteral("outlined"));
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
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(content, options);
    co_await std::move(shown);
}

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
    if (m_started)
        return;
    m_started = true;
    fetch();
}

QCoro::Task<void> FactoryFeasibilityCard::fetch()
{
    QPointer<FactoryFeasibilityCard> guard(this);
    kjson::Object query;
    query["ticket_id"] = m_ticketId;
    std::optional<kjson::Object> answer;
    try {
        const QString url = area::common_views::endpoints::kFactoryFeasibility.url();
        answer = co_await KApi::instance().get(url, query);
    } catch (...) {
        answer.reset();
    }
    if (!guard)
        co_return;
    if (answer && kjson::isTrue(kjson::at(*answer, "ok"))) {
        const kjson::Object *data = kjson::obj(kjson::at(*answer, "data"));
        if (data && !kjson::trimmed(*data, "viability").isEmpty()) {
            m_data = *data;
            auto *summary = new FeasibilitySummary(
                *m_data, m_strings, [this] { showFeasibilityDetails(this, *m_data, m_strings); },
                this);
            layout()->addWidget(summary);
            layout()->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
            setMinimumHeight(0);
            setMaximumHeight(QWIDGETSIZE_MAX);
            updateGeometry();
        }
    }
    emit settled();
}
