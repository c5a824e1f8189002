#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/mfg_payments/model/mfg_payment_page.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// A payment alert tone: "done" green, "sent" blue, anything else red; its colours (text and
/// icon, ground, line) and its icon.
struct MpAlertTone {
    KToneColors colors;
    QString icon;
};
[[nodiscard]] MpAlertTone mpAlertTone(const QString &tone);

/// One approval step as a seal box, 118 wide: the step's label in a grey band, then by state
/// the red seal ring with the seal text clipped to it ("done"), an undo arrow ("returned"), an
/// amber ("you") or grey ("now") approval mark, or an empty space; the approver on up to two
/// lines and the step's note, amber and bold while it waits for the current user. Painted;
/// stateless. Owned by its parent; UI thread.
class MpSealBox final : public QWidget {
    Q_OBJECT
public:
    explicit MpSealBox(MfgSealStep step, QWidget *parent = nullptr);

    [[nodiscard]] QString state() const { return m_step.state; }
    [[nodiscard]] bool isYours() const { return state() == u"you"; }
    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QColor border() const;
    [[nodiscard]] QColor atColor() const;

    [[nodiscard]] QSize sizeHint() const override { return QSize(118, 150); }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MfgSealStep m_step;
};

/// What the approval panel needs of its page.
struct MpApprovalHost {
    QWidget *page = nullptr;
    MfgApproval approval; ///< the statement's seals, alert, hints and actions
    kjson::Labels texts;  ///< the page's `t`
    QString portalAdmin;  ///< `web.portal_admin`
    qint64 statementId = 0;
    bool busy = false;
    /// Posts one approval action through the page (after its question was answered).
    std::function<void(kjson::Object body)> post;
};

/// The approval panel under a statement's header: heading, seal boxes, the payment alert with
/// the portal link, the hints, and the actions the server offers (submit, cancel, stamp,
/// return and revoke), each asking first. Rebuilt with the page; no state of its own.
[[nodiscard]] QWidget *mpApprovalPanel(const MpApprovalHost &host);

/// The reason question: `question` above a field (at most 400 characters, focused) with
/// `hint`, "common_cancel" and a red confirm labelled `confirm`, enabled only while the
/// trimmed text is not empty. Completes with the trimmed reason, or nothing (cancel, a click
/// outside, back). View keys "mp-reason-field", "mp-reason-ok", "mp-reason-cancel". UI thread.
QCoro::Task<std::optional<QString>> mpReason(QWidget *context, QString confirm, QString hint,
                                             QString question = {});
