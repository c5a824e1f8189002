#pragma once

// The mail kit's small helpers: toasts, failure texts, plain text of mail HTML, dates, sizes,
// the yes/no question, the keys that tap a painted row, address tests, initials and "via"
// labels. Pure unless said otherwise.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFont>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

class QKeyEvent;
class QWidget;
class VelmarWhatsNew;

namespace velmail {

class ApiError;

/// A snack bar in `context`'s window: 3 s on dark grey, or 5 s on red for a failure. Nothing
/// without a window. UI thread.
void toast(QWidget *context, const QString &text, bool error = false);
/// The text to show for a failure: the kit's words for its codes, the message when it is words
/// for people (`hasOwnWords`), or the generic sentence with the code; a `ref` in parentheses.
/// UI thread (reads the kit's texts).
[[nodiscard]] QString errText(std::exception_ptr failure);
/// Whether a failure's message is meant for people: the answer's own "message" (whatever it
/// looks like), or any other message that is no code word (the service's bare `error` word
/// such as "not_found" is one; a sentence in `error` is not). Pure.
[[nodiscard]] bool hasOwnWords(const ApiError &error);
/// Plain text of mail HTML: scripts and styles dropped, breaks and block ends as newlines,
/// tags removed, six entities decoded, at most one empty line in a row, trimmed.
[[nodiscard]] QString htmlToText(const QString &html);
[[nodiscard]] QString escapeHtml(const QString &text);
/// "yMMMEd Hm" in the kit's language, in the time's own zone; "" for none.
[[nodiscard]] QString longDate(const std::optional<QDateTime> &time);
/// Today "Hm", this year "MMMd", else "yMd", in the kit's language; "" for none.
[[nodiscard]] QString shortDate(const std::optional<QDateTime> &time,
                                const QDateTime &now = QDateTime::currentDateTime());
/// The CLDR skeleton's pattern applied to `time` in `language` (ICU).
[[nodiscard]] QString formatSkeleton(const QDateTime &time, const QString &skeleton,
                                     const QString &language);
/// Six hexadecimal digits ("#" and blanks ignored) as an opaque colour; none otherwise.
[[nodiscard]] std::optional<QColor> hexColor(const QString &text);
/// "512 B", "1.5 KB", "150 KB", "1024 TB".
[[nodiscard]] QString humanBytes(qint64 bytes);
/// `font` at `pixels` pixels (rounded to whole ones) and `weight`: the kit's texts are sized
/// in pixels so they keep their size on every screen.
[[nodiscard]] QFont sized(QFont font, qreal pixels, QFont::Weight weight = QFont::Normal);
/// An in-window question: the title, the message, "cancel" and the confirming button (red
/// words for a dangerous one). True only when confirmed. UI thread; no nested event loop.
QCoro::Task<bool> confirm(QWidget *context, QString message, QString confirmLabel, QString title,
                          bool danger = false);
/// `confirm` for a dangerous action of `owner`, a widget that signals `actionEnded()` when
/// an action is over: true when confirmed; when declined, `owner` has ended the action. False
/// too once `owner` is gone, so the caller returns without touching it.
template <typename Owner>
QCoro::Task<bool> confirmAction(Owner *owner, QString message, QString confirmLabel, QString title)
{
    QPointer<Owner> self(owner);
    QCoro::Task<bool> asking =
        confirm(owner, std::move(message), std::move(confirmLabel), std::move(title), true);
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return false;
    if (!yes)
        Q_EMIT self->actionEnded();
    co_return yes;
}
/// Return, Enter or Space: the keys that tap a focused painted row or card.
[[nodiscard]] bool isTapKey(const QKeyEvent *event);
[[nodiscard]] bool looksLikeEmail(const QString &text);
/// One or two upper-case letters, or "?".
[[nodiscard]] QString initialsOf(const QString &text);
/// (name, service) of "Name via Service" (also in parentheses, or with "経由"); (text, none)
/// otherwise.
[[nodiscard]] std::pair<QString, std::optional<QString>> splitVia(const QString &text);
/// The kit's what's-new controller ("velmail"), made on first use. UI thread.
[[nodiscard]] VelmarWhatsNew &whatsNew();

} // namespace velmail
