#pragma once

// The mail home's list: loaded rows grouped into conversations, filtered, selected, and
// painted as mail rows.

#include "kits/mail/mail_row_tile.h"
#include "kits/mail/model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>

namespace velmail {

/// The conversations of one folder: the loaded rows in the service's order, grouped by thread
/// after every change, and those that pass the filter ("all", "unread", "attach", "star") as
/// the model's rows. Holds the selection (head uids) and the row open in the reader pane.
/// UI thread.
class MailListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MailListModel(QObject *parent = nullptr);

    void setFolder(const QString &folder);
    [[nodiscard]] const QString &folder() const { return m_folder; }
    /// The first page: the rows replace the loaded ones.
    void setRows(QList<MailRow> rows);
    /// A further page, after the loaded rows.
    void appendRows(const QList<MailRow> &rows);
    /// New mail, before the loaded rows in its order.
    void prependRows(const QList<MailRow> &rows);
    [[nodiscard]] const QList<MailRow> &rows() const { return m_rows; }
    [[nodiscard]] const QList<MailThread> &threads() const { return m_threads; }

    void setFilter(const QString &filter);
    [[nodiscard]] const QString &filter() const { return m_filter; }
    /// The conversations that pass the filter, in order.
    [[nodiscard]] const QList<MailThread> &visible() const { return m_visible; }
    [[nodiscard]] static bool matches(const MailThread &thread, const QString &filter);

    [[nodiscard]] const QSet<qint64> &selected() const { return m_selected; }
    void setSelected(qint64 headUid, bool on);
    void clearSelection();
    /// The head uid of the row open in the reader pane (0: none).
    void setActiveUid(qint64 uid);
    [[nodiscard]] qint64 activeUid() const { return m_activeUid; }

    /// What the list's last item shows below the conversations: nothing, the small progress
    /// circle of a page still to come, or the text of the loaded rows ("230 / 230").
    enum class Footer { None, Progress, Text };
    void setFooter(Footer footer, const QString &text = {});
    [[nodiscard]] Footer footer() const { return m_footer; }
    [[nodiscard]] const QString &footerText() const { return m_footerText; }
    /// Whether the model row is the footer (after the conversations).
    [[nodiscard]] bool isFooter(int row) const { return row >= m_visible.size(); }

    [[nodiscard]] const MailThread &threadAt(int row) const { return m_visible.at(row); }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    void selectionChanged();

private:
    void regroup();

    QString m_folder = QStringLiteral("INBOX");
    QString m_filter = QStringLiteral("all");
    QList<MailRow> m_rows;
    QList<MailThread> m_threads;
    QList<MailThread> m_visible;
    QSet<qint64> m_selected;
    qint64 m_activeUid = 0;
    Footer m_footer = Footer::None;
    QString m_footerText;
};

/// The photos of the senders of one list, asked once per address while the list lives and
/// decoded off the UI thread; `changed` when one arrived. UI thread.
class MailPhotoCache final : public QObject {
    Q_OBJECT
public:
    explicit MailPhotoCache(int size, QObject *parent = nullptr);
    /// The photo of an address (asked the first time; null until it came).
    [[nodiscard]] QPixmap photo(const QString &name, const QString &email);

Q_SIGNALS:
    void changed();

private:
    int m_size;
    QHash<QString, QPixmap> m_photos;
    QSet<QString> m_asked;
};

/// A row being swiped sideways: its model row and how far it has moved (negative: towards the
/// start).
struct MailSwipe {
    int row = -1;
    int dx = 0;
};

/// Paints the model's conversations as mail rows, and its footer.
class MailRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kFooterHeight = 56;
    MailRowDelegate(const MailListModel *model, MailPhotoCache *photos,
                    const MailSwipe *swipe = nullptr, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    const MailListModel *m_model;
    MailPhotoCache *m_photos;
    const MailSwipe *m_swipe;
};

/// The conversation list: a tap opens, a press-and-hold (500 ms) or a right-click is the long
/// press, a tap on the avatar toggles the selection. A row dragged sideways past 40 % of its
/// width (or scrolled so on a touchpad) is swiped, after which it springs back; the view
/// keeps its scroll position when the model regroups. UI thread.
class MailListView final : public QListView {
    Q_OBJECT
public:
    explicit MailListView(MailListModel *model, QWidget *parent = nullptr);
    [[nodiscard]] MailListModel *mailModel() const { return m_model; }

Q_SIGNALS:
    void rowTapped(int row);
    void rowLongPressed(int row);
    /// The avatar's tap: the head uid and its new selection state.
    void rowToggled(int row, bool on);
    /// A row swiped past 40 % of its width: towards the end (`toEnd`) or the start.
    void rowSwiped(int row, bool toEnd);

public:
    /// The share of a row's width a swipe has to travel.
    static constexpr double kSwipeShare = 0.4;
    [[nodiscard]] const MailSwipe &swipe() const { return m_swipe; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void endSwipe();

    MailListModel *m_model;
    MailPhotoCache *m_photos;
    QTimer m_hold;
    QTimer m_wheelEnd;
    MailSwipe m_swipe;
    QPoint m_pressAt;
    int m_pressRow = -1;
    int m_keptScroll = 0;
    bool m_held = false;
    bool m_swiping = false;
};

} // namespace velmail
