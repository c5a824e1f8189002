/*
 * Builds the approval panel of a statement and runs its actions. mpApprovalPanel lays out the
 * heading, the painted seal boxes, the alert, the hints and the buttons from one MpApprovalHost,
 * and each button carries a ready JSON body. A click starts `run`, which asks a yes/no question
 * or, through mpReason, for a written reason, and hands the body to the host's `post` only after a
 * positive answer. The questions are coroutines, so the page can disappear while one is open;
 * `run` therefore holds it by a QPointer and tests it again after the wait.
 */
#include "screens/mfg_payments/mp_approval.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/mfg_payments/mfg_payments_palette.h"
#include "screens/mfg_payments/mfg_payments_type.h"
#include "screens/mfg_payments/mp_kit.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/sections.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mp_approval {

// The pixmap is requested at a pixel ratio of 2 and the label scales it to its fixed size, so an
// icon of 14 still takes 14 by 14 in the layout. The label has no parent until the caller adds it
// to a layout.
QLabel *icon(const QString &name, int size, const QColor &color)
{
    auto *label = new QLabel;
    label->setPixmap(KIcons::pixmap(name, size, color, 2.0));
    label->setFixedSize(size, size);
    label->setScaledContents(true);
    return label;
}

QWidget *payAlert(const MfgPayAlert &alert, const MpApprovalHost &host)
{
    const MpAlertTone tone = mpAlertTone(alert.tone);
    QFrame *box = kFramedBox(QStringLiteral("mp-pay-alert"), tone.colors.bg, tone.colors.line, 8);
    box->setProperty("fill", tone.colors.bg);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(icon(tone.icon, 14, tone.colors.fg), 0, Qt::AlignTop);
    row->addWidget(kKitText(alert.text, mfg_payments_type::kMpApprovalAlertPx, QFont::Normal,
                            tone.colors.fg, QStringLiteral("mp-pay-alert-text")),
                   1);
    column->addLayout(row);
    if (alert.portalLink) {
        // A single "&" in a QPushButton's text marks a shortcut letter and is not shown, so each
        // one in the translated label is doubled.
        auto *link = new QPushButton(KIcons::named(QStringLiteral("badge"), tone.colors.fg),
                                     host.texts.label(QStringLiteral("mfg_pa_goto_portal_admin"))
                                         .replace(u'&', QStringLiteral("&&")));
        link->setObjectName(QStringLiteral("mp-pay-alert-portal"));
        link->setProperty("kind", QStringLiteral("text"));
        link->setCursor(Qt::PointingHandCursor);
        link->setIconSize(QSize(15, 15));
        QFont small = link->font();
        small.setPixelSize(mfg_payments_type::kPayAlertPx);
        small.setBold(true);
        link->setFont(small);
        // The address is copied because `host` is only borrowed while the panel is built, and the
        // click comes later.
        const QString address = host.portalAdmin;
        QObject::connect(link, &QPushButton::clicked, link, [address] { kOpenWeb(address); });
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    return box;
}

/// Asks, then hands the body to the page.
QCoro::Task<void> run(QPointer<QWidget> page, std::function<void(kjson::Object)> post,
                      kjson::Object body, QString question, bool danger, bool reason,
                      QString confirm, QString hint)
{
    // All parameters are taken by value: they live in the coroutine's frame, while references to
    // the caller's variables could dangle after the first wait.
    if (!page)
        co_return;
    if (reason) {
        QCoro::Task<std::optional<QString>> asking = mpReason(page.data(), confirm, hint, question);
        const std::optional<QString> typed = co_await std::move(asking);
        // Nothing typed means the question was cancelled. A page that vanished meanwhile must not
        // be posted through either, even when a reason was given.
        if (!page || !typed)
            co_return;
        // The reason joins the body prepared by the button, so the server gets it in the same map
        // as `pa_action` and the id.
        body["reason"] = kjson::jstr(*typed);
    } else {
        // Only this branch uses `danger`; `confirm` and `hint` matter only to the reason question
        // above.
        QCoro::Task<bool> asking = mpConfirm(page.data(), question, danger);
        const bool yes = co_await std::move(asking);
        if (!page || !yes)
            co_return;
    }
    post(std::move(body));
}

} // namespace mp_approval

MpAlertTone mpAlertTone(const QString &tone)
{
    if (tone == u"done")
        return {mppal::kAlertDone, QStringLiteral("check_circle")};
    if (tone == u"sent")
        return {mppal::kAlertSent, QStringLiteral("hourglass_empty")};
    // An empty or unknown tone ends here too, so a new server word shows as a warning rather than
    // as nothing.
    return {mppal::kAlert, QStringLiteral("warning_amber")};
}

// ---- MpSealBox

MpSealBox::MpSealBox(MfgSealStep step, QWidget *parent) : QWidget(parent), m_step(std::move(step))
{
    // `step` has been moved into m_step by now, so everything below reads the member and not the
    // parameter.
    setObjectName(QStringLiteral("mp-seal-box"));
    setFixedSize(sizeHint());
    setAccessibleName(m_step.label + u' ' + m_step.who);
    // Qt shows a tooltip as rich text when it looks like HTML. Escaping keeps a note with "<" or
    // "&" as it was written.
    if (!m_step.at.isEmpty())
        setToolTip(m_step.at.toHtmlEscaped());
}

QColor MpSealBox::fill() const
{
    return isYours() ? mppal::kSealYours.bg : mppal::kFace;
}

QColor MpSealBox::border() const
{
    return isYours() ? mppal::kSealYours.line : mppal::kSealLine;
}

QColor MpSealBox::atColor() const
{
    return isYours() ? mppal::kSealYours.fg : mppal::kSealLabel;
}

void MpSealBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is drawn centred on its path, so the path is moved in by half the pen. At 1.5
    // and a width of 118 it runs from 0.75 to 117.25, and the stroke ends exactly at the widget's
    // edge.
    const qreal lineWidth = isYours() ? 1.5 : 1.0;
    const QRectF outer =
        QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(outer, 6, 6);
    p.fillPath(shape, fill());
    // The band.
    p.save();
    // The band is a plain rectangle; the clip cuts its upper corners to the rounded shape. The
    // save and restore around it keep the clip away from the drawing that follows.
    p.setClipPath(shape);
    const QRectF band(0, 0, width(), 24);
    p.fillRect(band, mppal::kSealBand);
    p.setPen(QPen(mppal::kSealLine, 1));
    p.drawLine(QPointF(0, 24.5), QPointF(width(), 24.5));
    p.restore();
    QFont f = font();
    f.setPixelSize(mfg_payments_type::kMpSealBoxPx);
    f.setBold(true);
    p.setFont(f);
    p.setPen(mppal::kSealLabel);
    p.drawText(band.adjusted(4, 0, -4, 0), Qt::AlignCenter,
               QFontMetrics(f).elidedText(m_step.label, Qt::ElideRight, width() - 8));
    // The seal area: 64 high under the band.
    const QRectF area(0, 25, width(), 64);
    const QString state = this->state();
    // With a width of 118 the area's centre is at (59, 57), so the ring spans 32 to 86 across and
    // 30 to 84 down.
    const QRectF ring(area.center().x() - 27, area.center().y() - 27, 54, 54);
    if (state == u"done") {
        p.setPen(QPen(mppal::kSealRed, 2));
        p.setBrush(Qt::NoBrush);
        // Moved in by 1, the pen of 2 covers exactly the outer 2 pixels of the ring. The clip
        // below starts where that stroke ends, so a long seal text is cut at the ring's inner edge
        // and never runs over it.
        p.drawEllipse(ring.adjusted(1, 1, -1, -1));
        QPainterPath clip;
        clip.addEllipse(ring.adjusted(2, 2, -2, -2));
        p.save();
        p.setClipPath(clip);
        QFont seal = font();
        seal.setPixelSize(mfg_payments_type::kMpSealBoxPx2);
        seal.setWeight(QFont::ExtraBold);
        p.setFont(seal);
        p.setPen(mppal::kSealRed);
        p.drawText(ring, Qt::AlignCenter | Qt::TextSingleLine, m_step.seal);
        p.restore();
    } else if (state == u"returned" || state == u"you" || state == u"now") {
        // "you" and "now" share the approval mark and differ in colour alone. Any state not named
        // in these branches leaves the area empty.
        const QString name =
            state == u"returned" ? QStringLiteral("history") : QStringLiteral("approval");
        const QColor colour = state == u"returned" ? mppal::kSealReturned
                              : state == u"you"    ? mppal::kSealYours.fg
                                                   : mppal::kSealNow;
        p.drawPixmap(QRectF(area.center().x() - 13, area.center().y() - 13, 26, 26).toRect(),
                     KIcons::pixmap(name, 26, colour, devicePixelRatioF()));
    }
    // Approver and note.
    QFont who = font();
    who.setPixelSize(mfg_payments_type::kMpSealBoxWhoPx);
    p.setFont(who);
    p.setPen(mppal::kSealWho);
    // The text room is 110 wide (118 less 4 on each side) and holds two lines of 16, from 90 to
    // 122. The note below starts at 124.
    const QRectF whoRect(4, 90, width() - 8, 32);
    const QFontMetrics whoMetrics(who);
    const QString &line = m_step.who;
    QString first = line;
    QString second;
    if (whoMetrics.horizontalAdvance(line) > whoRect.width()) {
        int cut = int(line.size());
        // Takes characters off the end until the rest fits, so the break falls between characters
        // and not at blanks, which also works for names without any. At least one character stays
        // on the first line. What was cut goes to the second line, shortened with an ellipsis if
        // it is still too wide.
        while (cut > 1 && whoMetrics.horizontalAdvance(line.left(cut)) > whoRect.width())
            --cut;
        first = line.left(cut);
        second = whoMetrics.elidedText(line.mid(cut), Qt::ElideRight, int(whoRect.width()));
    }
    p.drawText(QRectF(whoRect.left(), whoRect.top(), whoRect.width(), 16), Qt::AlignCenter, first);
    if (!second.isEmpty())
        p.drawText(QRectF(whoRect.left(), whoRect.top() + 16, whoRect.width(), 16), Qt::AlignCenter,
                   second);
    QFont at = font();
    at.setPixelSize(mfg_payments_type::kMpSealBoxAtPx);
    at.setBold(isYours());
    p.setFont(at);
    p.setPen(atColor());
    p.drawText(QRectF(4, 124, width() - 8, 20), Qt::AlignCenter,
               QFontMetrics(at).elidedText(m_step.at, Qt::ElideRight, width() - 8));
    // The border last, over the band.
    p.setPen(QPen(border(), lineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// ---- the panel

QWidget *mpApprovalPanel(const MpApprovalHost &host)
{
    using namespace mp_approval;
    QFrame *panel =
        kFramedBox(QStringLiteral("mp-approval"), mppal::kPanel.bg, mppal::kPanel.line, 10);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(icon(QStringLiteral("approval"), 18, mppal::kPanel.fg));
    heading->addWidget(kKitText(host.texts.label(QStringLiteral("zvr_pa_column")),
                                mfg_payments_type::kMpApprovalZvrPaColumnPx, QFont::Bold,
                                mppal::kPanel.fg),
                       1);
    column->addLayout(heading);

    auto *seals = new QWidget;
    seals->setObjectName(QStringLiteral("mp-seals"));
    auto *sealFlow = new KFlowLayout(seals, 10, 10);
    sealFlow->setContentsMargins(0, 0, 0, 0);
    const MfgApproval &approval = host.approval;
    // Each box gets its parent, and with it its owner, from the flow layout of `seals`.
    for (const MfgSealStep &step : approval.steps)
        sealFlow->addWidget(new MpSealBox(step));
    column->addWidget(seals);

    if (approval.alert)
        column->addWidget(payAlert(*approval.alert, host));
    for (const MfgApprovalHint &hint : approval.hints) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        const QString &name = hint.icon;
        // A hint without an icon name gets its text alone. "lock" keeps its icon and any other
        // name shows the edit icon.
        if (!name.isEmpty())
            row->addWidget(icon(name == u"lock" ? QStringLiteral("lock") : QStringLiteral("edit"),
                                14, mppal::kHint),
                           0, Qt::AlignTop);
        row->addWidget(kKitText(hint.text, mfg_payments_type::kMpApprovalHintPx, QFont::Normal,
                                mppal::kHint, QStringLiteral("mp-hint")),
                       1);
        column->addLayout(row);
    }

    // Created before it is known whether there is any action; the end of the function either
    // places or deletes it.
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("mp-approval-actions"));
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Page and `post` are copied out of `host` because the click handlers outlive this call. The
    // handlers may capture only such copies, never `host` itself.
    QPointer<QWidget> page(host.page);
    const auto post = host.post;
    // Makes one action button. With `reason` false the click leads to a yes/no question; with
    // `reason` true it leads to the reason field, where `label` is reused as the confirm button's
    // text and `hint` as the placeholder. `name` is only the suffix of the object name, for
    // example "mp-pa-submit".
    const auto add = [&](const char *name, const QString &label, const QString &iconName,
                         bool outline, const QColor &colour, kjson::Object body, QString question,
                         bool danger, bool reason = false, QString hint = {}) {
        // The lambda keeps its own copies and passes copies on to `run`, so a button can be
        // pressed again after a cancelled question and still sends the unchanged body.
        MpBtn::Action action = [page, post, body, question, danger, reason, label, hint] {
            kDetach(run(page, post, body, question, danger, reason, label, hint),
                    QStringLiteral("a seal approval action"));
        };
        auto *button = new MpBtn(label, iconName, std::move(action), outline, colour);
        // MpBtn enables itself when it is given an action, so the busy state has to be applied
        // after construction.
        button->setEnabled(!host.busy);
        button->setObjectName(QStringLiteral("mp-pa-") + QString::fromLatin1(name));
        flow->addWidget(button);
    };
    const auto T = [&](const char *key) { return host.texts.label(QString::fromLatin1(key)); };
    if (approval.submit) {
        kjson::Object body;
        body["pa_action"] = "pa_submit";
        body["statement_id"] = host.statementId;
        add("submit", approval.submitLabel, QStringLiteral("approval"), false,
            kToneKindOf(approval.submitTone) == KToneKind::Danger ? mppal::kRed : mppal::kBlue,
            body, T("mfg_pa_submit_confirm"), false);
    }
    if (approval.cancel) {
        kjson::Object body;
        body["pa_action"] = "pa_cancel";
        body["statement_id"] = host.statementId;
        add("cancel", T("logi_pa_btn_cancel"), QStringLiteral("history"), true, mppal::kRed, body,
            T("logi_pa_cancel_confirm"), true);
    }
    // The actions of the current user name the approval by `approval_id`, whereas submit, cancel
    // and revoke name the statement by `statement_id`. Zero or less means there is nothing to
    // stamp, and both buttons are left out.
    const qint64 mine = approval.mine;
    if (mine > 0) {
        kjson::Object approve;
        approve["pa_action"] = "pa_approve";
        approve["approval_id"] = mine;
        add("approve", T("logi_pa_btn_stamp_sign"), QStringLiteral("approval"), false,
            mppal::kGreen, approve, T("mfg_pa_approve_confirm"), false);
        kjson::Object giveBack;
        giveBack["pa_action"] = "pa_return";
        giveBack["approval_id"] = mine;
        // The empty question makes mpReason leave out the line above the field, so the placeholder
        // alone tells what to write.
        add("return", T("logi_pa_btn_return"), QStringLiteral("history"), true, mppal::kRed,
            giveBack, QString(), false, true, T("logi_pa_return_reason_placeholder"));
    }
    if (approval.revoke) {
        kjson::Object body;
        body["pa_action"] = "pa_revoke";
        body["statement_id"] = host.statementId;
        // Unlike the return action this one passes a question as well, which stands above the
        // reason field.
        add("revoke", T("mfg_pa_btn_revoke"), QStringLiteral("lock_open"), true, mppal::kRed, body,
            T("mfg_pa_revoke_confirm"), false, true, T("mfg_pa_revoke_reason_placeholder"));
    }
    // Without any action the container is dropped, since an empty one would still cost the column
    // a spacing of 10. It has no parent at this point, so nothing else would delete it.
    if (flow->count() > 0)
        column->addWidget(buttons);
    else
        delete buttons;
    return panel;
}

// ---- mpReason

QCoro::Task<std::optional<QString>> mpReason(QWidget *context, QString confirm, QString hint,
                                             QString question)
{
    // Without an overlay host there is nowhere to show the question, and the caller gets the same
    // empty result as for a cancel. Leaving before `content` is created means there is nothing to
    // clean up.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("mp-reason"));
    content->setMinimumWidth(300);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    if (!question.isEmpty())
        column->addWidget(kKitText(question, mfg_payments_type::kMpApprovalQuestionPx,
                                   QFont::Normal, mppal::kInk,
                                   QStringLiteral("mp-reason-question")));
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("mp-reason-field"));
    field->setPlaceholderText(hint);
    field->setMaxLength(400);
    field->setMinimumHeight(38);
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("mp-reason-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    cancel->setMinimumHeight(44);
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    buttons->addWidget(cancel);
    // The label comes from the caller as plain text, so "&" is doubled to be shown and not read as
    // a shortcut mark.
    auto *ok = new QPushButton(QString(confirm).replace(u'&', QStringLiteral("&&")));
    ok->setObjectName(QStringLiteral("mp-reason-ok"));
    ok->setMinimumHeight(44);
    // The field starts empty and textChanged fires only on a change, so the starting state has to
    // be set by hand.
    ok->setEnabled(false);
    ok->setStyleSheet(QStringLiteral("QPushButton#mp-reason-ok { background: %1; color: white; "
                                     "min-height: 44px; padding: 0 16px; }"
                                     "QPushButton#mp-reason-ok:disabled { background: %2; }")
                          .arg(mppal::kRed.name(), mppal::kRed.lighter(150).name()));
    QObject::connect(field, &QLineEdit::textChanged, ok,
                     [ok](const QString &text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    // `content` is the context object, so the connection ends with the dialog and the captured
    // pointers are not used after it. The text is trimmed here again because the closing value is
    // what the caller receives: "  wrong amount " is returned as "wrong amount".
    QObject::connect(ok, &QPushButton::clicked, content, [content, field] {
        const QString reason = field->text().trimmed();
        if (!reason.isEmpty())
            KOverlayHost::close(content, QVariant(reason));
    });
    // Enter goes through the button's click(), which does nothing while the button is disabled, so
    // a blank reason cannot be sent from the keyboard either.
    QObject::connect(field, &QLineEdit::returnPressed, ok, &QPushButton::click);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Focus is set from the event loop, after the dialog has been put up below; the field is not
    // on screen yet at this point. With `field` as context the call is dropped if the field is
    // deleted first.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    KOverlayOptions options;
    options.maxWidth = 480;
    options.objectName = QStringLiteral("mp-reason-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // Only the confirm button closes with a QString. A cancel closes with no value, and a result
    // of any other type counts as no answer too.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}
