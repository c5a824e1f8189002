#pragma once

// The mail home's navigation: accounts, folders, the user's own folders and the storage use.

#include "core/json.h"
#include "kits/mail/model.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <optional>

class QVBoxLayout;

namespace velmail {

/// The storage use of a mailbox as the drawer shows it. Pure value.
struct QuotaLook {
    qint64 used = 0;
    qint64 limit = 0;
    bool unlimited = true;
    /// `used` / `limit` kept between 0 and 1; 0 when unlimited.
    double ratio = 0.0;

    /// From the service's "quota" map: unlimited when "unlimited" is true, the limit is
    /// missing or below 1.
    [[nodiscard]] static QuotaLook of(const kjson::Object &quota);
    /// Red above 0.95, amber above 0.8, else `accent`.
    [[nodiscard]] QColor barColor(const QColor &accent) const;
    /// The used size, or "<used> / <limit>".
    [[nodiscard]] QString text() const;
};

/// The folder drawer: the accounts (when there are several) with switching, the five built-in
/// folders with the home's unread counts, the scheduled sends, the user's folders (indented by
/// depth, in their colours) with the button that manages them, contacts, calendar, the
/// assistant when the account has one, and the storage use at its foot. Embedded it is the
/// wide home's side column; otherwise the slide-in drawer (296 px, with the brand's header),
/// made at every opening and closed by a pick. Loads its folders and quota itself; a failure
/// keeps what it had. Owned by its parent (or the overlay); UI thread.
class FolderDrawer final : public QWidget {
    Q_OBJECT
public:
    using OnPick = std::function<void(const QString &path, const QString &name)>;
    static constexpr int kWidth = 296;

    FolderDrawer(bool embedded, QString current, std::map<QString, FolderCount> counts,
                 OnPick onPick, std::function<void()> onChanged, QWidget *parent = nullptr);

    /// The widget whose navigator the drawer's pages open on (the home; the drawer itself by
    /// default).
    void setAnchor(QWidget *anchor) { m_anchor = anchor; }
    void setCurrent(const QString &current);
    void setCounts(const std::map<QString, FolderCount> &counts);
    /// Folders, then the quota; failures keep the last values.
    QCoro::Task<void> load();

    [[nodiscard]] bool embedded() const { return m_embedded; }
    [[nodiscard]] const QList<MailFolder> &tags() const { return m_tags; }
    [[nodiscard]] bool switching() const { return m_switching; }
    [[nodiscard]] const std::optional<kjson::Object> &quota() const { return m_quota; }

    /// The built-in folders in drawer order: path, icon, label key.
    struct BuiltIn {
        const char *path;
        const char *icon;
        const char *label;
    };
    [[nodiscard]] static const QList<BuiltIn> &builtIns();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void pick(const QString &path, const QString &name);
    void closeDrawer();
    void open(const QString &className, bool reloadAfter);
    QCoro::Task<void> switchTo(QString address);
    QCoro::Task<void> openAndWait(QString className, bool reloadAfter);

    bool m_embedded;
    QString m_current;
    std::map<QString, FolderCount> m_counts;
    OnPick m_onPick;
    std::function<void()> m_onChanged;
    QList<MailFolder> m_tags;
    std::optional<kjson::Object> m_quota;
    bool m_switching = false;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_anchor;
};

} // namespace velmail
