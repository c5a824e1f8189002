#pragma once

// What the reader hands a message on with, as plain functions (the composer's modes, subject
// rule and message JSON are the composer's, compose_screen.h): the composer's values for a
// reply, a reply to all or a forward (recipients, subject, quote), the printable copy and its
// file name, the web client's address of a message, a folder's display name, and the AI's
// thread text, language guess and translation target with the translations kept for the run.

#include "core/json.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/model.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace velmail {

class L;

/// The quoted message: one `blockquote` with the sender, the date, the subject, the recipients
/// and the body (its HTML, or its plain text with line breaks when the HTML is blank). UI
/// thread (dates in the kit's language).
[[nodiscard]] QString quotedHtml(const MailMessage &message);

/// To and Cc of a reply (`replyTo` before the sender) or a reply to all (the recipients in lower
/// case, each once, without the user's `ownEmail` or the sender); both empty for a forward.
struct ReplyRecipients {
    QString to;
    QString cc;
};
[[nodiscard]] ReplyRecipients replyRecipients(const MailMessage &message, ComposeMode mode,
                                              const QString &ownEmail);

/// The composer's values for `message` in `mode`: "mode", "to", "cc", "subject" ("Re: " or
/// "Fwd: " and the base subject), "bodyHtml" (only with an AI draft: escaped, line breaks as
/// "<br>"), "quotedHtml", "source" (the message as the service gives it) and "attachments"
/// (empty). UI thread.
[[nodiscard]] kjson::Object composeValues(const MailMessage &message, ComposeMode mode,
                                          const QString &ownEmail,
                                          const std::optional<QString> &aiDraft = {});

/// The printable copy: one document with its own style sheet, a content security policy that
/// lets nothing load (pictures only from `data:`, and from the web when `allowRemote`), the
/// subject, the sender, the date, the recipients and the cleaned body. UI thread.
[[nodiscard]] QString printableHtml(const MailMessage &message, bool allowRemote);
/// The subject ("email" when empty) with every character other than ASCII letters, digits,
/// "_", white space, "." and "-" replaced by "_", cut to 40 characters, and ".html". Pure.
[[nodiscard]] QString printFileName(const QString &subject);

/// The web client's view of a folder: "inbox", "enviados", "rascunhos", "spam", "lixeira", or
/// "tag/" and the rest after "INBOX." encoded as a URI component. Pure.
[[nodiscard]] QString webViewOf(const QString &folder);
/// `base` "/#" view "/" uid.
[[nodiscard]] QUrl webAddressOf(const QString &base, const QString &folder, qint64 uid);
/// The web client's base address (the build's setting).
[[nodiscard]] QString mailWebUrl();

/// A folder's name on the reader's cards: the system folders' texts, else the last segment of
/// the path split at "." and "/".
[[nodiscard]] QString folderChip(const QString &path, const L &l);

/// The `thread` text the AI reads: Portuguese header labels, the date in local ISO form, then
/// the plain text. Pure.
[[nodiscard]] QString aiThreadText(const MailMessage &message);
/// "jp", "pt", "en", "tl" or "" (no opinion), from the subject and the plain text. Pure.
[[nodiscard]] QString guessLanguage(const MailMessage &message);
/// The translation target of a kit language: "ja" → "jp", "fil" → "tl", "en" → "en", else "pt".
[[nodiscard]] QString translationTarget(const QString &kitCode);
/// The name of a target ("Português" for an unknown one).
[[nodiscard]] QString targetLabel(const QString &target);
/// The four targets in their order: (code, name).
[[nodiscard]] const QList<std::pair<QString, QString>> &translationTargets();

/// Translations of this run, by the kit's cache scope, the message's own folder, its uid and
/// the target. Emptied by the kit's wipe. UI thread.
[[nodiscard]] std::optional<AiResult> cachedTranslation(const MailMessage &message,
                                                        const QString &target);
void keepTranslation(const MailMessage &message, const QString &target, const AiResult &result);
void clearTranslations();

} // namespace velmail
