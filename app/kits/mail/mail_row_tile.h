#pragma once

// One painted row of a message list: who the mail is with, the subject and snippet, the date
// and its marks, in the list's selection look.

#include "kits/mail/brand.h"
#include "kits/mail/model.h"

#include <QDateTime>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

namespace velmail {

/// Folders whose rows are about their recipients: exactly "INBOX.Sent" and "INBOX.Drafts".
[[nodiscard]] bool isSentSide(const QString &folder);

/// The texts of one row. Pure value; UI thread (reads the kit's texts).
struct MailRowTexts {
    bool sentSide = false;
    /// "To:" on the sent side, else empty.
    QString prefix;
    QString name;
    /// The "via" part of the counterpart, as shown ("via Forms").
    std::optional<QString> via;
    /// " +2" for a mail to three people on the sent side, else empty.
    QString plus;
    /// The subject, or "—".
    QString subject;
    QString snippet;
    QString date;
    QString avatarName;
    QString avatarEmail;

    [[nodiscard]] static MailRowTexts of(const MailRow &row, const QString &folder,
                                         const QDateTime &now = QDateTime::currentDateTime());
    /// The first line as read: "To: Rui +2", "Ana Lima · via Forms".
    [[nodiscard]] QString firstLine() const;
    /// "Subject — snippet" (the snippet only when there is one).
    [[nodiscard]] QString secondLine() const;
};

/// How one row is drawn: its texts, the conversation's size and the list's state for it.
struct MailRowState {
    int count = 1;
    bool selected = false;
    bool selecting = false;
    bool active = false;
};

/// The painting of a mail row (a conversation's head, or one message of search results).
/// Stateless; the list calls it from its delegate. UI thread.
class MailRowTile final {
public:
    MailRowTile() = delete;

    static constexpr int kHeight = 64;

    /// The avatar's slot inside a row drawn in `rect` (where its tap toggles the selection).
    [[nodiscard]] static QRect avatarRect(const QRect &rect);
    /// Draws the row in `rect`; `photo` over the avatar when there is one.
    static void paint(QPainter &painter, const QRect &rect, const MailRow &row,
                      const MailRowTexts &texts, const MailRowState &state, const Tokens &tokens,
                      const QPixmap &photo = {});
};

} // namespace velmail
