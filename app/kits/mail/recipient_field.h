#pragma once

// The composer's address lines: the recipients as chips, the text still being typed, and the
// contact suggestions under the line.

#include "kits/mail/model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KFlowLayout;
class KTimer;
class QLabel;
class QLineEdit;

namespace velmail {

/// One recipient. Equal to another when the addresses are equal ignoring case. Control
/// characters (CR, LF, tab …) never stay in the name or the address, so neither can start a
/// header line of its own.
struct Recipient {
    QString email;
    QString name;
    bool hasAvatar = false;

    Recipient() = default;
    Recipient(const QString &email, const QString &name, bool hasAvatar = false);

    /// `Name <address>`, `"Name" <address>`, `<address>` or a text with an "@"; none otherwise.
    [[nodiscard]] static std::optional<Recipient> parse(const QString &text);
    [[nodiscard]] QString key() const { return email.toLower(); }
    /// "Name <address>", or the bare address without a name.
    [[nodiscard]] QString header() const;
    /// The name, else the address.
    [[nodiscard]] QString shown() const { return name.isEmpty() ? email : name; }
    bool operator==(const Recipient &other) const { return key() == other.key(); }
};

/// The recipients of one address line and the text still typed after them (the pending text).
/// Notifies `changed` when the chips change and `pendingChanged` when it rewrites the typed
/// text itself. UI thread.
class RecipientController final : public QObject {
    Q_OBJECT
public:
    /// The chips `addHeader(initial)` takes; nothing typed.
    explicit RecipientController(const QString &initial = {}, QObject *parent = nullptr);

    [[nodiscard]] const QList<Recipient> &items() const { return m_items; }
    [[nodiscard]] const QString &pending() const { return m_pending; }
    /// The typed text, as the user left it (no notification).
    void setPending(const QString &text) { m_pending = text; }

    /// False (and nothing changes) for an empty address or one already there.
    bool add(const Recipient &recipient, bool silent = false);
    /// Every piece between commas that parses, without testing its form; notifies once.
    void addHeader(const QString &header);
    /// Turns the typed text into chips; returns the pieces that are no address (left typed,
    /// joined by ", "). Nothing for a blank text, whose blanks stay.
    QStringList commitPending();
    [[nodiscard]] QString header() const;
    /// The header, then ", " and the typed text trimmed (or that text alone).
    [[nodiscard]] QString headerWithPending() const;
    void removeLast();
    void removeAt(int index);
    /// No chip and nothing typed but blanks.
    [[nodiscard]] bool isEmpty() const;

Q_SIGNALS:
    void changed();
    void pendingChanged();

private:
    QList<Recipient> m_items;
    QString m_pending;
};

/// Cc or Bcc: a small text button in the accent while on, muted otherwise.
class CcToggle final : public QWidget {
    Q_OBJECT
public:
    CcToggle(const QString &label, bool active, std::function<void()> onTap,
             QWidget *parent = nullptr);
    void setActive(bool active);
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    bool m_active;
    std::function<void()> m_onTap;
};

/// The view of one address line: a chip per recipient (avatar, name or address, remove
/// button), the typing box and the `trailing` views in one wrapping row over a divider; under
/// it "Invalid address: …" in red after a commit left text that is no address. Typing ","
/// or ";", Enter or leaving the box commits. 180 ms after the last key it asks the contacts
/// for the trimmed text and shows up to eight in a menu under the line, which floats in the
/// window and leaves the focus in the box; only the latest search's answer shows. Backspace in
/// an empty box removes the last chip (auto-repeated presses are ignored). UI thread.
class RecipientField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 180;
    static constexpr int kMaxSuggestions = 8;

    RecipientField(RecipientController *controller, const QString &hint, bool autofocus,
                   QList<QWidget *> trailing, std::function<void()> onChanged,
                   QWidget *parent = nullptr);
    ~RecipientField() override;

    void setEnabledField(bool enabled);
    [[nodiscard]] QLineEdit *input() const { return m_input; }
    [[nodiscard]] const QString &invalid() const { return m_invalid; }
    [[nodiscard]] const QList<Contact> &suggestions() const { return m_suggestions; }
    /// The suggestion menu while it shows, else null.
    [[nodiscard]] QWidget *menu() const;
    void pick(const Contact &contact);
    void commit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onInput(const QString &text);
    void search(QString query);
    QCoro::Task<void> runSearch(QString query, int sequence);
    void hideMenu();
    void showMenu();
    void changedByUser();
    void rebuild();

    RecipientController *m_controller;
    std::function<void()> m_onChanged;
    QList<QWidget *> m_trailing;
    QWidget *m_line = nullptr;
    KFlowLayout *m_flow = nullptr;
    QLineEdit *m_input = nullptr;
    QLabel *m_invalidLabel = nullptr;
    KTimer *m_debounce = nullptr;
    QPointer<QWidget> m_menu;
    QList<Contact> m_suggestions;
    QString m_invalid;
    int m_sequence = 0;
    bool m_enabled = true;
};

} // namespace velmail
