/*
 * Turns raw amounts, dates and server messages into display text, and runs the dialogs and
 * downloads of the screens. An amount goes from a JSON value through number() into the double form
 * of yen(), so both forms print alike. No call leaves state behind for the next; the static tables
 * and patterns are constant. openFile() suspends several times and reports its result through
 * toast(), so it holds the screen weakly and tests it again before use.
 */
#include "screens/mfg_docs/md_kit.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/model/endpoints.h"
#include "ui/kit/confirm.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "viewers/pdf_preview_page.h"
#include "viewers/viewer_files.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcMdKit, "brisel.mfg_docs.kit")

namespace mdkit {

// A missing or unreadable amount becomes 0, so callers cannot tell it from a real zero.
double number(const kjson::Value *value)
{
    const std::optional<double> n = kjson::finiteNum(value);
    return n ? *n : 0.0;
}

QString date(const QString &text, const QString &lang)
{
    // Anchored at the start alone, so a time after the date is ignored: "2024-05-01T09:30" gives
    // "2024/05/01". It checks the digits, not whether the month or day exists.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    if (lang == QLatin1String("jp") || lang == QLatin1String("ja"))
        return m.captured(1) + QStringLiteral("年") + m.captured(2) + QStringLiteral("月") +
               m.captured(3) + QStringLiteral("日");
    return m.captured(1) + u'/' + m.captured(2) + u'/' + m.captured(3);
}

QString yen(double value)
{
    // std::round rounds halves away from zero; a value beyond what a whole number holds shows
    // as ¥0 like any other unreadable amount.
    const double rounded = std::isfinite(value) ? std::round(value) : 0.0;
    // The limit lies below the largest qint64, about 9.22e18, so the conversion that follows stays
    // in range and the negation cannot overflow.
    if (std::fabs(rounded) >= 9.0e18)
        return QStringLiteral("¥0");
    const qint64 whole = qint64(rounded);
    // The sign is taken off before grouping. Left in, -123456 would turn into "-,123,456", because
    // the loop counts characters.
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // Works from the right, so an insertion does not move the positions still to come: 1234567
    // becomes "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer start at 0 or below
    // and get no comma.
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return (whole < 0 ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
}

QString yen(const kjson::Value *value)
{
    return yen(number(value));
}

void toast(QWidget *screen, const QString &message, bool error)
{
    if (!screen || message.trimmed().isEmpty())
        return;
    KSnackBar::show(screen, message, error ? mdpal::kToastError : mdpal::kToastOk);
}

QString flash(const QString &message)
{
    const QString m = message.trimmed();
    if (m.isEmpty())
        return S::t(QStringLiteral("gw_done"));
    // Matched by exact equality after trimming, so a message whose wording differs at all is shown
    // untranslated.
    static const QList<std::pair<QString, QString>> known{
        {QStringLiteral("ステータスを更新しました"), QStringLiteral("md_fl_status")},
        {QStringLiteral("保存しました"), QStringLiteral("md_fl_saved")},
        {QStringLiteral("作成中に戻しました。修正後、確認印を押し直してください"),
         QStringLiteral("md_fl_reopened")},
        {QStringLiteral("納品書を除外しました"), QStringLiteral("md_fl_unlinked")},
        {QStringLiteral("納品書を追加しました"), QStringLiteral("md_fl_added")},
        {QStringLiteral("権限がありません"), QStringLiteral("md_fl_forbidden")},
        {QStringLiteral("見つかりません"), QStringLiteral("md_fl_notfound")},
    };
    for (const auto &[server, key] : known) {
        if (m == server)
            return S::t(key);
    }
    // This message contains a number and cannot be in the table above. For "請求書を作成しました（納品書3件）" the
    // captured "3" is passed on as n.
    static const QRegularExpression created(
        QStringLiteral("^請求書を作成しました（納品書(\\d+)件）$"));
    const QRegularExpressionMatch match = created.match(m);
    if (match.hasMatch())
        return S::f(QStringLiteral("md_fl_created"), {{QStringLiteral("n"), match.captured(1)}});
    return m;
}

QCoro::Task<bool> confirm(QWidget *screen, QString message, bool danger)
{
    QCoro::Task<bool> asking = mpConfirm(screen, std::move(message), danger, mdpal::kConfirm);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

// Parameters are taken by value because the coroutine outlives the caller's arguments once it
// suspends.
QCoro::Task<void> openFile(QWidget *screen, QString fileName, kjson::Object query, QString title,
                           bool attachment)
{
    // Decided by the name alone, in any letter case; the content is not examined.
    const bool pdf = fileName.toLower().endsWith(QLatin1String(".pdf"));
    QPointer<QWidget> guard(screen);
    KOverlayHost *host = screen ? KOverlayHost::of(screen) : nullptr;
    if (!host)
        co_return;
    QPointer<KOverlayHost> hostGuard(host);

    auto *spinner = new QWidget;
    spinner->setObjectName(QStringLiteral("md-file-spinner"));
    auto *column = new QVBoxLayout(spinner);
    column->setContentsMargins(28, 28, 28, 28);
    column->addWidget(new KLoading(32, mdpal::kIndigo), 0, Qt::AlignCenter);
    QPointer<QWidget> spinnerGuard(spinner);
    KOverlayOptions options;
    // Neither a click outside nor the back action may close the spinner, so it stays until the
    // download has ended.
    options.barrierDismissible = false;
    options.backDismissible = false;
    options.objectName = QStringLiteral("md-file-progress");
    // The dialog task runs until the spinner is closed below.
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(spinner, options);

    QByteArray bytes;
    QString failure;
    // co_await is not allowed inside a catch handler, so the handlers just record a text, and the
    // toast waits until the spinner is closed.
    try {
        const QString url = area::mfg_docs::endpoints::kMfgDocsPage.url();
        if (attachment) {
            QCoro::Task<QByteArray> fetching =
                KApi::instance().getAttachmentBytes(url, std::move(query));
            bytes = co_await std::move(fetching);
        } else {
            QCoro::Task<QByteArray> fetching = KApi::instance().getBytes(url, std::move(query));
            bytes = co_await std::move(fetching);
        }
    } catch (const KApiError &) {
        failure = kFailureText(std::current_exception(), S::t(QStringLiteral("md_pdf_failed")));
    } catch (const std::exception &error) {
        qCWarning(lcMdKit) << "[mfg_docs] download failed:" << error.what();
        failure = S::t(QStringLiteral("md_pdf_failed"));
    } catch (...) {
        failure = S::t(QStringLiteral("md_pdf_failed"));
    }
    // Reached after success and failure alike. The spinner may already have been destroyed with
    // its window. Awaiting its task next makes sure the dialog has ended before a preview or save
    // dialog opens.
    if (spinnerGuard)
        KOverlayHost::close(spinnerGuard.data(), std::nullopt);
    const std::optional<QVariant> closed = co_await std::move(shown);
    Q_UNUSED(closed);
    if (!guard)
        co_return;
    // An empty answer counts as a failure even if nothing was thrown; the general text then fills
    // in.
    if (bytes.isEmpty()) {
        if (failure.trimmed().isEmpty())
            failure = S::t(QStringLiteral("md_pdf_failed"));
        toast(guard.data(), failure, true);
        co_return;
    }
    if (pdf) {
        QCoro::Task<void> previewing =
            KPdfPreviewPage::open(guard.data(), std::move(bytes), fileName, title);
        co_await std::move(previewing);
        co_return;
    }
    QCoro::Task<KSaveOutcome> saving = kSaveBytesAs(guard.data(), QStringLiteral("md-save-file"),
                                                    kview::_safeName(fileName), std::move(bytes));
    const KSaveOutcome outcome = co_await std::move(saving);
    if (!guard)
        co_return;
    // Any outcome other than these two ends without a message.
    if (outcome == KSaveOutcome::Saved)
        toast(guard.data(), S::t(QStringLiteral("md_saved_to")));
    else if (outcome == KSaveOutcome::Failed)
        toast(guard.data(), S::t(QStringLiteral("md_pdf_failed")), true);
}

} // namespace mdkit
