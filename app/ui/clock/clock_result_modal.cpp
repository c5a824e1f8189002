/*
 * Builds the dialog shown after a punch and returns the user's choice through a coroutine.
 * `showClockResultModal` finds the overlay host, creates the modal and waits; the constructor
 * turns the flow object into alert texts and buttons inside the shared frame. Each button ends in
 * `finish()`, which closes the overlay with a choice, while the close button closes it with none.
 * Whether the flow is blocking is decided by one function for both the close button and the
 * overlay options.
 */
#include "ui/clock/clock_result_modal.h"

#include "ui/clock/clock_button.h"
#include "ui/clock/clock_modal_frame.h"
#include "ui/clock/clock_modal_text.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr QColor kAmber = KTone::kFloorYellow;
constexpr QColor kEarlyHint = KRole::kWarningDeep;
constexpr QColor kEarlyText = KRole::kWarningStrong;
constexpr QColor kAlertGround = KRole::kWarningSoft;
constexpr QColor kAlertBorder = KTone::kAmber300;

/// A result's card tones by its variant word: "out" amber (warning), "interval" cyan (info),
/// any other green. Border in `fg`, shadow in `bg`, header tint in `line`.
consteval KToneColors kResultTone(std::string_view css, int border)
{
    return {kCssColor(css, border), kCssColor(css, 0x1F), kCssColor(css, 0x0F)};
}
constexpr KToneColors kResultGreen = kResultTone(KCSS_GREEN_500, 0x3D);
// The entries are positional: the cyan one serves `Info` and the bright warning one serves
// `Warning`, so reordering them would recolour the dialogs. The remaining places are filled with
// green.
constexpr KToneMap kResultTones{
    kResultGreen,
    kResultGreen,
    kResultTone(KCSS_CYAN_700, 0x52),
    kResultGreen,
    kResultTone(KCSS_WARNING_BRIGHT, 0x47),
    kResultGreen,
};

KClockModalFrame::Tones tonesOf(const QString &variant)
{
    // An unknown or empty variant falls through to `Success`, so a card gets valid tones whatever
    // word arrives.
    const KToneKind kind = variant == u"out"        ? KToneKind::Warning
                           : variant == u"interval" ? KToneKind::Info
                                                    : KToneKind::Success;
    const KToneColors &tone = kResultTones.of(kind);
    return {tone.fg, tone.bg, tone.line};
}

/// An alert card: a pale amber ground with a text.
QLabel *alertCard(const QString &key, const QString &text, QWidget *parent)
{
    auto *card = kClockLabel(text,
                             QStringLiteral("background:%1;border:1px solid %2;border-radius:10px;"
                                            "padding:10px 12px;color:%3;")
                                 .arg(kAlertGround.name(), kAlertBorder.name(), kEarlyHint.name()),
                             parent);
    card->setObjectName(key);
    return card;
}

} // namespace

QString clockResultChoiceName(ClockResultChoice choice)
{
    // There is no default branch, which lets the compiler warn when a new enumerator has no name
    // here; the empty string below is left for values outside the enum.
    switch (choice) {
    case ClockResultChoice::primary:
        return QStringLiteral("ClockResultChoice.primary");
    case ClockResultChoice::secondary:
        return QStringLiteral("ClockResultChoice.secondary");
    case ClockResultChoice::early:
        return QStringLiteral("ClockResultChoice.early");
    case ClockResultChoice::shortfall:
        return QStringLiteral("ClockResultChoice.shortfall");
    case ClockResultChoice::justification:
        return QStringLiteral("ClockResultChoice.justification");
    }
    return {};
}

// An absent flow is not blocking. The constructor and `showClockResultModal` both ask here, so the
// close button and the outside-tap rule cannot disagree.
bool ClockResultModal::isBlocking(const std::optional<kjson::Object> &modalFlow)
{
    return modalFlow && kjson::isTrue(kjson::at(*modalFlow, "blocking"));
}

qint64 ClockResultModal::positiveWhole(const kjson::Value *value)
{
    bool ok = false;
    // Parses the text form, so "15" gives 15, while "-3", "2.5", empty text and numbers too large
    // for 64 bits give 0.
    const qint64 n = kjson::trimmed(value).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// Collects the conditions first, then builds the body column, the button row and finally the frame
// around both. Empty server texts leave out their label or button, except the title and the
// confirm label, which fall back to built-in wording.
ClockResultModal::ClockResultModal(const QString &title, const QString &body,
                                   const QString &variant, std::optional<kjson::Object> modalFlow,
                                   const QString &lang, QWidget *parent)
    : QWidget(parent)
{
    // An absent flow becomes an empty object, so the lookups below need no separate check and the
    // dialog shrinks to its body and the primary button. `text` and `pending` refer into this
    // local, so neither may be kept for use after the constructor, for instance in a click
    // handler.
    const kjson::Object flow = modalFlow.value_or(kjson::Object());
    auto text = [&flow](const char *key) { return kjson::str(kjson::at(flow, key)); };
    // Both conditions are needed: type "overtime_request" with 20 early minutes turns the early
    // part on, but the same type with 0 minutes, or another type with 20, does not.
    const bool early = text("type") == QLatin1String("overtime_request") &&
                       positiveWhole(kjson::at(flow, "early_minutes")) > 0;
    const bool shortfall = positiveWhole(kjson::at(flow, "shortfall_minutes")) > 0;
    const kjson::Object *pending = kjson::obj(kjson::at(flow, "justification_pending"));

    // Created without a parent because the frame takes it over at the end of the constructor.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    if (!body.isEmpty()) {
        auto *label = kClockLabel(body,
                                  QStringLiteral("color:%1;font-size:%2px;")
                                      .arg(KTheme::kText.name())
                                      .arg(KTheme::px(15)),
                                  content);
        label->setObjectName(QStringLiteral("clockResultBody"));
        column->addWidget(label);
    }
    if (early && !text("early_hint").isEmpty()) {
        auto *hint = kClockLabel(text("early_hint"),
                                 QStringLiteral("color:%1;").arg(kEarlyHint.name()), content);
        hint->setObjectName(QStringLiteral("clockResultEarlyHint"));
        column->addWidget(hint);
    }
    // The alert depends on the minutes alone; its button further down also needs a link, so a
    // shortfall without a URL is shown as text only.
    if (shortfall) {
        column->addWidget(alertCard(QStringLiteral("clockResultShortfall"),
                                    QStringLiteral("⚠️ ") + text("shortfall_body"), content));
    }
    if (pending) {
        QString line = kjson::str(kjson::at(*pending, "title"));
        const QString pendingBody = kjson::str(kjson::at(*pending, "body"));
        // The dash is added only with a body: title "A" and body "B" read "A — B", and title "A"
        // alone stays "A".
        if (!pendingBody.isEmpty())
            line += QStringLiteral(" — ") + pendingBody;
        column->addWidget(alertCard(QStringLiteral("clockResultPending"), line, content));
    }

    auto *actions = new QWidget;
    auto *flowLayout = new KFlowLayout(actions, KTheme::kSpaceS, KTheme::kSpaceS);
    flowLayout->setRightAligned(true);
    // Buttons join the row in the order of these calls, so moving a call moves its button. The
    // click handler captures `choice` by value, since the lambda's parameters are gone by the time
    // a button is pressed.
    auto addButton = [this, actions, flowLayout](const QString &key, const QString &label,
                                                 KClockButton::Look look,
                                                 ClockResultChoice choice) {
        auto *button = new KClockButton(key, label, std::move(look), actions);
        connect(button, &QPushButton::clicked, this, [this, choice] { finish(choice); });
        flowLayout->addWidget(button);
    };
    if (shortfall && !text("shortfall_url").isEmpty()) {
        addButton(QStringLiteral("clockResultShortfallBtn"), text("shortfall_cta"),
                  KClockButton::Look::filled(kAmber, Qt::black, QStringLiteral("warning_amber")),
                  ClockResultChoice::shortfall);
    }
    // The pointer is tested first because the lookup dereferences it; an object without a URL gets
    // its alert card but no button.
    if (pending && !kjson::str(kjson::at(*pending, "url")).isEmpty()) {
        addButton(QStringLiteral("clockResultPendingBtn"), kjson::str(kjson::at(*pending, "cta")),
                  KClockButton::Look::filled(kAmber, Qt::black, QStringLiteral("edit_note")),
                  ClockResultChoice::justification);
    }
    if (!text("cancel_label").isEmpty()) {
        addButton(QStringLiteral("clockResultSecondary"), text("cancel_label"),
                  KClockButton::Look::filled(KTheme::kMuted), ClockResultChoice::secondary);
    }
    // Unlike the hint above, this button does not depend on `early_hint` having text.
    if (early) {
        addButton(QStringLiteral("clockResultEarly"), text("early_confirm_label"),
                  KClockButton::Look::outlined(kAmber, kEarlyText, QStringLiteral("wb_sunny")),
                  ClockResultChoice::early);
    }
    const QString confirm = text("confirm_label").isEmpty()
                                ? kClockModalText(QStringLiteral("confirm"), lang)
                                : text("confirm_label");
    // Added without a condition, so a blocking dialog with no other button can still be closed.
    addButton(QStringLiteral("clockResultPrimary"), confirm,
              KClockButton::Look::filled(KTheme::kPrimary), ClockResultChoice::primary);

    // Left empty for a blocking flow, which makes the frame leave out its close button. Otherwise
    // closing passes `std::nullopt`, which the waiting caller receives as no choice.
    std::function<void()> onClose;
    if (!isBlocking(modalFlow))
        onClose = [this] { KOverlayHost::close(this, std::nullopt); };
    const QString shownTitle =
        title.isEmpty() ? kClockModalText(QStringLiteral("clock_success_title"), lang) : title;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new KClockModalFrame(shownTitle, content, actions, onClose, tonesOf(variant), this));
}

void ClockResultModal::finish(ClockResultChoice choice)
{
    // The choice travels as a `QVariant` and is turned back by `kOverlayAs<ClockResultChoice>` in
    // `showClockResultModal`; the type on both sides has to stay the same.
    KOverlayHost::close(this, QVariant::fromValue(choice));
}

// The texts and the flow are taken by value because a coroutine may outlive its caller's
// temporaries; reference parameters could dangle after the first suspension.
QCoro::Task<std::optional<ClockResultChoice>>
showClockResultModal(QWidget *context, QString body, std::optional<kjson::Object> modalFlow,
                     QString lang, QString title, QString variant)
{
    // Without a context or a host nothing is opened and the result is empty, which a caller cannot
    // tell apart from a dialog closed without a button.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    // Read before the flow is moved into the modal on the next line; afterwards its contents can
    // no longer be relied on.
    const bool blocking = ClockResultModal::isBlocking(modalFlow);
    auto *modal = new ClockResultModal(title, body, variant, std::move(modalFlow), lang);
    const KOverlayOptions options =
        KClockModalFrame::overlayOptions(QStringLiteral("clockResultModal"), !blocking);
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(modal, options);
    QCoro::Task<std::optional<ClockResultChoice>> choosing =
        kOverlayAs<ClockResultChoice>(std::move(shown));
    std::optional<ClockResultChoice> choice = co_await std::move(choosing);
    co_return choice;
}
