#pragma once

#include "core/json.h"
#include "screens/sales/model/lead_detail_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class KAppBar;
class KLoading;
class QAbstractButton;
class QScrollArea;
class QStackedLayout;

/// The small readings of a lead's page.
namespace leaddetail {
/// The history avatar's letter: the first code point of `actor` (a surrogate pair stays
/// whole), "?" when it is empty.
[[nodiscard]] QString avatarLetter(const QString &actor);
/// The value of pipeline step 4: the linked task count and the one/many text.
[[nodiscard]] QString taskCountText(qint64 count, const QString &one, const QString &many);
/// A task's owners joined with ", "; `notSet` when there are none.
[[nodiscard]] QString owners(const QStringList &names, const QString &notSet);
} // namespace leaddetail

/// One lead of the sales pipeline in full: the dark hero with its status and contact chips, the
/// four-step pipeline, the actions panel (approve, archive, restore, budget and demand links,
/// conversion into a client, the lead's web pages) and the sections: overview, needs, visit
/// plan, attachments, analysis, linked tasks, visits, history and comments with their composer.
///
/// Opened from the leads list and by route "lead" (values "lead", "title", "initialTab"). Every
/// change posts through the leads page's poster and reloads the page; the screen closes with a
/// boolean: true when the lead changed while open. Loads carry the screen's ticket, so an older
/// answer never replaces a newer page; a failed load shows the failed-load pane, also over a
/// page shown before. Nothing is stored on the device. Owned by its navigator page; UI thread.
class LeadDetailScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which the sections stand in two columns.
    static constexpr int kWideFrom = 900;
    /// The width from which the pipeline shows four tiles per row.
    static constexpr int kFourTilesFrom = 700;

    explicit LeadDetailScreen(QString id, QString title = {}, QString initialTab = {},
                              QWidget *parent = nullptr);

    [[nodiscard]] QString leadId() const { return m_id; }
    [[nodiscard]] const std::optional<LeadDetailPage> &page() const { return m_page; }
    [[nodiscard]] bool changed() const { return m_changed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString titleText() const;
    /// The page's text for `key` (the key itself when the page has none).
    [[nodiscard]] QString t(const QString &key) const;
    /// The comment being written and the correction flag (they survive reloads).
    [[nodiscard]] QString commentText() const { return m_comment; }
    [[nodiscard]] bool correctionAsked() const { return m_correction; }

    /// Posts `body` with the lead's id added, busy meanwhile; on success marks the lead changed
    /// and reloads. True when the server accepted it (false also when the screen went).
    QCoro::Task<bool> post(kjson::Object body);
    /// Confirms one of the lead actions ("lead_approve", …) and posts it.
    QCoro::Task<void> act(QString action);
    /// Sends the composer's comment; clears it after a successful send.
    QCoro::Task<void> sendComment();
    QCoro::Task<void> resolveComment(qint64 commentId);
    /// Opens a linked task and reloads the lead when it closes.
    QCoro::Task<void> openTask(qint64 taskId);
    /// Closes the page with the changed flag (what back does).
    void goBack();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] bool canManage() const;
    void render();
    void queueRender();
    void setBusy(bool busy);
    void syncSend();
    QWidget *hero();
    QWidget *stages();
    QWidget *actions();
    QWidget *section(const QString &name, const QString &icon, const QString &title,
                     const QColor &color, QWidget *body, QWidget *trailing = nullptr);
    QAbstractButton *webLink(const QString &label, const char *key);
    QWidget *files(const QList<LeadFile> &list, const QString &name);
    QWidget *overview();
    QWidget *need();
    QWidget *visit();
    QWidget *attachments();
    QWidget *analysis();
    QWidget *tasks();
    QWidget *visits();
    QWidget *history();
    QWidget *comments();

    QString m_id;
    QString m_title;
    QString m_initialTab;
    std::optional<LeadDetailPage> m_page;
    bool m_changed = false;
    bool m_busy = false;
    bool m_wide = false;
    bool m_fourTiles = false;
    bool m_backHandled = false;
    bool m_renderQueued = false;
    QString m_comment;
    bool m_correction = false;

    KScreenFrame m_frame;
    QPointer<QAbstractButton> m_send;
};
