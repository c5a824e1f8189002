#pragma once

#include "kits/notify/notify.h"
#include "kits/notify/push_backend.h"
#include "ui/runtime/screen.h"

#include <QHash>

#include <QCoro/QCoroTask>

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

/// The notification settings page: one card per category with a push and an e-mail switch,
/// and a card telling whether push works on this device. The server owns the preferences: the
/// page shows the document the backend loads and saves every flip at once, confirming it with
/// the answer or putting the switch back with a red snack bar. A `KScreen`: every load (F5 or
/// Ctrl+R reloads) shows the spinner, reads the document and the push status again, and a
/// failed one shows the failed-load pane with the page's own sentence and a retry.
///
/// Created by its host (pushed on a navigator); owns its backend. UI thread; answers that
/// arrive after the page closed are dropped.
class VelmarNotificationSettingsScreen final : public KScreen {
    Q_OBJECT
public:
    using StatusFn = std::function<QCoro::Task<std::optional<VelmarPushAuthorization>>()>;
    using RequestFn = std::function<QCoro::Task<void>()>;

    /// `status` and `request` default to the `VelmarPush` facade.
    VelmarNotificationSettingsScreen(std::shared_ptr<VelmarPushBackend> backend,
                                     const QString &lang, StatusFn status = {},
                                     RequestFn request = {}, QWidget *parent = nullptr);
    ~VelmarNotificationSettingsScreen() override;

    /// The document shown (an empty object before the first load).
    [[nodiscard]] const boost::json::object &document() const { return m_document; }
    [[nodiscard]] const VelmarPushTexts &texts() const { return m_texts; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    QCoro::Task<void> checkPermission();
    QCoro::Task<void> enablePush();
    QCoro::Task<void> toggle(QString key, QString channel, bool value);

    /// Shows `document` when it answers a newer request than the one shown, with the flips
    /// still waiting for their answers laid over it.
    bool adopt(boost::json::object document, const KLoadTicket &request);

    void rebuild();
    QWidget *deviceCard();
    QWidget *categoryCard(const boost::json::object &category, const boost::json::object *labels);

    std::shared_ptr<VelmarPushBackend> m_backend;
    VelmarPushTexts m_texts;
    StatusFn m_status;
    RequestFn m_request;

    boost::json::object m_document;
    bool m_hasDocument = false;
    std::optional<VelmarPushAuthorization> m_permission;
    bool m_permissionKnown = false;

    /// Every load and save takes a ticket of the load cycle's "document" lane, whose numbers
    /// order them; answers to older requests than the shown one do not replace the document
    /// (they arrive late, so they may predate a flip already saved). Not newest-wins: an answer
    /// older than the one adopted is not taken, a newer one of either kind is.
    struct Flip {
        int seq;
        QString key;
        QString channel;
        bool value;
    };
    /// The "document" ticket of the request whose answer is shown.
    KLoadTicket m_shownDocument;
    std::vector<Flip> m_pending;
    /// "<key>/<channel>" → the number of its newest flip.
    QHash<QString, int> m_lastFlip;

    QLabel *m_title = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_list = nullptr;
};
