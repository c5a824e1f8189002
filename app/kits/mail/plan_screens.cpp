/*
 * Reads the plan of a hosted mailbox and shows it in two places: a strip that warns while the
 * mailbox fills up, and a full screen with the details. Both go through planAnswer(), which folds
 * a failed request and a mailbox without a plan into the same empty result, and both take level
 * and amounts from MailboxQuota. The strip asks once, when it is made, and stays hidden unless the
 * level warns. Tapping it pushes a new screen, which sends its own request and does not reuse the
 * strip's answer. The screen keeps its last answer and builds the whole page anew from it after a
 * load.
 */
#include "kits/mail/plan_screens.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/free_api.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/saas_api.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace plan_screens_detail {

QString t(const char *key, const QList<std::pair<QString, QString>> &params = {})
{
    return velmail::L::app().t(QString::fromLatin1(key), params);
}

/// A finite number, else 0.
double numberOf(const kjson::Object &map, std::string_view key)
{
    // The result can go straight into arithmetic, but a member that yields no number looks the
    // same as a real 0.
    const std::optional<double> value = kjson::number(kjson::at(map, key));
    return value ? *value : 0.0;
}

/// A number in its text form: whole numbers without decimals.
QString plainNumber(double value)
{
    // The 1e15 bound keeps the cast to qint64 in range. 85.0 gives "85" and 85.5 gives "85.5";
    // fractions and larger values use Qt's default format of six significant digits.
    if (std::floor(value) == value && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value);
}

/// A map member, or none when it is missing or of another kind.
std::optional<kjson::Object> mapOf(const kjson::Object &answer, std::string_view key)
{
    const kjson::Value *value = kjson::at(answer, key);
    if (!value || !value->is_object())
        return std::nullopt;
    // Returns a copy, so the result stays valid after the answer it came from is gone.
    return value->as_object();
}

/// A bordered card: the accent icon and the bold title over its children.
QWidget *card(const QString &key, const QString &iconName, const QString &title, QWidget *parent)
{
    // The icon and title colours are taken from the tokens current at this moment; the card is
    // built again with each page.
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *box = new velmail::TokenCard(&velmail::Tokens::card, &velmail::Tokens::line, 12, parent);
    box->setObjectName(key);
    // rebuild() casts the card's layout back to QVBoxLayout to add its rows, so the outer layout
    // must stay of that type.
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *glyph = new QLabel(box);
    glyph->setObjectName(QStringLiteral("velmail-plan-card-icon"));
    glyph->setPixmap(velmail::icon(iconName, tokens.accent).pixmap(18, 18));
    head->addWidget(glyph);
    QLabel *name = velmail::kitLabel(title, 14, tokens.ink, box, QFont::Bold);
    name->setObjectName(QStringLiteral("velmail-plan-card-title"));
    head->addWidget(name, 1);
    column->addLayout(head);
    return box;
}

/// The red notice of the plan screen.
QLabel *banner(const QString &text, QWidget *parent)
{
    QLabel *label =
        velmail::kitLabel(text, 13, velmail::palette::kQuotaFull.fg, parent, QFont::DemiBold, true);
    label->setObjectName(QStringLiteral("velmail-plan-banner"));
    label->setContentsMargins(14, 12, 14, 12);
    label->setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:12px;}")
                             .arg(velmail::palette::kQuotaFull.bg.name()));
    return label;
}

/// The mailbox's plan answer; none for a mailbox without a plan, which is what a failed read
/// reads as.
QCoro::Task<std::optional<kjson::Object>> planAnswer()
{
    QCoro::Task<kjson::Object> reading = velmail::saasMailboxInfo();
    // The failure ends up in the outcome, so neither the screen nor the strip has to handle it;
    // both just see no answer.
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(reading));
    if (!outcome || !kjson::isTrue(kjson::at(*outcome, "saas")))
        co_return std::nullopt;
    std::optional<kjson::Object> answer = outcome.take();
    co_return answer;
}

} // namespace plan_screens_detail

namespace velmail {

using namespace plan_screens_detail;

// The percentage is read from the answer as it stands and not worked out from used and limit, so
// the three numbers need not agree. None means there was no quota map at all, while a map lacking
// a number still gives a quota with 0 there.
std::optional<MailboxQuota> MailboxQuota::of(const kjson::Object &answer)
{
    const std::optional<kjson::Object> quota = mapOf(answer, "quota");
    if (!quota)
        return std::nullopt;
    MailboxQuota out;
    out.level = kjson::str(*quota, "level");
    out.pct = numberOf(*quota, "pct");
    out.used = numberOf(*quota, "used");
    out.limit = numberOf(*quota, "limit");
    return out;
}

// This one test decides whether the strip is visible, takes space, paints and opens, and whether
// the page gets its notice. An unknown level counts as normal.
bool MailboxQuota::warns() const
{
    return level == u"warn" || level == u"critical" || level == u"full";
}

// Each level but "full" gets the sentence with the percentage, even a normal one, so callers test
// warns() first. With "critical" and 92.0 the sentence receives "92".
QString MailboxQuota::warning() const
{
    if (level == u"full")
        return t("saas_level_full_store");
    return t("saas_level_warn_store", {{QStringLiteral("pct"), plainNumber(pct)}});
}

QString mailboxPlanName(const kjson::Object &answer, const QString &lang)
{
    const std::optional<kjson::Object> plan = mapOf(answer, "plan");
    if (!plan)
        return {};
    // A plan without a name map gets an empty one here, so the loop finds nothing and the label is
    // tried next.
    const kjson::Object names = mapOf(*plan, "name").value_or(kjson::Object());
    // The loop's string_view points into these bytes, so they must be held in a local that
    // outlives it.
    const QByteArray code = lang.toUtf8();
    for (const std::string_view key :
         {std::string_view(code.constData(), size_t(code.size())), std::string_view("en")}) {
        // A null name is passed over like a missing one. For "ja" with names holding only "en":
        // "Basic", the first round finds nothing and the second returns "Basic".
        if (const kjson::Value *name = kjson::at(names, key); name && !name->is_null())
            return kjson::str(names, key);
    }
    if (const kjson::Value *label = kjson::at(*plan, "label"); label && !label->is_null())
        return kjson::str(*plan, "label");
    return {};
}

QString mailboxSize(double bytes)
{
    constexpr double kGiB = 1073741824.0;
    constexpr double kMiB = 1048576.0;
    if (!std::isfinite(bytes))
        bytes = 0;
    if (bytes >= kGiB) {
        QString text = QString::number(bytes / kGiB, 'f', 1);
        text.replace(QStringLiteral(".0"), QString());
        return text + QStringLiteral(" GB");
    }
    return QString::number(bytes / kMiB, 'f', bytes < 10 * kMiB ? 1 : 0) + QStringLiteral(" MB");
}

// ---- The plan screen ----------------------------------------------------------------------

MailboxPlanScreen::MailboxPlanScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-plan"));
    // Without a focus policy the screen could not take keyboard focus itself, and F5 and Ctrl+R
    // arrive through keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-plan")));
    m_frame->bar->setTitle(t("saas_storage_title"));
}

MailboxPlanScreen::~MailboxPlanScreen()
{
    // The constructor made the frame with new and it is held by a raw pointer, so it has to be
    // released here.
    delete m_frame;
}

// "critical" shares the danger colour with "full" here, while the strip keeps it amber; a change
// to the levels has to look at both places.
QColor MailboxPlanScreen::barColour(const QString &level)
{
    const KToneKind kind = level == u"full" || level == u"critical" ? KToneKind::Danger
                           : level == u"warn"                       ? KToneKind::Warning
                                                                    : KToneKind::Neutral;
    return palette::quotaTones(currentTokens().accent).of(kind).fg;
}

void MailboxPlanScreen::keyPressEvent(QKeyEvent *event)
{
    // Only the Control flag is tested, so Ctrl+Shift+R reloads too. Other keys go on to the base
    // class.
    if (event->key() == Qt::Key_F5 ||
        (event->key() == Qt::Key_R && event->modifiers().testFlag(Qt::ControlModifier))) {
        reload();
        return;
    }
    KitScreen::keyPressEvent(event);
}

QCoro::Task<void> MailboxPlanScreen::load(KLoadTicket ticket)
{
    m_frame->showLoading();
    QCoro::Task<std::optional<kjson::Object>> reading = planAnswer();
    std::optional<kjson::Object> answer = co_await std::move(reading);
    // The wait may have outlasted this load, so the ticket is checked before any member is
    // touched; otherwise an older answer could replace a newer one.
    if (!ticket.alive())
        co_return;
    // An empty answer is stored as well, so a failed reload replaces a plan shown before with the
    // "no plan" notice.
    m_answer = std::move(answer);
    rebuild();
    loadCycle().setHasContent(true);
    // Comes last, so a listener finds the page built and answer() already up to date.
    Q_EMIT shown();
}

void MailboxPlanScreen::rebuild()
{
    const Tokens tokens = currentTokens();
    if (!m_answer) {
        auto *empty =
            new KEmpty(QStringLiteral("info"), t("saas_not_saas"), t("saas_not_saas_sub"));
        empty->setObjectName(QStringLiteral("velmail-plan-none"));
        m_frame->showContent(empty);
        return;
    }
    const kjson::Object &answer = *m_answer;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-plan-page"));
    page->setMaximumWidth(760);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(14);
    const std::optional<MailboxQuota> quota = MailboxQuota::of(answer);
    // A plan without a quota falls back to zeros and an empty level: no notice, an empty bar in
    // the neutral colour and "0.0 MB / 0.0 MB (0%)".
    const MailboxQuota q = quota.value_or(MailboxQuota());
    if (q.warns())
        column->addWidget(banner(q.warning(), page));

    QWidget *storage = card(QStringLiteral("velmail-plan-storage"), QStringLiteral("mail"),
                            kjson::str(answer, "email"), page);
    auto *storageColumn = static_cast<QVBoxLayout *>(storage->layout());
    QLabel *plan =
        kitLabel(t("saas_f_plan") + QStringLiteral(": ") + mailboxPlanName(answer, SaasApi::lang()),
                 13.5, tokens.ink, storage, QFont::DemiBold, true);
    plan->setObjectName(QStringLiteral("velmail-plan-name"));
    storageColumn->addWidget(plan);
    auto *bar = new QProgressBar(storage);
    bar->setObjectName(QStringLiteral("velmail-plan-bar"));
    bar->setRange(0, 1000);
    // The bar counts in tenths of a percent, so 87.5 becomes 875. The clamp holds 130 at a full
    // bar of 1000, while the text below still says 130%.
    bar->setValue(int(std::clamp(q.pct / 100.0, 0.0, 1.0) * 1000));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    // Keeps the colour readable from the widget, without parsing the style sheet set next.
    bar->setProperty("fill", barColour(q.level));
    bar->setStyleSheet(QStringLiteral("QProgressBar{border:0;border-radius:4px;background:%1;}"
                                      "QProgressBar::chunk{border-radius:4px;background:%2;}")
                           .arg(tokens.line.name(), barColour(q.level).name()));
    storageColumn->addWidget(bar);
    QLabel *usage = kitLabel(mailboxSize(q.used) + QStringLiteral(" / ") + mailboxSize(q.limit) +
                                 QStringLiteral(" (") + plainNumber(q.pct) + QStringLiteral("%)"),
                             12.5, tokens.muted, storage);
    usage->setObjectName(QStringLiteral("velmail-plan-usage"));
    storageColumn->addWidget(usage);
    QLabel *rules =
        kitLabel(t("saas_full_rules"), 12.5, tokens.muted, storage, QFont::Normal, true);
    rules->setObjectName(QStringLiteral("velmail-plan-rules"));
    storageColumn->addWidget(rules);
    column->addWidget(storage);

    // The card is left out when the answer has no limits map or an empty one.
    if (const std::optional<kjson::Object> limits = mapOf(answer, "sendLimit");
        limits && !limits->empty()) {
        QWidget *send = card(QStringLiteral("velmail-plan-limits"), QStringLiteral("send"),
                             t("saas_limits"), page);
        auto *sendColumn = static_cast<QVBoxLayout *>(send->layout());
        QLabel *allowed =
            kitLabel(t("saas_limits_val", {{QStringLiteral("h"), kjson::str(*limits, "perHour")},
                                           {QStringLiteral("d"), kjson::str(*limits, "perDay")}}),
                     13, tokens.ink, send, QFont::Normal, true);
        allowed->setObjectName(QStringLiteral("velmail-plan-limits-value"));
        sendColumn->addWidget(allowed);
        QLabel *used =
            kitLabel(t("saas_limits_used", {{QStringLiteral("h"), kjson::str(*limits, "usedHour")},
                                            {QStringLiteral("d"), kjson::str(*limits, "usedDay")}}),
                     12.5, tokens.muted, send, QFont::Normal, true);
        used->setObjectName(QStringLiteral("velmail-plan-limits-used"));
        sendColumn->addWidget(used);
        column->addWidget(send);
    }
    QLabel *admin = kitLabel(
        t("saas_storage_admin", {{QStringLiteral("company"), kjson::str(answer, "company")}}), 12.5,
        tokens.muted, page, QFont::Normal, true);
    admin->setObjectName(QStringLiteral("velmail-plan-admin"));
    column->addWidget(admin);
    // Takes up the spare height, so the cards stay together at the top.
    column->addStretch(1);
    m_frame->showContent(kitRowHolder(page));
}

// ---- The strip above the mail list --------------------------------------------------------

SaasQuotaBanner::SaasQuotaBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("velmail-quota-banner"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Runs before the request so that the strip starts hidden and not focusable; there is no quota
    // yet.
    follow();
    kDetach(ask(), QStringLiteral("reading the mailbox plan"));
}

QCoro::Task<void> SaasQuotaBanner::ask()
{
    // The request is detached and can outlive the strip. The guarded pointer turns null when the
    // widget is deleted, and is checked before any member is used.
    QPointer<SaasQuotaBanner> self(this);
    QCoro::Task<std::optional<kjson::Object>> reading = planAnswer();
    const std::optional<kjson::Object> answer = co_await std::move(reading);
    if (!self)
        co_return;
    // A plan without a quota is stored as a default one, so quota() is none only before the
    // answer, without a plan or after a failure.
    if (answer)
        m_quota = MailboxQuota::of(*answer).value_or(MailboxQuota());
    follow();
    // Sent after a failure too, so it means that the request has ended and not that a quota is
    // there.
    Q_EMIT answered();
}

// Brings focus, accessible name, visibility and size in line with m_quota, so it must run after
// each change of it. A hidden strip takes no focus, and updateGeometry() makes the layout ask for
// the size again.
void SaasQuotaBanner::follow()
{
    const bool shows = m_quota && m_quota->warns();
    setFocusPolicy(shows ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(shows ? text() : QString());
    setVisible(shows);
    updateGeometry();
    update();
}

const KToneColors &SaasQuotaBanner::tone() const
{
    if (m_quota && m_quota->level == u"full")
        return palette::kQuotaFull;
    return palette::kStatusAmber;
}

QString SaasQuotaBanner::text() const
{
    return m_quota && m_quota->warns() ? m_quota->warning() : QString();
}

QSize SaasQuotaBanner::sizeHint() const
{
    if (!m_quota || !m_quota->warns())
        return {0, 0};
    QFont font = this->font();
    font.setPixelSize(mail_type::kSaasQuotaBannerPx);
    font.setWeight(QFont::DemiBold);
    // Left margin 16, icon 18, gap 10 and right margin 16 leave 340 of a 400 px strip for text.
    // These numbers and the font must match paintEvent(), or the wrapped text no longer fits the
    // height worked out here.
    const int width = std::max(200, this->width()) - 16 - 18 - 10 - 16;
    const QRect box =
        QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text());
    return {200, box.height() + 20};
}

void SaasQuotaBanner::paintEvent(QPaintEvent *)
{
    if (!m_quota || !m_quota->warns())
        return;
    const KToneColors &colors = tone();
    QPainter p(this);
    p.fillRect(rect(), colors.bg);
    KIcons::named(QStringLiteral("storage"), colors.fg)
        .paint(&p, QRect(16, (height() - 18) / 2, 18, 18));
    QFont font = this->font();
    font.setPixelSize(mail_type::kSaasQuotaBannerPx);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(colors.fg);
    p.drawText(QRect(16 + 18 + 10, 0, width() - 16 - 18 - 10 - 16, height()),
               Qt::AlignVCenter | Qt::TextWordWrap, text());
}

void SaasQuotaBanner::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the strip before the release opens nothing.
    if (rect().contains(event->position().toPoint()))
        open();
}

void SaasQuotaBanner::keyPressEvent(QKeyEvent *event)
{
    if (isTapKey(event)) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SaasQuotaBanner::open()
{
    if (!m_quota || !m_quota->warns())
        return;
    // Without a navigator above the strip the tap does nothing, and no screen is made that would
    // have no owner.
    if (KNavigator *navigator = KNavigator::of(this))
        kDetach(navigator->push(new MailboxPlanScreen), QStringLiteral("opening the mailbox plan"));
}

} // namespace velmail
