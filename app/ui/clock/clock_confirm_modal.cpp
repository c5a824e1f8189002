/*
 * Builds the punch confirmation and turns the user's answer into a `ClockConfirmChoice`.
 * showClockConfirmModal() finds the overlay host, packs the parameters, shows the widget and
 * suspends until the overlay closes. The server's texts come from the `dialogs` map, and two flags
 * decide the shape: `intervalChoice` replaces the confirm button with two exit choices, and
 * `assignedSite` makes the location rows inert. A click on a row updates `m_chosen`; the answer
 * buttons go through finish(), which closes the overlay with the action and that location, while
 * cancelling closes it with no value.
 */
#include "ui/clock/clock_confirm_modal.h"

#include "ui/clock/clock_button.h"
#include "ui/clock/clock_exit_choice.h"
#include "ui/clock/clock_location_button.h"
#include "ui/clock/clock_modal_frame.h"
#include "ui/clock/clock_modal_text.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kCompany = QStringLiteral("EMPRESA");

constexpr QColor kBreakTone = KTone::kCyan700;
constexpr QColor kExitTone = KRole::kAttention;
constexpr QColor kFrameBorder = kCssColor(KCSS_TEXT_FAINT, 0x29);
constexpr QColor kFrameShadow = kCssColor(KCSS_TEXT, 0x24);

// The assigned site wins over the value: an "EMPRESA" row still gets the place icon when the site
// is assigned. Values that match nothing fall back to the store icon.
QString locationIcon(const QString &value, bool assignedSite)
{
    if (assignedSite)
        return QStringLiteral("place");
    if (value == kCompany)
        return QStringLiteral("apartment");
    if (value == QLatin1String("HOME_OFFICE"))
        return QStringLiteral("home_work");
    return QStringLiteral("store");
}

} // namespace

// `params` is moved from first, so the initial choice must read `m_params`. This relies on
// `m_params` being declared before `m_chosen`; buildBody() in turn needs `m_chosen` to mark the
// selected row.
ClockConfirmModal::ClockConfirmModal(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_chosen(initialChoice(m_params.locations))
{
    const bool closable = !m_params.intervalChoice;
    std::function<void()> onClose;
    // Left empty for the interval question, which makes the frame omit its close button; the
    // Cancel button is still there.
    if (closable)
        onClose = [this] { KOverlayHost::close(this, std::nullopt); };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KClockModalFrame(title(), buildBody(), buildActions(), onClose,
                                           {kFrameBorder, kFrameShadow, std::nullopt}, this));
}

QString ClockConfirmModal::initialChoice(const QList<ClockLocation> &locations)
{
    for (const ClockLocation &location : locations) {
        if (location.value == kCompany)
            return kCompany;
    }
    // With no locations the value is still "EMPRESA", so an answer carries a location even though
    // no row shows it.
    return locations.isEmpty() ? kCompany : locations.first().value;
}

QString ClockConfirmModal::dialog(const char *key) const
{
    // A missing key gives an empty string. buildBody() then leaves the heading or hint out, and
    // buildActions() uses the built-in text for confirm and cancel.
    return m_params.dialogs.value(QString::fromLatin1(key));
}

QString ClockConfirmModal::title() const
{
    return dialog(m_params.intervalChoice ? "exit_title" : "confirm_title");
}

QString ClockConfirmModal::question() const
{
    if (m_params.intervalChoice)
        return dialog("exit_body");
    // Any action other than "out" asks the "confirm_in" question.
    return dialog(m_params.action == QLatin1String("out") ? "confirm_out" : "confirm_in");
}

QWidget *ClockConfirmModal::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    const QString heading = dialog("location_title");
    if (!heading.isEmpty()) {
        column->addWidget(kClockLabel(
            heading, QStringLiteral("font-weight:700;color:%1;").arg(KTheme::kText.name()), body));
    }
    // The hint is dropped for an assigned site, where the rows cannot be tapped.
    const QString hint = dialog("location_hint");
    if (!hint.isEmpty() && !m_params.assignedSite) {
        auto *label = kClockLabel(hint,
                                  QStringLiteral("color:%1;font-size:%2px;")
                                      .arg(KTheme::kHint.name())
                                      .arg(KTheme::px(13)),
                                  body);
        label->setObjectName(QStringLiteral("clockLocationHint"));
        column->addWidget(label);
    }
    const bool tappable = !m_params.assignedSite;
    for (const ClockLocation &location : std::as_const(m_params.locations)) {
        auto *row = new KClockLocationButton(location.value, location.label,
                                             locationIcon(location.value, m_params.assignedSite),
                                             location.value == m_chosen, tappable, body);
        if (tappable) {
            // The lambda runs after the loop has ended, so it holds its own copy of the value.
            const QString value = location.value;
            connect(row, &QPushButton::clicked, this, [this, value] { choose(value); });
        }
        m_rows.append(row);
        column->addWidget(row);
    }
    // The question comes first, then the warnings, one per line, with blank entries skipped: "
    // Confirm? " with the warnings "" and "Late" gives the two lines "Confirm?" and "Late". When
    // nothing is left, neither the divider nor the text is added.
    QStringList lines;
    if (!question().trimmed().isEmpty())
        lines.append(question().trimmed());
    for (const QString &warning : std::as_const(m_params.warnings)) {
        if (!warning.trimmed().isEmpty())
            lines.append(warning.trimmed());
    }
    if (!lines.isEmpty()) {
        auto *divider = new QFrame(body);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kLine.name()));
        column->addSpacing(KTheme::kSpaceXs);
        column->addWidget(divider);
        auto *text = kClockLabel(lines.join(QLatin1Char('\n')),
                                 QStringLiteral("color:%1;font-size:%2px;")
                                     .arg(KTheme::kText.name())
                                     .arg(KTheme::px(15)),
                                 body);
        text->setObjectName(QStringLiteral("clockConfirmBody"));
        column->addWidget(text);
    }
    return body;
}

QWidget *ClockConfirmModal::buildActions()
{
    auto *actions = new QWidget;
    const QString cancelText = dialog("cancel").isEmpty()
                                   ? kClockModalText(QStringLiteral("cancel"), m_params.lang)
                                   : dialog("cancel");
    // Made before the branch because both layouts place it. It answers with no value, like the
    // frame's close button.
    auto *cancel = new KClockButton(QStringLiteral("clockConfirmCancel"), cancelText,
                                    KClockButton::Look::filled(KTheme::kMuted), actions);
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    // `m_params.action` plays no part in this branch: the answer is "interval_out" or "out"
    // according to the button pressed.
    if (m_params.intervalChoice) {
        auto *column = new QVBoxLayout(actions);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(KTheme::kSpaceM);
        auto *pause = new KClockExitChoice(
            QStringLiteral("clockExitInterval"), QStringLiteral("coffee"), dialog("exit_interval"),
            {KTone::kCyan50, KTone::kCyan300, kBreakTone, KTone::kCyan100}, actions);
        connect(pause, &QPushButton::clicked, this,
                [this] { finish(QStringLiteral("interval_out")); });
        auto *leave = new KClockExitChoice(
            QStringLiteral("clockExitDefinitive"), QStringLiteral("meeting_room"),
            dialog("exit_definitive"),
            {KRole::kAttentionSoft, KTone::kOrange300, kExitTone, KRole::kAttentionTint}, actions);
        connect(leave, &QPushButton::clicked, this, [this] { finish(QStringLiteral("out")); });
        column->addWidget(pause);
        column->addWidget(leave);
        // The alignment keeps the button at its own width; without it the column would stretch it
        // like the two choices above.
        column->addWidget(cancel, 0, Qt::AlignHCenter);
        return actions;
    }
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    row->addStretch(1);
    const QString confirmText = dialog("confirm").isEmpty()
                                    ? kClockModalText(QStringLiteral("confirm"), m_params.lang)
                                    : dialog("confirm");
    auto *confirm = new KClockButton(QStringLiteral("clockConfirmOk"), confirmText,
                                     KClockButton::Look::filled(KTheme::kPrimary), actions);
    connect(confirm, &QPushButton::clicked, this, [this] { finish(m_params.action); });
    row->addWidget(cancel);
    row->addWidget(confirm);
    return actions;
}

// A click has already toggled the row by the time this runs, so clicking the selected row would
// leave it unchecked. Setting every row from `m_chosen` restores it and clears the former one.
// Rows are matched by value, so two locations sharing a value are marked together.
void ClockConfirmModal::choose(const QString &value)
{
    m_chosen = value;
    for (KClockLocationButton *row : std::as_const(m_rows))
        row->setSelected(row->value() == m_chosen);
}

void ClockConfirmModal::finish(const QString &action)
{
    // The choice travels as a QVariant, using the metatype declared in the header; kOverlayAs in
    // showClockConfirmModal() asks for the same type, so the two must change together.
    KOverlayHost::close(this, QVariant::fromValue(ClockConfirmChoice{action, m_chosen}));
}

QCoro::Task<std::optional<ClockConfirmChoice>>
showClockConfirmModal(QWidget *context, QString action, bool assignedSite,
                      QHash<QString, QString> dialogs, bool intervalChoice, QString lang,
                      QList<ClockLocation> locations, QStringList warnings)
{
    // Without a context or a host the result is the same empty value as a cancel, so callers
    // cannot tell these cases apart.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    // The values are matched by position to the members of Params, whose order differs from this
    // function's parameters. `intervalChoice` and `assignedSite` are both bool, so swapping them
    // would still compile and silently change the dialog.
    ClockConfirmModal::Params params{std::move(dialogs), std::move(locations), std::move(action),
                                     intervalChoice,     assignedSite,         std::move(warnings),
                                     std::move(lang)};
    auto *modal = new ClockConfirmModal(std::move(params));
    // Same condition as for the close button in the constructor, so outside taps, back and that
    // button are enabled or disabled together.
    const KOverlayOptions options =
        KClockModalFrame::overlayOptions(QStringLiteral("clockConfirmModal"), !intervalChoice);
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(modal, options);
    QCoro::Task<std::optional<ClockConfirmChoice>> choosing =
        kOverlayAs<ClockConfirmChoice>(std::move(shown));
    std::optional<ClockConfirmChoice> choice = co_await std::move(choosing);
    co_return choice;
}
