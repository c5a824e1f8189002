#pragma once

#include "viewers/viewer_hub.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_sources.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QAbstractButton;
class KFileViewerPicture;
class KLoading;
class KKitLabel;

/// The full-screen page that shows files: one item at a time with its name, size and date
/// label, previous and next, pictures fitted to the page. Kinds without a preview here show
/// their icon once their bytes arrived. Built with the items, the index shown first (kept
/// within the list), the language of its texts (none: the session's) and a label for the
/// title line ("<label> · <n> / <count>" beyond three items). Callers push it as a page of its
/// own (`kOpenViewer`) and use no result; Esc, the close button or back close it.
///
/// Owned by its navigator; UI thread. Each shown item loads once per showing; an answer that
/// arrives after the page closed or moved to another item is dropped.
class KFileViewerScreen final : public QWidget {
    Q_OBJECT
public:
    KFileViewerScreen(QList<KViewerItem> items, int initialIndex,
                      std::optional<QString> lang = std::nullopt, QString label = {},
                      QWidget *parent = nullptr);
    ~KFileViewerScreen() override;

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] const QList<KViewerItem> &items() const { return m_items; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString lang() const { return m_lang; }
    /// The picture shown (null when the item is no picture or has not arrived).
    [[nodiscard]] QImage picture() const;
    /// True once the shown item's bytes (or picture) arrived, or it failed.
    [[nodiscard]] bool settled() const { return m_settled; }
    [[nodiscard]] bool failed() const { return m_failed; }

    void showIndex(int index);
    void next() { showIndex(m_index + 1); }
    void previous() { showIndex(m_index - 1); }

Q_SIGNALS:
    /// The shown item finished loading (or failed).
    void itemSettled(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> loadShown(int seq);
    void applyPlan(const KViewerPlan &plan);
    void settle(bool failed, const QString &note);
    void refreshTexts();
    void closePage();
    [[nodiscard]] QString t(const char *key) const;

    QList<KViewerItem> m_items;
    int m_index = -1;
    QString m_lang;
    QString m_label;
    int m_seq = 0;
    QMetaObject::Connection m_renamed;
    bool m_settled = false;
    bool m_failed = false;

    // What the shown item says of itself (the plan may refine the item's own values).
    QString m_name;
    qint64 m_size = 0;
    QString m_created;
    KFileKind m_kind = KFileKind::other;

    KKitLabel *m_title = nullptr;
    KKitLabel *m_nameLabel = nullptr;
    KKitLabel *m_meta = nullptr;
    KKitLabel *m_note = nullptr;
    QAbstractButton *m_prev = nullptr;
    QAbstractButton *m_next = nullptr;
    KFileViewerPicture *m_picture = nullptr;
    KLoading *m_loading = nullptr;
};

/// Pushes the viewer for `items` on the program's navigator and completes when it is closed;
/// completes at once without items.
QCoro::Task<void> kOpenViewer(QList<KViewerItem> items, int index, std::optional<QString> lang,
                              QString label);

/// Pushes a viewer page made elsewhere without waiting for it to close.
void kPushViewer(KFileViewerScreen *viewer);
