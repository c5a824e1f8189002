/*
 * Shows where a worker stands with the clock and lets them clock in or out. An answer reaches
 * readPage, which keeps it in m_page, and buildPage then turns it into widgets, with the state
 * text choosing the look and the buttons. A button runs clock, which checks, asks, posts the body
 * made by externalClockBody and reloads, so the next state comes from a new answer and is not
 * guessed here. m_busy spans the post and the reload, and m_route holds the chosen route outside
 * the widgets.
 */
#include "screens/field_pages/external_clock_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace area::field_pages {

namespace external_clock {

// How one state is shown. `text` and `hint` are keys for the page's labels and `icon` is an icon
// name; none of them is display text. They point at string literals, so a copy of the struct stays
// valid.
struct StateLook {
    const char *text;
    const char *hint;
    QColor tone;
    const char *icon;
};

// Maps the server's state to its look. A state without a branch of its own, "ready" among them,
// gets the last look, while buildPage compares with "ready" itself before it offers a way to clock
// in.
StateLook lookOf(const QString &state)
{
    const auto tone = [](KToneKind kind) { return field_style::kFieldTones.of(kind).fg; };
    if (state == u"external_active")
        return {"external_active", "external_active_hint", tone(KToneKind::Warning),
                "directions_car"};
    if (state == u"other_active")
        return {"other_clock_active", "other_clock_active_hint", tone(KToneKind::Info), "info"};
    if (state == u"closed")
        return {"clock_closed", "clock_closed_hint", tone(KToneKind::Neutral), "lock_clock"};
    return {"external_ready", "external_ready_hint", tone(KToneKind::Success), "login"};
}

} // namespace external_clock

namespace xc = external_clock;

// On an event day the body ends after the action: "in" gives just action = "in". Otherwise the
// trip goes along for either action, so " Depot " with "12.5" and `via` set gives "Depot", the
// text "12.5" and the number 1.
kjson::Object externalClockBody(const QString &action, bool eventDay, const QString &destination,
                                const QString &distance, const QString &route, bool via)
{
    kjson::Object body;
    body["action"] = kjson::jstr(action);
    if (eventDay)
        return body;
    body["trip_destination"] = kjson::jstr(destination.trimmed());
    body["trip_distance_km"] = kjson::jstr(distance.trimmed());
    body["trip_route"] = kjson::jstr(route);
    body["trip_via_company"] = via ? 1 : 0;
    return body;
}

ExternalClockScreen::ExternalClockScreen(QWidget *parent)
    : FieldPage(QStringLiteral("external-clock"), S::t(QStringLiteral("xc_title")),
                area::field_pages::endpoints::kExternalClockPage.url(), {}, parent)
{
    setObjectName(QStringLiteral("external-clock-screen"));
    // The trip fields live as long as the page: each answer's content takes them in.
    m_dest = new QLineEdit(this);
    m_dest->setObjectName(QStringLiteral("external-clock-dest"));
    // A child without a layout would show in the page's corner, so each trip field stays hidden
    // until buildPage has placed it.
    m_dest->hide();
    m_km = new QLineEdit(this);
    m_km->setObjectName(QStringLiteral("external-clock-km"));
    // The hint only suits on-screen keyboards; the validator is what limits the input. It lets
    // through "12.5", "." and an empty field, and stops "-3" or "1.2.3".
    m_km->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits and one decimal point, no sign.
    m_km->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_km));
    m_km->hide();
    m_via = new QCheckBox(this);
    m_via->setObjectName(QStringLiteral("external-clock-via"));
    m_via->hide();
}

// Has to run before buildPage and clockButton, which both dereference m_page without testing it.
void ExternalClockScreen::readPage(const kjson::Object &answer)
{
    m_page = ExternalClockPage::fromJson(answer);
}

// The action picks the icon, label, colour and object name, and goes by value into the click
// handler, which starts clock as a detached task. The caller places the button in a layout.
QPushButton *ExternalClockScreen::clockButton(const QString &action)
{
    const bool in = action == u"in";
    auto *button = new QPushButton(
        KIcons::named(in ? QStringLiteral("login") : QStringLiteral("logout"), Qt::white),
        m_page->label(in ? QStringLiteral("in") : QStringLiteral("out")));
    button->setObjectName(QStringLiteral("external-clock-") + action);
    button->setProperty("kind", QStringLiteral("filled"));
    button->setMinimumHeight(48);
    if (!in)
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                                  .arg(KTone::kAmber500.name()));
    connect(button, &QPushButton::clicked, this,
            [this, action] { kDetach(clock(action), QStringLiteral("clocking for a trip")); });
    // The reload inside clock builds new buttons while m_busy is still true. They start disabled
    // here, and the closing setBusy(false) finds them in m_buttons and enables them.
    button->setEnabled(!m_busy);
    m_buttons.append(button);
    return button;
}

QWidget *ExternalClockScreen::buildPage()
{
    // Forgets the buttons of the previous content; clockButton fills the list again below.
    m_buttons.clear();
    const ExternalClockPage &page = *m_page;
    frame().bar->setTitle(page.title);
    // Looks up a text by its key. It refers to m_page's present value, which the next answer
    // replaces, so use it only while building and never capture it in a click handler.
    const auto t = [&page](const char *key) { return page.label(QString::fromLatin1(key)); };
    const bool eventDay = page.eventDay;
    const QString &state = page.state;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("external-clock-page"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    column->addWidget(fieldLabel(t("hello") + QStringLiteral(", ") + page.name,
                                 field_pages_type::kClockGreetingPx, QFont::Bold, KTone::kSlate900,
                                 QStringLiteral("external-clock-hello")));
    if (!eventDay)
        column->addWidget(
            fieldLabel(t("sub"), field_pages_type::kClockBodyPx, QFont::Normal, KTone::kSlate500));

    // Status.
    const xc::StateLook look = xc::lookOf(state);
    auto *status = new QWidget;
    auto *row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(QString::fromLatin1(look.icon), look.tone).pixmap(32, 32));
    mark->setFixedSize(32, 32);
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(fieldLabel(t(look.text), field_pages_type::kClockStatePx, QFont::Bold,
                                look.tone, QStringLiteral("external-clock-status")));
    if (!(eventDay && state == u"ready"))
        texts->addWidget(fieldLabel(t(look.hint), field_pages_type::kClockStateHintPx,
                                    QFont::Normal, KTone::kSlate700,
                                    QStringLiteral("external-clock-hint")));
    if (eventDay) {
        for (const QString &text : {page.eventLabel, page.eventName}) {
            if (!text.isEmpty())
                texts->addWidget(fieldLabel(text, field_pages_type::kClockStateHintPx,
                                            QFont::Normal, KTone::kSlate500));
        }
    }
    // With the label "In", the time "08:15" and the place "Gate 2" this reads "In 08:15 · Gate 2";
    // without a place it ends after the time, and without a time there is no line.
    const QString &inTime = page.inTime;
    if (!inTime.isEmpty()) {
        QString line = t("in") + QStringLiteral(" ") + inTime;
        const QString &where = page.inLocation;
        if (!where.isEmpty())
            line += QStringLiteral(" · ") + where;
        texts->addWidget(fieldLabel(line, field_pages_type::kClockHintPx, QFont::Normal,
                                    KTone::kSlate500, QStringLiteral("external-clock-in-line")));
    }
    row->addLayout(texts, 1);
    column->addWidget(new KCard(status));

    // An event day needs no details, so the button stands alone; a trip gets it inside the card,
    // below the fields. "external_active" gets the clock-out button further down, and other states
    // get no button.
    if (state == u"ready" && eventDay)
        column->addWidget(clockButton(QStringLiteral("in")));
    if (state == u"ready" && !eventDay) {
        column->addWidget(new KSectionTitle(t("details")));
        auto *trip = new QWidget;
        trip->setObjectName(QStringLiteral("external-clock-trip"));
        auto *fields = new QVBoxLayout(trip);
        fields->setContentsMargins(0, 0, 0, 0);
        fields->setSpacing(8);
        fields->addWidget(fieldLabel(t("details_hint"), field_pages_type::kClockHintPx,
                                     QFont::Normal, KTone::kSlate500));
        // setParent hides a widget, so each trip field needs its show() after the move or it would
        // stay invisible in the new card.
        m_dest->setParent(trip);
        m_dest->setPlaceholderText(t("dest"));
        m_dest->setAccessibleName(t("dest"));
        m_dest->show();
        fields->addWidget(m_dest);
        auto *kmRow = new QHBoxLayout;
        m_km->setParent(trip);
        m_km->setPlaceholderText(t("km"));
        m_km->setAccessibleName(t("km"));
        m_km->show();
        kmRow->addWidget(m_km, 1);
        kmRow->addWidget(fieldLabel(QStringLiteral("km"), field_pages_type::kClockBodyPx,
                                    QFont::Normal, KTone::kSlate500));
        fields->addLayout(kmRow);
        fields->addWidget(fieldLabel(t("route"), field_pages_type::kClockFieldTitlePx, QFont::Bold,
                                     KTone::kSlate900));
        auto *wrap = new QWidget;
        auto *flow = new KFlowLayout(wrap, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<std::pair<QPushButton *, QString>> chips;
        for (const ExternalClockRoute &entry : page.routes) {
            const QString key = entry.key;
            auto *chip = new QPushButton(entry.label);
            chip->setObjectName(QStringLiteral("external-clock-route-") + key);
            chip->setAccessibleName(chip->text());
            chip->setProperty("kRole", QStringLiteral("chip"));
            chip->setCheckable(true);
            flow->addWidget(chip);
            chips.append({chip, key});
        }
        // Makes the chips exclusive by checking the one whose key equals m_route. A click on the
        // chosen chip unchecks it in Qt first, and this checks it again. The list is captured by
        // value because the handlers outlive this call.
        const auto paint = [this, chips] {
            for (const auto &[chip, key] : chips)
                chip->setChecked(m_route == key);
        };
        for (const auto &[chip, key] : chips)
            connect(chip, &QPushButton::clicked, wrap, [this, key, paint] {
                m_route = key;
                paint();
            });
        // Shows the stored choice on the new chips before any click.
        paint();
        fields->addWidget(wrap);
        m_via->setParent(trip);
        m_via->setText(t("via"));
        m_via->setAccessibleName(t("via"));
        m_via->show();
        fields->addWidget(m_via);
        fields->addWidget(fieldLabel(t("via_hint"), field_pages_type::kClockHintPx, QFont::Normal,
                                     KTone::kSlate500));
        fields->addWidget(clockButton(QStringLiteral("in")));
        column->addWidget(new KCard(trip));
    }
    if (state == u"external_active")
        column->addWidget(clockButton(QStringLiteral("out")));
    QLabel *secure = fieldLabel(t("secure_hint"), field_pages_type::kClockSecureNotePx,
                                QFont::Normal, KTone::kSlate500);
    secure->setAlignment(Qt::AlignHCenter);
    column->addWidget(secure);
    column->addStretch(1);
    return content;
}

// Buttons deleted with an earlier content have become null in their QPointer and are skipped.
void ExternalClockScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QPushButton> &button : m_buttons)
        if (button)
            button->setEnabled(!busy);
}

// `action` is taken by value so that the coroutine's frame owns it; a reference could dangle after
// the first co_await.
QCoro::Task<void> ExternalClockScreen::clock(QString action)
{
    if (m_busy)
        co_return;
    QPointer<ExternalClockScreen> self(this);
    // A copy, since an answer read while this waits replaces m_page. `t` refers to the copy, which
    // lives in the coroutine's frame.
    const ExternalClockPage page = m_page.value_or(ExternalClockPage());
    const bool eventDay = page.eventDay;
    const bool in = action == u"in";
    const auto t = [&page](const char *key) { return page.label(QString::fromLatin1(key)); };
    // Only the destination is required, and only to clock in for a trip; blanks count as empty.
    // Distance and route go out as they are.
    if (!eventDay && in && m_dest->text().trimmed().isEmpty()) {
        v18snack(this, t("dest_req"), false);
        co_return;
    }
    KConfirmAsk ask;
    ask.title = t(in ? "confirm_in_title" : "confirm_out_title");
    ask.message = t(in ? "confirm_in_body" : "confirm_out_body");
    ask.cancelLabel = t("cancel");
    ask.confirmLabel = t("confirm_now");
    QCoro::Task<bool> asking = kConfirmAsk(this, std::move(ask));
    const bool yes = co_await std::move(asking);
    // The page may have gone while the question was open. m_busy is tested again because it is set
    // only after the answer, so another call could have started posting meanwhile.
    if (!self || !yes || m_busy)
        co_return;
    setBusy(true);
    // The fields are read after the confirmation: what is posted is what they hold then.
    kjson::Object body = externalClockBody(action, eventDay, m_dest->text(), m_km->text(), m_route,
                                           m_via->isChecked());
    QCoro::Task<kjson::Object> posting = KApi::instance().post(
        area::field_pages::endpoints::kExternalClockPage.url(), kjson::Value(std::move(body)));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!self)
        co_return;
    // Success stays busy until the reload is over, so the old button cannot post the same action
    // twice. A failure shows its message without a reload and leaves the entered trip as it is.
    // Both ways end in setBusy(false), which must not run once `self` is null.
    if (answer.ok()) {
        v18snack(this, kjson::str(kjson::at(answer.value(), "message")));
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!self)
            co_return;
    } else {
        v18snack(this, v18err(answer.failure()), false);
    }
    setBusy(false);
}

} // namespace area::field_pages
