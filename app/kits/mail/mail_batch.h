#pragma once

// Bulk actions on many messages: the records of the service's "action/batch" call and the
// helpers the mailbox screens share (folder tests, the selection summary, the confirmations,
// the "done" message with its undo).

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class KChipButton;

namespace velmail {

class L;
class MailApi;
struct Tokens;

/// The messages of one folder. Plain value; any thread.
struct BatchItem {
    QString folder = QStringLiteral("INBOX");
    QList<qint64> uids;
    /// Where the messages go (in undo items: where they go back to).
    std::optional<QString> dest;

    [[nodiscard]] static BatchItem fromJson(const kjson::Object &json);
    [[nodiscard]] kjson::Object toJson() const;
    /// Message keys ("<folder>::<uid>", split at the last "::") grouped by folder in the order
    /// the folders first appear; keys without "::" or with a uid below 1 are skipped.
    [[nodiscard]] static QList<BatchItem> fromKeys(const QStringList &keys);
    [[nodiscard]] static qint64 total(const QList<BatchItem> &items);
};

/// The service's answer to a bulk action. Plain value; any thread.
struct BatchResult {
    QString op;
    QList<BatchItem> items;
    QList<BatchItem> undo;
    qint64 count = 0;
    std::optional<qint64> conversations;
    bool undoable = false;

    [[nodiscard]] static BatchResult fromJson(const kjson::Object &json);
    /// The message keys of all items, in order, each once.
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] bool canUndo() const { return undoable && !undo.isEmpty(); }
    /// The keys that left the list acted on: all for "delete", none for a flag action, else
    /// those of items whose folder is the destination of an undo item.
    [[nodiscard]] QStringList goneKeys(const QString &action) const;
};

/// The bulk actions' shared helpers and their one state, the counter of successful undos
/// (`changed`, which listing screens watch). Process-wide; UI thread.
class MailBatch final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static MailBatch &instance();
    /// Successful undos so far.
    [[nodiscard]] int changed() const { return m_changed; }

    /// The last piece after "." or "/", trimmed and lower-cased, is "archive", "archives",
    /// "arquivo" or "all mail".
    [[nodiscard]] static bool isArchive(const QString &path);
    /// Exactly "INBOX.Trash".
    [[nodiscard]] static bool isTrash(const QString &path);
    /// "read", "unread", "star", "unstar".
    [[nodiscard]] static bool isFlag(const QString &action);
    [[nodiscard]] static QString msgs(const L &l, qint64 n);
    [[nodiscard]] static QString convs(const L &l, qint64 n);
    /// "{c} {convs} · {m} {msgs}", or with "counting…" while no message count is known.
    [[nodiscard]] static QString selectionSummary(const L &l, qint64 conversations,
                                                  std::optional<qint64> messages);
    [[nodiscard]] static QString doneText(const L &l, const QString &action, qint64 n);
    static QCoro::Task<bool> confirmSpam(QWidget *context, qint64 n);
    static QCoro::Task<bool> confirmDeleteForever(QWidget *context, qint64 n);
    /// The "done" snack bar of an action in `context`'s window: with an undo (10 s, "Undo" in
    /// the kit's light blue) when the result can be undone, else plain for 3 s.
    static void showDone(QWidget *context, MailApi &api, const QString &action,
                         const BatchResult &result, std::function<void()> onUndone = {});

Q_SIGNALS:
    void changedCountChanged(int changed);

private:
    MailBatch() = default;
    void bumpChanged();

    int m_changed = 0;
};

/// The pill button of the reader's selection bar, a `KChipButton` in `palette::kBatchChip`:
/// `icon` of the kit's line icons and `label` in `tokens.ink` inside a line in `tokens.border`,
/// or in red on red (`palette::kDanger`) when `danger`. Without `onTap` it is disabled, its label
/// and icon in the border's colour inside the plain line. Only as wide as it needs; narrower,
/// its label wraps and it grows in height. Owned by `parent`; UI thread.
[[nodiscard]] KChipButton *batchChip(const QString &icon, const QString &label,
                                     std::function<void()> onTap, bool danger, const Tokens &tokens,
                                     QWidget *parent = nullptr);

} // namespace velmail
