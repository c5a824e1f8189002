#pragma once

// The mail kit's address book: the account's contacts with a search, five filter chips with
// counts, letter sections with a jump rail, a write button per contact, the detail of a
// contact, a new contact, and the import and export of the whole book.

#include "kits/mail/contacts_logic.h"
#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"

#include <QDate>
#include <QList>
#include <QListView>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>

struct KScreenFrame;
class KLoading;
class QLineEdit;
class QStackedLayout;
class QToolButton;

class KChipButton;

namespace velmail {

class ContactListModel;
class ContactOwnPhotos;
class MailPhotoCache;

/// The list of one search and filter: section headers (34 px) and contact rows (64 px) painted
/// by its delegate. A tap on a row emits `opened`, on its write button `written`. UI thread.
class ContactListView final : public QListView {
    Q_OBJECT
public:
    explicit ContactListView(QWidget *parent = nullptr);
    void setContacts(QList<Contact> visible);
    [[nodiscard]] const QList<Contact> &contacts() const;
    [[nodiscard]] const ContactSections &sections() const;
    /// Where the write button of the row of `index` is, in viewport coordinates.
    [[nodiscard]] QRect writeButtonRect(const QModelIndex &index) const;
    /// Scrolls without animation to `offset`, clamped to the list's range.
    void jumpTo(int offset);

Q_SIGNALS:
    void opened(int contact);
    void written(int contact);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ContactListModel *m_model;
    MailPhotoCache *m_avatars;
    ContactOwnPhotos *m_photos;
};

/// The jump rail: the initials spread evenly over its height; a tap or a vertical drag picks
/// one and hands its offset to `onJump`. UI thread.
class ContactRail final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 24;
    ContactRail(QList<std::pair<QString, int>> offsets, std::function<void(int)> onJump,
                QWidget *parent = nullptr);
    [[nodiscard]] const QList<std::pair<QString, int>> &offsets() const { return m_offsets; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pick(qreal y);
    QList<std::pair<QString, int>> m_offsets;
    std::function<void(int)> m_onJump;
};

/// The address book (`velmail::ContactsScreen`, no arguments; the mail drawer opens it). Loads
/// `MailApi::allContacts` (the JSON cache serves when the service cannot be reached); only the
/// newest load's outcome shows, a failed load or reload shows the kit's error pane with a
/// retry. The pull, F5 and Ctrl+R reload. Import and export run one at a time: the export is
/// saved in the kit's private directory (0600) and offered to be saved or opened; an import
/// file above 25 MiB is refused unread. A `KScreen`; owned by its navigator; UI thread; calls
/// still running when it closes end without touching it.
class ContactsScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit ContactsScreen(QWidget *parent = nullptr);
    ~ContactsScreen() override;

    [[nodiscard]] const QList<Contact> &contacts() const { return m_contacts; }
    [[nodiscard]] const std::map<QString, qint64> &counts() const { return m_counts; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString filter() const { return m_filter; }
    [[nodiscard]] QString query() const { return m_query; }
    /// The contacts the search and the filter keep now.
    [[nodiscard]] QList<Contact> visible() const;
    [[nodiscard]] ContactListView *list() const { return m_list; }
    /// The rail, or null while it is not shown.
    [[nodiscard]] ContactRail *rail() const { return m_rail; }
    /// The chip of a filter key.
    [[nodiscard]] KChipButton *chip(const QString &key) const;

    void setFilter(const QString &key);
    void setSearch(const QString &text);
    /// The day the export's file is named after (today unless a test sets one).
    void setToday(QDate day) { m_today = day; }

    QCoro::Task<void> exportContacts(QString format);
    QCoro::Task<void> importContacts();
    QCoro::Task<void> openDetail(QString email);
    QCoro::Task<void> newContact();
    /// Pushes the composer for a new mail to the contact.
    void compose(const Contact &contact);

Q_SIGNALS:
    /// An import or export ended (its toast shown), or was refused or given up.
    void transferEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    void refreshChips();
    void setBusy(bool busy);

    KScreenFrame *m_frame = nullptr;
    QWidget *m_toolbar = nullptr;
    KLoading *m_busyBar = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_new = nullptr;
    QWidget *m_content = nullptr;
    QStackedLayout *m_stack = nullptr;
    ContactListView *m_list = nullptr;
    ContactRail *m_rail = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_listHost = nullptr;
    std::map<QString, KChipButton *> m_chips;
    QList<Contact> m_contacts;
    std::map<QString, qint64> m_counts;
    QString m_query;
    QString m_filter = QStringLiteral("all");
    QDate m_today;
    bool m_busy = false;
    bool m_loaded = false;
};

} // namespace velmail
