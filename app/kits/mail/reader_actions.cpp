/*
 * Turns an opened message into what the reader's actions need: recipients, quote and starting
 * values for the composer, a printable page, a web address, text for the AI, and a language guess
 * with translation targets. composeValues() builds on replyRecipients() and quotedHtml(), and
 * webAddressOf() on webViewOf(). The translation cache is the only changing state kept here; it is
 * shared by the whole process and filled and emptied through the three functions near the end.
 * guessLanguage() and translationTarget() use the same codes, pt, jp, en and tl, with an empty
 * string from the former when it cannot tell.
 */
#include "kits/mail/reader_actions.h"

#include "brisel_build_config.h"
#include "kits/mail/app_state.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace velmail {

namespace reader_actions_detail {

QHash<QString, AiResult> &translations()
{
    // Lives until the program ends and drops nothing by itself; entries go only through
    // clearTranslations(). Nothing locks it, so its users have to stay on one thread.
    static QHash<QString, AiResult> cache;
    return cache;
}

QString translationKey(const MailMessage &message, const QString &target)
{
    // The scope comes first because the same folder and uid can occur under another scope. Without
    // an app state it is empty, and the key starts with the bar. The message text is no part of
    // the key.
    const QString scope = AppState::hasInstance() ? AppState::instance().cacheScope() : QString();
    return scope + QLatin1Char('|') + message.folder + QLatin1Char('|') +
           QString::number(message.uid) + QLatin1Char('|') + target;
}

QString bodyOf(const MailMessage &message, bool trimmedTest)
{
    // With trimmedTest, HTML of nothing but white space counts as missing and the plain text is
    // used. Quoting asks for this, printing does not.
    const bool hasHtml = trimmedTest ? !message.html.trimmed().isEmpty() : !message.html.isEmpty();
    if (hasHtml)
        return message.html;
    // Escaping has to come before the line breaks, or the inserted <br> tags would be escaped as
    // well and show up as text.
    QString text = escapeHtml(message.text);
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return text;
}

QString senderName(const MailMessage &message)
{
    return message.fromName.isEmpty() ? message.fromAddr : message.fromName;
}

} // namespace reader_actions_detail

using reader_actions_detail::senderName;

QString quotedHtml(const MailMessage &message)
{
    const L l = L::app();
    return QStringLiteral("<blockquote style=\"") + QLatin1String(palette::kQuoteStyle) +
           QStringLiteral("\"><div style=\"margin-bottom:8px\">") +
           escapeHtml(senderName(message)) + QStringLiteral(" &lt;") +
           escapeHtml(message.fromAddr) + QStringLiteral("&gt; · ") +
           escapeHtml(longDate(message.date)) + QStringLiteral("</div><div>") +
           l.t(QStringLiteral("rd_subject")) + QStringLiteral(": ") + escapeHtml(message.subject) +
           QStringLiteral("</div><div>") + l.t(QStringLiteral("rd_to")) + QStringLiteral(": ") +
           escapeHtml(message.to) + QStringLiteral("</div><br>") +
           reader_actions_detail::bodyOf(message, true) + QStringLiteral("</blockquote>");
}

// Forward and new mail start without recipients. A reply goes to the reply-to address, or to the
// sender when that is blank, even if it is the user's own. Other modes also copy in the remaining
// recipients. Addresses are trimmed and lowercased, so comparisons ignore case.
ReplyRecipients replyRecipients(const MailMessage &message, ComposeMode mode,
                                const QString &ownEmail)
{
    ReplyRecipients out;
    if (mode == ComposeMode::Forward || mode == ComposeMode::NewMail)
        return out;
    const QString me = ownEmail.trimmed().toLower();
    const QString sender =
        (message.replyTo.trimmed().isEmpty() ? message.fromAddr : message.replyTo)
            .trimmed()
            .toLower();
    if (mode == ComposeMode::Reply) {
        out.to = sender;
        return out;
    }
    // When the user wrote the message, "to" stays empty and the others still land in cc.
    if (!sender.isEmpty() && sender != me)
        out.to = sender;
    QStringList cc;
    // Starting with both addresses keeps the user and the sender out of cc, and adding each one
    // taken drops repeats. With own address A, sender B and recipients A, b, C, c, the result is
    // to "b" and cc "c".
    QSet<QString> taken{me, sender};
    for (const QString &each : message.allRecipients) {
        const QString address = each.trimmed().toLower();
        if (address.isEmpty() || taken.contains(address))
            continue;
        taken.insert(address);
        cc.append(address);
    }
    out.cc = cc.join(QStringLiteral(", "));
    return out;
}

kjson::Object composeValues(const MailMessage &message, ComposeMode mode, const QString &ownEmail,
                            const std::optional<QString> &aiDraft)
{
    const ReplyRecipients recipients = replyRecipients(message, mode, ownEmail);
    kjson::Object values{
        {"mode", kjson::jstr(composeModeName(mode))},
        {"to", kjson::jstr(recipients.to)},
        {"cc", kjson::jstr(recipients.cc)},
        {"subject", kjson::jstr((mode == ComposeMode::Forward ? QStringLiteral("Fwd: ")
                                                              : QStringLiteral("Re: ")) +
                                baseSubject(message.subject))},
        {"quotedHtml", kjson::jstr(quotedHtml(message))},
        {"source", messageJson(message)},
        {"attachments", kjson::Array()}};
    // The key is there only when a draft was given, so a reader of these values can tell no draft
    // from an empty one.
    if (aiDraft) {
        QString body = escapeHtml(*aiDraft);
        body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        values["bodyHtml"] = kjson::jstr(body);
    }
    return values;
}

QString printableHtml(const MailMessage &message, bool allowRemote)
{
    const L l = L::app();
    // The copy opens in a browser from disk: nothing in it may run or call home.
    QString body;
    if (!message.html.isEmpty()) {
        body = sanitizeMailHtml(message.html);
        if (!allowRemote) {
            static const QRegularExpression parked(
                QStringLiteral("\\sdata-ksrc\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                QRegularExpression::CaseInsensitiveOption);
            // blockRemote() has to run before the removal, which then takes out the data-ksrc
            // attributes, whether quoted or bare, together with the space before them.
            body = MailBodyView::blockRemote(body);
            body.remove(parked);
        }
    } else {
        body = reader_actions_detail::bodyOf(message, false);
    }
    // The policy backs up the changes to the markup: everything is refused but inline styles and
    // images. Embedded data: images work in both cases, those from the network only with
    // allowRemote.
    const QString policy =
        allowRemote
            ? QStringLiteral("default-src 'none'; img-src data: http: https:; "
                             "style-src 'unsafe-inline'")
            : QStringLiteral("default-src 'none'; img-src data:; style-src 'unsafe-inline'");
    QString meta = QStringLiteral("<b>") + escapeHtml(senderName(message)) +
                   QStringLiteral("</b> &lt;") + escapeHtml(message.fromAddr) +
                   QStringLiteral("&gt;<br>") + escapeHtml(longDate(message.date));
    if (!message.to.isEmpty())
        meta += QStringLiteral("<br>") + l.t(QStringLiteral("rd_to")) + QStringLiteral(": ") +
                escapeHtml(message.to);
    // Only the visible heading gets the "no subject" text; the page's title stays empty then.
    const QString heading =
        message.subject.isEmpty() ? l.t(QStringLiteral("rd_no_subject")) : message.subject;
    return QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                          "<meta http-equiv=\"Content-Security-Policy\" content=\"") +
           policy + QStringLiteral("\"><title>") + escapeHtml(message.subject) +
           QStringLiteral("</title><style>body{font-family:system-ui,Roboto,Arial,sans-serif") +
           QLatin1String(palette::kPrintStyle) + QStringLiteral("</style></head><body><h1>") +
           escapeHtml(heading) + QStringLiteral("</h1><div class=\"meta\">") + meta +
           QStringLiteral("</div>") + body + QStringLiteral("</body></html>");
}

QString printFileName(const QString &subject)
{
    QString name = subject.isEmpty() ? QStringLiteral("email") : subject;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        // ASCII letters, digits, "_", "." and "-" are kept, as is white space; anything else
        // becomes "_", so "Olá: 1/2" turns into "Ol__ 1_2.html".
        const bool keep =
            (u < 128 && (c.isLetterOrNumber() || u == '_' || u == '.' || u == '-')) || c.isSpace();
        if (!keep)
            c = QLatin1Char('_');
    }
    // The cut comes before the suffix, so the name has at most 45 characters and never loses its
    // ending.
    return name.left(40) + QStringLiteral(".html");
}

// These are route names of the web mail and not texts to translate. The fixed folders are compared
// first, since the "INBOX." prefix below would turn them into tags. A folder outside that scheme
// opens the inbox.
QString webViewOf(const QString &folder)
{
    if (folder == u"INBOX")
        return QStringLiteral("inbox");
    if (folder == u"INBOX.Sent")
        return QStringLiteral("enviados");
    if (folder == u"INBOX.Drafts")
        return QStringLiteral("rascunhos");
    if (folder == u"INBOX.spam")
        return QStringLiteral("spam");
    if (folder == u"INBOX.Trash")
        return QStringLiteral("lixeira");
    // mid(6) drops "INBOX.", so "INBOX.Work" gives "tag/Work". A slash in the name is encoded as
    // %2F and cannot be taken for the one before the uid.
    if (folder.startsWith(u"INBOX."))
        return QStringLiteral("tag/") +
               QString::fromLatin1(QUrl::toPercentEncoding(folder.mid(6), "!*'()"));
    return QStringLiteral("inbox");
}

QUrl webAddressOf(const QString &base, const QString &folder, qint64 uid)
{
    QString root = base;
    // Trailing slashes are removed so that exactly one stands before the "#". Folder "INBOX.Work"
    // and uid 7 then end in "/#tag/Work/7".
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return QUrl(root + QStringLiteral("/#") + webViewOf(folder) + QLatin1Char('/') +
                    QString::number(uid),
                QUrl::StrictMode);
}

QString mailWebUrl()
{
    return QString::fromUtf8(brisel::build::kMailWebUrl);
}

QString folderChip(const QString &path, const L &l)
{
    if (path == u"INBOX")
        return l.t(QStringLiteral("folder_inbox"));
    if (path == u"INBOX.Sent")
        return l.t(QStringLiteral("folder_sent"));
    if (path == u"INBOX.Drafts")
        return l.t(QStringLiteral("folder_drafts"));
    if (path == u"INBOX.spam")
        return l.t(QStringLiteral("folder_spam"));
    if (path == u"INBOX.Trash")
        return l.t(QStringLiteral("folder_trash"));
    static const QRegularExpression separators(QStringLiteral("[./]"));
    // Shows only the last part of the path, so "INBOX.Clients/North" gives "North". Splitting
    // yields at least one part, even for an empty path, so last() has something to return.
    return path.split(separators).last();
}

// The labels are fixed Portuguese and do not follow the kit's language. Empty "to" and "cc" and a
// missing date leave out their lines, and the date is given in local time.
QString aiThreadText(const MailMessage &message)
{
    QString out = QStringLiteral("Assunto: ") + message.subject + QStringLiteral("\nDe: ") +
                  message.fromName + QStringLiteral(" <") + message.fromAddr + QLatin1Char('>');
    if (!message.to.isEmpty())
        out += QStringLiteral("\nPara: ") + message.to;
    if (!message.cc.isEmpty())
        out += QStringLiteral("\nCc: ") + message.cc;
    if (message.date)
        out += QStringLiteral("\nData: ") +
               message.date->toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return out + QStringLiteral("\n\n") + message.text;
}

QString guessLanguage(const MailMessage &message)
{
    QString s = message.subject + QLatin1Char('\n') + message.text;
    // Bounds the work on long messages; the subject comes first and so is kept ahead of the text.
    if (s.size() > 16000)
        s.truncate(16000);
    if (s.trimmed().isEmpty())
        return {};
    qsizetype japanese = 0;
    for (const QChar c : std::as_const(s)) {
        const char16_t u = c.unicode();
        // Counts kana and the range of Han characters, so text written in Han characters alone is
        // taken for "jp" too.
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF))
            ++japanese;
    }
    // Up to 80 characters two hits are enough; beyond that it takes 2.5 percent, such as 5 of 200
    // or 400 of 16000.
    if (double(japanese) >= std::max(2.0, 0.025 * double(s.size())))
        return QStringLiteral("jp");
    // Words are looked up with a space on both sides, so the padding lets the very first and the
    // very last word match. Each listed word counts once, however often it occurs.
    const QString p = QLatin1Char(' ') + s.toLower() + QLatin1Char(' ');
    const auto score = [&p](std::initializer_list<const char *> words) {
        int n = 0;
        for (const char *word : words) {
            if (p.contains(QLatin1Char(' ') + QString::fromUtf8(word) + QLatin1Char(' ')))
                ++n;
        }
        return n;
    };
    int pt = score({"não", "você", "obrigado", "obrigada", "prezado", "bom dia", "boa tarde",
                    "segue", "anexo", "estamos", "para", "que", "de"});
    const QString lower = s.toLower();
    // One accented letter is worth 2, enough to pass the final threshold alone; the break keeps
    // further ones from adding more.
    for (const QChar c : QStringLiteral("ãõçáéíóú")) {
        if (lower.contains(c)) {
            pt += 2;
            break;
        }
    }
    const int en = score({"the", "and", "your", "you", "please", "attached", "regards", "hello",
                          "this", "is", "are", "with"});
    // "para sa" also scores "para" for Portuguese, but "sa" and the pair give 2 here against 1
    // there.
    const int tl = score({"mga", "ang", "ng", "sa", "ay", "ito", "salamat", "po", "kayo", "para sa",
                          "namin", "ninyo"});
    QString best = QStringLiteral("pt");
    int top = pt;
    // Only a higher score replaces the current best, so ties go to pt before en and en before tl.
    if (en > top) {
        best = QStringLiteral("en");
        top = en;
    }
    if (tl > top) {
        best = QStringLiteral("tl");
        top = tl;
    }
    // A single matching word is too little to name a language, so the result is empty.
    return top >= 2 ? best : QString();
}

// The kit's codes differ from the translation codes: "ja" becomes "jp" and "fil" becomes "tl".
// Anything unknown falls back to Portuguese, as targetLabel() does.
QString translationTarget(const QString &kitCode)
{
    if (kitCode == u"ja")
        return QStringLiteral("jp");
    if (kitCode == u"fil")
        return QStringLiteral("tl");
    if (kitCode == u"en")
        return QStringLiteral("en");
    return QStringLiteral("pt");
}

const QList<std::pair<QString, QString>> &translationTargets()
{
    static const QList<std::pair<QString, QString>> targets{
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("jp"), QStringLiteral("日本語")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("tl"), QStringLiteral("Tagalog")}};
    return targets;
}

QString targetLabel(const QString &target)
{
    for (const auto &[code, name] : translationTargets()) {
        if (code == target)
            return name;
    }
    return QStringLiteral("Português");
}

std::optional<AiResult> cachedTranslation(const MailMessage &message, const QString &target)
{
    const auto &cache = reader_actions_detail::translations();
    const auto found = cache.constFind(reader_actions_detail::translationKey(message, target));
    if (found == cache.constEnd())
        return std::nullopt;
    // Returns a copy, so the caller's result survives a later clearTranslations().
    return *found;
}

void keepTranslation(const MailMessage &message, const QString &target, const AiResult &result)
{
    // A second result for the same message and target replaces the first.
    reader_actions_detail::translations().insert(
        reader_actions_detail::translationKey(message, target), result);
}

void clearTranslations()
{
    reader_actions_detail::translations().clear();
}

} // namespace velmail
