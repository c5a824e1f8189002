/*
 * Fetches the company's plan once and turns into a visible card only if a plan came back. The
 * constructor hides the widget and queues the load; the load stores the parsed plan, has the
 * widgets built from it and then signals that it has settled. Texts and the plan line come from
 * static helpers that depend only on their arguments and the language tables, so they work without
 * a card.
 */
#include "screens/menus/company_plan_card.h"
#include "screens/menus/menus_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "core/lang.h"
#include "core/session.h"
#include "kits/notify/notify.h"
#include "l10n/extra.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/menus/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

CompanyPlanCard::CompanyPlanCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("company_plan_card"));
    hide();
    QPointer<CompanyPlanCard> self(this);
    // The load waits for the next pass of the event loop, so whoever creates the card can still
    // connect to `settled` first. With the card as context, the timer call is dropped if the card
    // is destroyed before then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->load();
    });
}

QString CompanyPlanCard::text(const QString &key, const QString &lang)
{
    // The card is written in Portuguese, Japanese, English and Tagalog; the other extra
    // languages read its English text through their phrase dictionary, any other code English.
    const QString code = lang == QLatin1String("fil") ? QStringLiteral("tl") : KLang::ownCode(lang);
    const QString full = QStringLiteral("plan_card_") + key;
    if (code == u"pt" || code == u"jp" || code == u"en" || code == u"tl") {
        // A lookup that hands back the full key counts as a missing text. The short key is then
        // shown, without the "plan_card_" prefix.
        const QString text = S::tIn(code, full);
        return text == full ? key : text;
    }
    QString english = S::tIn(QStringLiteral("en"), full);
    if (english == full)
        english = key;
    // The English text itself is the key into the phrase dictionary, so rewording it in the string
    // table also changes what the extra languages look up.
    return KLang::isExtra(code) ? KExtra::text(code, english) : english;
}

QString CompanyPlanCard::planLine(const KCompanyPlan &plan, const QString &lang)
{
    QString line = plan.name;
    const qint64 people = plan.userLimit;
    // A limit of 0 or below adds nothing: the line is the bare name. In English, the name "Pro"
    // with a limit of 50 gives "Pro · 50 " and then the "users" text.
    if (people > 0) {
        const QString gap = lang == QLatin1String("jp") ? QString() : QStringLiteral(" ");
        line += QStringLiteral(" · ") + QString::number(people) + gap +
                text(QStringLiteral("users"), lang);
    }
    return line;
}

QCoro::Task<void> CompanyPlanCard::load()
{
    // The card can be deleted while the request is on its way, so no member may be touched after
    // the await until this pointer has been checked.
    QPointer<CompanyPlanCard> guard(this);
    std::optional<KCompanyPlan> plan;
    try {
        QCoro::Task<kjson::Object> loading =
            KApi::instance().get(area::menus::endpoints::kCompanyPlan.url());
        const kjson::Object answer = co_await std::move(loading);
        plan = KCompanyPlan::fromAnswer(answer);
    } catch (...) {
        // Nothing to tell anyone: the card simply stays away.
    }
    if (!guard)
        co_return;
    // Stored before building, because `build` dereferences the plan without a check. After a
    // failure it stays empty and the card hidden, yet `settled` is still emitted.
    m_plan = std::move(plan);
    if (m_plan)
        build();
    Q_EMIT settled();
}

// Needs a plan in `m_plan` and may run only once per card: it installs the card's layout, and Qt
// does not replace a layout that a widget already has. Showing the card comes last, when its
// content is complete.
void CompanyPlanCard::build()
{
    const QString lang = KSession::instance().lang();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    auto *badge = new QLabel(content);
    badge->setPixmap(KIcons::pixmap(QStringLiteral("workspace_premium"), 22, menupal::kPlan,
                                    devicePixelRatioF()));
    head->addWidget(badge);
    auto *title = kPlainLabel(text(QStringLiteral("title"), lang), content);
    title->setObjectName(QStringLiteral("company_plan_title"));
    KTheme::setRole(title, KTheme::Type::BodyStrong);
    head->addWidget(title, 1);
    column->addLayout(head);

    auto *line = kPlainLabel(planLine(*m_plan, lang), content);
    line->setObjectName(QStringLiteral("company_plan_name"));
    line->setStyleSheet(QStringLiteral("font-size:%1px;font-weight:700;color:%2;")
                            .arg(KTheme::px(16))
                            .arg(KTheme::kText.name()));
    column->addWidget(line);

    auto *note = kPlainLabel(text(QStringLiteral("readonly"), lang), content);
    note->setObjectName(QStringLiteral("company_plan_readonly"));
    KTheme::setRole(note, KTheme::Type::Caption);
    note->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kMuted.name()));
    column->addWidget(note);

    auto *bell = new QPushButton(VelmarPushTexts::of(lang).title(), content);
    bell->setObjectName(QStringLiteral("company_plan_notifications"));
    bell->setFlat(true);
    // A text button: the application's sheet fills every other push button with the primary
    // colour, which hid the primary label.
    bell->setProperty("kind", QStringLiteral("text"));
    bell->setCursor(Qt::PointingHandCursor);
    bell->setIcon(KIcons::named(QStringLiteral("notifications"), KTheme::kPrimary));
    bell->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                       "text-align:left;padding:6px 0;min-height:0;"
                                       "font-weight:600;}")
                            .arg(KTheme::kPrimary.name()));
    connect(bell, &QPushButton::clicked, this, [this] { openSettings(); });
    column->addWidget(bell, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->addWidget(new KCard(content));
    show();
}

QCoro::Task<void> CompanyPlanCard::openSettings()
{
    // The language is read again at the click, so the page follows the session's current language
    // even if the card was built in another. Nothing after the await uses the card, which may be
    // gone by then.
    QWidget *page = briselNotificationSettingsPage(KSession::instance().lang());
    QCoro::Task<QVariant> pushed = KNav::instance().push(page);
    co_await std::move(pushed);
}
