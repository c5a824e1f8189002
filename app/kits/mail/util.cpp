/*
 * Turns failures, mail HTML, dates, sizes and sender names into text for the mail kit, and shows
 * its toasts and its yes/no dialog. A failure goes from `errText` through the code table and then
 * `hasOwnWords`; dates go through `formatSkeleton`, which holds the ICU work. What stays between
 * calls is the code table, the compiled patterns and the what's-new controller, each made on first
 * use.
 */
#include "kits/mail/util.h"

#include "brisel_build_config.h"
#include "kits/mail/app_state.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/whats_new/whats_new.h"
#include "l10n/failure_text.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace velmail {

namespace util_detail {

// Maps a failure code to the key of its text; codes may share one, as "invalid_code" and "invalid"
// do. The reference is to one static table, which lets `errText` compare iterators taken from two
// separate calls.
const QHash<QString, QString> &codeKeys()
{
    static const QHash<QString, QString> table = {
        {"login_failed", "app_err_login_failed"},
        {"not_linked", "app_err_not_linked"},
        {"saas_not_active", "app_err_saas_not_active"},
        {"unauthorized", "app_err_session"},
        {"invalid_code", "app_err_invalid"},
        {"invalid", "app_err_invalid"},
        {"not_found", "app_err_not_found"},
        {"bad_response", "app_err_bad_response"},
        {"blocked", "app_err_blocked"},
        {"imap_failed", "free_err_imap_failed"},
        {"tls_failed", "free_err_tls"},
        {"rate", "free_err_rate"},
    };
    return table;
}

QString withRef(const QString &text, const QString &ref)
{
    return ref.isEmpty() ? text : text + QStringLiteral(" (") + ref + QLatin1Char(')');
}

QString fromIcu(const icu::UnicodeString &text)
{
    // Both libraries hold UTF-16, so the units are copied as they are. The length is passed
    // because the ICU buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace util_detail

void toast(QWidget *context, const QString &text, bool error)
{
    if (!context || !context->window())
        return;
    KSnackBar::hide(context);
    KSnackBar::show(context, text, error ? palette::kToastError : palette::kToast,
                    error ? 5000 : 3000);
}

QString errText(std::exception_ptr failure)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so no failure gives an empty text.
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        const L l = L::app();
        const QString ref = error.ref();
        if (error.status() == 0)
            return util_detail::withRef(l.t(QStringLiteral("app_offline")), ref);
        // A code from the table wins over the failure's own message, so these failures read in the
        // kit's own words.
        if (const auto key = util_detail::codeKeys().constFind(error.code());
            key != util_detail::codeKeys().constEnd())
            return util_detail::withRef(l.t(*key), ref);
        if (hasOwnWords(error))
            return util_detail::withRef(error.message(), ref);
        // The reference takes the code's place: ref "r7" with code "quota" ends in "(r7)", an
        // empty ref in "(quota)".
        return l.t(QStringLiteral("app_err_generic")) + QStringLiteral(" (") +
               (ref.isEmpty() ? error.code() : ref) + QLatin1Char(')');
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

bool hasOwnWords(const ApiError &error)
{
    const QString message = error.message().trimmed();
    if (message.isEmpty())
        return false;
    // Comes before the code-word test, so a bare word sent as the answer's "message" still counts
    // as words for people. Both sides are trimmed, so blanks around the text do not matter.
    if (kjson::str(error.data(), "message").trimmed() == message)
        return true;
    // The service's `error` is its code and stands in for a missing message: a sentence
    // there is still meant for people, a code word is not.
    return !kIsFailureCode(message);
}

// The order of the steps matters. Scripts go first with their content, since removing tags alone
// would leave their code as text; breaks and block ends become newlines while their tags still
// exist; entities are decoded after the tags are gone, or "&lt;b&gt;" would turn into a tag and
// vanish. The result may hold real "<" and ">", so it is not HTML.
QString htmlToText(const QString &html)
{
    static const QRegularExpression scripts(QStringLiteral("<(script|style)[^>]*>[\\s\\S]*?</\\1>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blocks(QStringLiteral("</(p|div|tr|li|h[1-6])>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    static const QRegularExpression blankLines(QStringLiteral("\\n{3,}"));
    QString text = html;
    text.replace(scripts, QString());
    text.replace(breaks, QStringLiteral("\n"));
    text.replace(blocks, QStringLiteral("\n"));
    text.replace(tags, QString());
    // The ampersand last: "&amp;lt;" is the text "&lt;", not "<" (a quoted reply keeps what
    // its sender wrote).
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(blankLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString escapeHtml(const QString &text)
{
    QString out = text;
    // The ampersand goes first, the reverse of `htmlToText`: done last, it would turn the "&lt;"
    // made from "<" into "&amp;lt;".
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

// The skeleton names the fields; ICU picks their order and separators for the locale. A failure at
// either check falls back to the ISO form. `longDate` and `shortDate` test the time for validity
// before they call this; it does no such test itself.
QString formatSkeleton(const QDateTime &time, const QString &skeleton, const QString &language)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray tag = (language == u"zh" ? QStringLiteral("zh_Hans") : language).toLatin1();
    const icu::Locale locale(tag.constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return time.toString(Qt::ISODate);
    const QByteArray skeletonUtf8 = skeleton.toUtf8();
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString::fromUTF8(skeletonUtf8.constData()), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return time.toString(Qt::ISODate);
    // The time in its own zone, without conversion.
    format.adoptTimeZone(
        new icu::SimpleTimeZone(time.offsetFromUtc() * 1000, icu::UnicodeString("kit")));
    icu::UnicodeString out;
    // ICU gets the instant in milliseconds, and the zone set above turns it into wall time: an
    // offset of 7200 seconds is 7,200,000 ms, so 10:00 UTC prints as 12:00.
    format.format(UDate(time.toMSecsSinceEpoch()), out);
    return util_detail::fromIcu(out);
}

QString longDate(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return {};
    const QString language = L::app().code();
    return formatSkeleton(*time, QStringLiteral("yMMMEd"), language) + QLatin1Char(' ') +
           formatSkeleton(*time, QStringLiteral("Hm"), language);
}

QString shortDate(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return {};
    const QString language = L::app().code();
    // Calendar days and years count, not elapsed time: on 2 January a mail from 31 December gets
    // the full date, though it is two days old.
    const QDate day = time->date();
    const QDate today = now.date();
    if (day == today)
        return formatSkeleton(*time, QStringLiteral("Hm"), language);
    if (day.year() == today.year())
        return formatSkeleton(*time, QStringLiteral("MMMd"), language);
    return formatSkeleton(*time, QStringLiteral("yMd"), language);
}

std::optional<QColor> hexColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (digits.size() != 6 || !ok)
        return std::nullopt;
    // For "ff8000" the three bytes are 255, 128 and 0.
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QFont sized(QFont font, qreal pixels, QFont::Weight weight)
{
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

QString humanBytes(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0 B");
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    // Whole bytes have no fraction, and from 100 up the decimal is dropped: 1536 gives "1.5 KB",
    // 153600 gives "150 KB".
    const int decimals = (unit == 0 || value >= 100) ? 0 : 1;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

// Builds the dialog, hands it to the overlay host and suspends until the host has a result.
// Cancel, a missing host and a dialog that ends without a value all come out as false, so the
// caller goes ahead on a clear yes alone.
QCoro::Task<bool> confirm(QWidget *context, QString message, QString confirmLabel, QString title,
                          bool danger)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return false;
    const L l = L::app();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-confirm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(12);
    auto *heading = new QLabel(title, content);
    // Plain text keeps Qt from reading tags in a title or message as markup.
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(mail_type::kConfirmPx);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    column->addWidget(heading);
    auto *body = new QLabel(message, content);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    column->addWidget(body);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(l.t(QStringLiteral("cancel")), content);
    cancel->setObjectName(QStringLiteral("velmail-confirm-cancel"));
    cancel->setFlat(true);
    auto *ok = new QPushButton(confirmLabel, content);
    ok->setObjectName(QStringLiteral("velmail-confirm-ok"));
    ok->setFlat(true);
    if (danger) {
        QPalette red = ok->palette();
        red.setColor(QPalette::ButtonText, palette::kDanger);
        ok->setPalette(red);
    }
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    // `content` is also the context object, so the connection ends with it and the captured
    // pointer is not used after that.
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(false)); });
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content);
    const std::optional<QVariant> result = co_await std::move(shown);
    co_return result && result->toBool();
}

bool isTapKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
           event->key() == Qt::Key_Space;
}

bool looksLikeEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s.]+\\.[^@\\s]+$"));
    return pattern.match(text.trimmed()).hasMatch();
}

QString initialsOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    static const QRegularExpression separators(QStringLiteral("[\\s@._-]+"));
    const QStringList parts = trimmed.split(separators, Qt::SkipEmptyParts);
    if (parts.size() >= 2)
        return (parts[0].left(1) + parts[1].left(1)).toUpper();
    return trimmed.left(trimmed.size() == 1 ? 1 : 2).toUpper();
}

std::pair<QString, std::optional<QString>> splitVia(const QString &text)
{
    // The name is matched lazily, so the first fitting "via" splits. A blank or an opening bracket
    // must stand before it, which keeps "Olivia Reis" whole; "Ana (via Forms)" gives "Ana" and
    // "Forms".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(.+?)(?:\\s+[\\(（]?|\\s*[\\(（])\\s*(?:via|経由)\\s+([^\\)）]+?)\\s*["
                       "\\)）]?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const QString name = match.captured(1).trimmed();
        const QString via = match.captured(2).trimmed();
        // A service made of blanks can match the pattern but is empty once trimmed; the text then
        // comes back unsplit and untrimmed.
        if (!name.isEmpty() && !via.isEmpty())
            return {name, via};
    }
    return {text, std::nullopt};
}

VelmarWhatsNew &whatsNew()
{
    // Made once and not deleted here, so its destructor does not run at program exit. The language
    // is passed as a function, so it can follow the kit's once `AppState` exists; until then the
    // device's serves.
    static VelmarWhatsNew *controller = new VelmarWhatsNew(
        QStringLiteral("velmail"),
        []() -> std::optional<QString> {
            if (AppState::hasInstance())
                return AppState::instance().effectiveLanguage();
            return Lang::device();
        },
        QStringLiteral("https://") + QString::fromLatin1(brisel::build::kCoreHost) +
            QStringLiteral("/api/whats_new"));
    return *controller;
}

} // namespace velmail
