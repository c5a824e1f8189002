/*
 * Shows a failed load as a centred pane with an icon, a message and, where it applies, the missing
 * rights and a retry button. The exception is first sorted into a kind, which picks the icon and
 * the default text and decides whether retrying is offered. The caller's options may then replace
 * the text or add a detail line. Pressing retry emits the signal first and runs the callback after
 * it.
 */
#include "ui/kit/error_pane.h"

#include "core/api.h"
#include "core/api_error.h"
#include "l10n/failure_text.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QVBoxLayout>

// An exception_ptr can only be examined by rethrowing it, and rethrowing null is undefined, hence
// the early return. The order matters: 403 wins over any code, and the too-large code is tested
// before status 0, so such an error without a status is TooBig, not Offline. Other exception types
// are Generic.
KErrorPane::Kind KErrorPane::kindOf(std::exception_ptr error)
{
    if (!error)
        return Kind::Generic;
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        if (e.status() == 403)
            return Kind::Forbidden;
        if (e.code() == QLatin1String(KApi::kTooLarge))
            return Kind::TooBig;
        if (e.status() == 0)
            return Kind::Offline;
    } catch (...) {
    }
    return Kind::Generic;
}

namespace {

// Has no null test of its own: it is called only for Forbidden, which kindOf() never gives for a
// null error.
QStringList requiredOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return e.required();
    } catch (...) {
    }
    return {};
}

} // namespace

// Returns the error's own words, or an empty string that tells the constructor to keep the text it
// already has.
QString KErrorPane::failureTextOf(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        if (e.code() == QLatin1String(KApi::kTooLarge))
            return KKitStyle::tr(QStringLiteral("common_too_big"));
        // A code word ("erro_502") is for the log: the pane's own text shows instead.
        return kHasOwnWords(e) ? e.message().trimmed() : QString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what()).trimmed();
    } catch (...) {
    }
    return {};
}

KErrorPane::KErrorPane(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent)
    : KErrorPane(std::move(error), std::move(onRetry), Options(), parent)
{
}

KErrorPane::KErrorPane(std::exception_ptr error, std::function<void()> onRetry, Options options,
                       QWidget *parent)
    : QWidget(parent), m_kind(kindOf(error)), m_onRetry(std::move(onRetry))
{
    QString iconName;
    QColor iconColor = KTheme::kMuted;
    QString messageKey;
    switch (m_kind) {
    case Kind::Forbidden:
        iconName = QStringLiteral("lock");
        iconColor = KTheme::kCaution;
        messageKey = QStringLiteral("common_forbidden");
        break;
    case Kind::TooBig:
        iconName = QStringLiteral("error_outline");
        messageKey = QStringLiteral("common_too_big");
        break;
    case Kind::Offline:
        iconName = QStringLiteral("wifi_off");
        messageKey = QStringLiteral("common_offline");
        break;
    case Kind::Generic:
        iconName = QStringLiteral("error_outline");
        messageKey = QStringLiteral("common_error");
        break;
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    auto *icon = new KIconView(KKitStyle::icon(iconName), 44, iconColor, this);
    icon->setObjectName(QStringLiteral("error_icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(KTheme::kSpaceM);
    QString messageText = KKitStyle::tr(messageKey);
    // The caller's text replaces only the Offline and Generic defaults; blank text counts as none.
    if (m_kind != Kind::Forbidden && m_kind != Kind::TooBig && !options.message.trimmed().isEmpty())
        messageText = options.message;
    // Comes last and so wins: a Generic error with words of its own shows them even when
    // options.message is set. Offline is left out and keeps the text chosen above.
    if (options.failureText && m_kind != Kind::Offline) {
        const QString own = failureTextOf(error);
        if (!own.isEmpty())
            messageText = own;
    }
    auto *message = new KKitLabel(messageText, kit_type::kErrorPaneMessagePx, QFont::DemiBold,
                                  KTheme::kText, this);
    message->setObjectName(QStringLiteral("error_message"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);

    if (!options.detail.trimmed().isEmpty()) {
        column->addSpacing(6);
        auto *detail = new KKitLabel(options.detail, kit_type::kErrorPaneDetailPx, QFont::Normal,
                                     KTheme::kMuted, this);
        detail->setObjectName(QStringLiteral("error_detail"));
        detail->setAlignment(Qt::AlignCenter);
        detail->setWordWrap(true);
        column->addWidget(detail);
    }

    const QStringList required = m_kind == Kind::Forbidden ? requiredOf(error) : QStringList();
    if (!required.isEmpty()) {
        column->addSpacing(6);
        auto *line =
            new KKitLabel(KKitStyle::tr(QStringLiteral("common_required")) + QStringLiteral(": ") +
                              required.join(QStringLiteral(", ")),
                          kit_type::kErrorPaneRequiredPx, QFont::Normal, KTheme::kMuted, this);
        line->setObjectName(QStringLiteral("error_required"));
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // Forbidden and TooBig get no button even with a callback. Without a callback there is no
    // button either, and then retryRequested is never emitted from here.
    if (m_kind != Kind::Forbidden && m_kind != Kind::TooBig && m_onRetry) {
        column->addSpacing(18);
        const QString retryText = options.retryText.trimmed().isEmpty()
                                      ? KKitStyle::tr(QStringLiteral("common_retry"))
                                      : options.retryText;
        auto *retry =
            new KOutlineButton(KKitStyle::icon(QStringLiteral("refresh")), retryText, false, this);
        retry->setObjectName(QStringLiteral("error_retry"));
        retry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(retry, &QAbstractButton::clicked, this, [this] {
            // The screen usually replaces this pane from the callback: run a copy and touch
            // nothing of the pane afterwards.
            QPointer guard(this);
            // A slot may delete the pane; the guard then ends the handler before the callback is
            // read from it.
            emit retryRequested();
            if (!guard)
                return;
            // The member dies with the pane, and a std::function destroyed while running takes its
            // captures along; the local copy lives until the call returns.
            const std::function<void()> retryNow = m_onRetry;
            retryNow();
        });
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    // Matches the stretch at the top, which keeps the content centred vertically.
    column->addStretch(1);
}
