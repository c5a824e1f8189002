#pragma once

#include "core/json.h"
#include "screens/requests/requests.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QPushButton;

/// One attendance request as the server's request page describes it: a head with its number
/// and state, the person, key facts, the reason and comment, the flow step by step and the
/// people involved; and, where the server allows, buttons to review it in the approvals inbox,
/// withdraw it or delete it (each asked first), and the request's web page.
///
/// A deletion closes the screen with the result true; a withdrawal reloads it. Loads supersede
/// each other (a late answer of an earlier load is dropped); a failed load shows the
/// failed-load pane, also over a page shown before. A `person`, `facts`, `flow` or `people`
/// member of the wrong type fails the load. Owned by its navigator page; UI thread.
class AttendanceRequestDetailScreen final : public KScreen {
    Q_OBJECT
public:
    AttendanceRequestDetailScreen(QString kind, qint64 id, QWidget *parent = nullptr);
    ~AttendanceRequestDetailScreen() override;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const std::optional<RequestDetailPage> &page() const { return m_page; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString title() const;
    /// The accent of the page for a `tone`: amber, teal ("info"), cyan, else blue.
    [[nodiscard]] static QColor toneColor(const QString &tone);
    /// The colour of a flow step's dot: green "success", red "danger", amber "warning", else blue.
    [[nodiscard]] static QColor stepColor(const QString &tone);
    /// The number chip's text: "#12" for the label "#", else "<label> #12".
    [[nodiscard]] static QString numberText(const QString &label, const QString &id);

    /// Asks, then withdraws the request (the withdraw button).
    QCoro::Task<void> withdraw();
    /// Asks, then deletes the request and closes the screen (the delete button).
    QCoro::Task<void> remove();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket);
    QCoro::Task<void> run(QString url, kjson::Object body, bool pop);
    void setBusy(bool busy);
    void loadEnded();
    void render();
    QWidget *hero(const QColor &tone);
    QWidget *personCard();
    QWidget *facts();
    QWidget *reasonPanel(const QColor &tone);
    QWidget *flowPanel();
    QWidget *peoplePanel();
    QWidget *actions();

    QString m_kind;
    qint64 m_id;
    std::optional<RequestDetailPage> m_page;
    bool m_busy = false;

    KScreenFrame m_frame;
    QList<QPointer<QPushButton>> m_busyButtons;
    std::vector<KCompletion<bool>> m_loadWaiters;
};
