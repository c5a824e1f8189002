#include "kits/mail/scheduled_screen.h"

#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/send_job.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/radii.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace scheduled_screen_detail {

/// Text on at most `lines` lines at whatever width it gets, the last one cut with an ellipsis.
class ElidedLabel final : public QLabel {
public:
    ElidedLabel(QString text, int lines, QWidget *parent)
        : QLabel(parent), m_full(std::move(text)), m_lines(lines)
    {
        setTextFormat(Qt::PlainText);
        setMinimumWidth(0);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAccessibleName(m_full);
        setText(m_full);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return int(shaped(width).size()) * fontMetrics().lineSpacing();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_full), heightForWidth(std::max(1, width()))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {0, fontMetrics().lineSpacing()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const int step = fontMetrics().lineSpacing();
        int y = 0;
        for (const QString &line : shaped(width())) {
            p.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += step;
        }
    }

private:
    /// The lines as drawn at `width`.
    [[nodiscard]] QStringList shaped(int width) const
    {
        QStringList out;
        QString rest = m_full;
        const QFontMetrics metrics = fontMetrics();
        while (!rest.isEmpty() && int(out.size()) < m_lines) {
            if (int(out.size()) == m_lines - 1 || metrics.horizontalAdvance(rest) <= width) {
                out.append(metrics.elidedText(rest, Qt::ElideRight, width));
                break;
            }
            // The longest head that fits, broken after a blank when there is one.
            int cut = int(rest.size());
            while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > width)
                --cut;
            const qsizetype blank = rest.left(cut + 1).lastIndexOf(u' ');
            if (blank > 0)
                cut = int(blank);
            out.append(rest.left(cut));
            rest = rest.mid(cut).trimmed();
        }
        if (out.isEmpty())
            out.append(QString());
        return out;
    }

    QString m_full;
    int m_lines;
};

/// The ground of the page.
class Ground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), velmail::currentTokens().bg);
    }
};

QPushButton *textButton(const QString &iconName, const QString &text, const QColor &color,
                        const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(velmail::icon(iconName, color), text, parent);
    button->setObjectName(key);
    button->setProperty("kind", "text");
    button->setIconSize(QSize(16, 16));
    button->setMinimumHeight(36);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-size:%3px;padding:0 6px;}"
                                         "QPushButton:disabled{color:%2;}")
                              .arg(color.name(), velmail::currentTokens().muted.name())
                              .arg(mail_type::kScheduledTextButtonCssPx));
    return button;
}

} // namespace scheduled_screen_detail

namespace velmail {

ScheduledScreen::ScheduledScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-scheduled"));
    // A failed load hides the list until a load works.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    const L l = L::app();
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-scheduled")));
    m_frame->bar->setTitle(l.t(QStringLiteral("sch_page_title")));
    QToolButton *refresh = kitIconButton(QStringLiteral("refresh"), currentTokens().ink,
                                         l.t(QStringLiteral("app_retry")),
                                         QStringLiteral("velmail-scheduled-refresh"), m_frame->bar);
    connect(refresh, &QToolButton::clicked, this, &KScreen::reload);
    m_frame->bar->addTrailing(refresh);
}

ScheduledScreen::~ScheduledScreen()
{
    delete m_frame;
}

QCoro::Task<void> ScheduledScreen::load(KLoadTicket ticket)
{
    // The cards shown so far stay while the list loads again.
    if (!m_items)
        m_frame->showLoading();
    MailApi api;
    QCoro::Task<QList<ScheduledSend>> reading = api.scheduled();
    QList<ScheduledSend> items = co_await std::move(reading);
    if (!ticket.alive())
        co_return;
    m_items = std::move(items);
    rebuild();
    loadCycle().setHasContent(true);
}

void ScheduledScreen::rebuild()
{
    using namespace scheduled_screen_detail;
    const L l = L::app();
    auto *page = new Ground;
    page->setObjectName(QStringLiteral("velmail-scheduled-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(14, 14, 14, 24);
    column->setSpacing(10);
    const QList<ScheduledSend> items = m_items.value_or(QList<ScheduledSend>());
    if (items.isEmpty()) {
        auto *empty = new KEmpty(QStringLiteral("clock"), l.t(QStringLiteral("sch_empty")), {},
                                 nullptr, page);
        empty->setObjectName(QStringLiteral("velmail-scheduled-empty"));
        // Tall enough that the pull works on the empty page.
        empty->setMinimumHeight(int(height() * 0.6));
        column->addWidget(empty);
    } else {
        for (const ScheduledSend &item : items)
            column->addWidget(card(item, page));
    }
    column->addStretch(1);
    page->setMaximumWidth(760);
    auto *holder = new Ground;
    auto *centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(page);
    m_frame->showContent(holder);
}

QWidget *ScheduledScreen::card(const ScheduledSend &item, QWidget *parent)
{
    using namespace scheduled_screen_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const bool busy = !m_busy.isEmpty() && m_busy == item.id;
    const QString subject =
        item.subject.isEmpty() ? l.t(QStringLiteral("rd_no_subject")) : item.subject;
    // A scheduled mail's card: the ground, a one-pixel edge, corners of 12.
    auto *box =
        new velmail::TokenCard(&velmail::Tokens::card, &velmail::Tokens::border, 12, parent);
    box->setObjectName(QStringLiteral("velmail-sched-card-") + item.id);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    // The send time on the soft accent: the clock and the time.
    auto *when = new KChipLabel(
        fmtWhen(item.when()),
        palette::kSchedWhenPill.withTone(kToneOn(tokens.accentInk, tokens.accentWeak)),
        velmail::icon(QStringLiteral("clock"), tokens.accentInk), box);
    when->setObjectName(QStringLiteral("velmail-sched-when"));
    when->setFixedSize(when->sizeHint());
    top->addWidget(when, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *subjectRow = new QHBoxLayout;
    subjectRow->setSpacing(6);
    auto *title = new ElidedLabel(subject, 1, box);
    title->setObjectName(QStringLiteral("velmail-sched-subject"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(mail_type::kScheduledScreenTitlePx);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    QPalette titleInk = title->palette();
    titleInk.setColor(QPalette::WindowText, tokens.ink);
    title->setPalette(titleInk);
    title->setToolTip(subject.toHtmlEscaped());
    subjectRow->addWidget(title, 1);
    if (item.attachCount > 0) {
        auto *clip = new QLabel(box);
        clip->setPixmap(icon(QStringLiteral("paperclip"), tokens.muted).pixmap(14, 14));
        subjectRow->addWidget(clip);
        QLabel *count =
            velmail::kitLabel(QString::number(item.attachCount), 12.5, tokens.muted, box);
        count->setObjectName(QStringLiteral("velmail-sched-attach"));
        subjectRow->addWidget(count);
    }
    texts->addLayout(subjectRow);
    QString line = l.t(QStringLiteral("rd_to")) + QStringLiteral(": ") + item.to;
    if (!item.preview.isEmpty())
        line += QStringLiteral(" · ") + item.preview;
    auto *detail = new ElidedLabel(line, 2, box);
    detail->setObjectName(QStringLiteral("velmail-sched-detail"));
    QFont detailFont = detail->font();
    detailFont.setPixelSize(mail_type::kScheduledScreenDetailPx);
    detail->setFont(detailFont);
    QPalette detailInk = detail->palette();
    detailInk.setColor(QPalette::WindowText, tokens.muted);
    detail->setPalette(detailInk);
    texts->addWidget(detail);
    top->addLayout(texts, 1);
    column->addLayout(top);

    column->addSpacing(10);
    column->addWidget(velmail::kitRule(box, tokens.line));
    column->addSpacing(8);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addStretch(1);
    if (busy) {
        auto *ring = new KLoading(16, tokens.accent, box);
        ring->setObjectName(QStringLiteral("velmail-sched-busy"));
        actions->addWidget(ring);
        actions->addSpacing(12);
    }
    QPushButton *cancelButton =
        textButton(QStringLiteral("x"), l.t(QStringLiteral("sch_cancel_send")), palette::kDanger,
                   QStringLiteral("velmail-sched-cancel-") + item.id, box);
    connect(cancelButton, &QPushButton::clicked, this,
            [this, item] { kDetach(cancel(item), QStringLiteral("cancelling a scheduled send")); });
    actions->addWidget(cancelButton);
    QPushButton *moveButton =
        textButton(QStringLiteral("clock"), l.t(QStringLiteral("sch_resched_btn")), tokens.ink,
                   QStringLiteral("velmail-sched-resched-") + item.id, box);
    moveButton->setIcon(icon(QStringLiteral("clock"), tokens.accent));
    connect(moveButton, &QPushButton::clicked, this,
            [this, item] { kDetach(reschedule(item), QStringLiteral("rescheduling a send")); });
    actions->addWidget(moveButton);
    auto *sendButton = new QPushButton(icon(QStringLiteral("send"), palette::kOnAccent),
                                       l.t(QStringLiteral("sch_send_now")), box);
    sendButton->setObjectName(QStringLiteral("velmail-sched-send-") + item.id);
    sendButton->setIconSize(QSize(16, 16));
    sendButton->setMinimumHeight(40);
    sendButton->setCursor(Qt::PointingHandCursor);
    sendButton->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                       "border-radius:" KCSS_RADIUS_CONTROL
                       ";padding:0 16px;font-weight:600;}QPushButton:disabled{background:%3;}")
            .arg(tokens.accent.name(), palette::kOnAccent.name(), tokens.line.name()));
    connect(sendButton, &QPushButton::clicked, this,
            [this, item] { kDetach(sendNow(item), QStringLiteral("sending a scheduled mail")); });
    actions->addWidget(sendButton);
    for (QPushButton *button : {cancelButton, moveButton, sendButton})
        button->setEnabled(!busy);
    column->addLayout(actions);
    return box;
}

void ScheduledScreen::setBusy(const QString &id)
{
    m_busy = id;
    rebuild();
}

void ScheduledScreen::endBusy(const QString &id)
{
    // Another card's action may have taken the mark meanwhile; it keeps it.
    if (m_busy != id)
        return;
    m_busy.clear();
    rebuild();
}

QCoro::Task<void> ScheduledScreen::sendNow(ScheduledSend item)
{
    QCoro::Task<void> acting = act(
        item.id, [=](MailApi &api) { return api.sendScheduledNow(item.id); },
        L::app().t(QStringLiteral("toast_sent")), true);
    co_await std::move(acting);
}

QCoro::Task<void> ScheduledScreen::reschedule(ScheduledSend item)
{
    QPointer<ScheduledScreen> self(this);
    const L l = L::app();
    QCoro::Task<std::optional<QDateTime>> asking =
        showScheduleDialog(this, item.when(), l.t(QStringLiteral("sch_resched_btn")),
                           l.t(QStringLiteral("sch_resched_title")));
    const std::optional<QDateTime> time = co_await std::move(asking);
    if (!self)
        co_return;
    if (!time) {
        Q_EMIT actionEnded();
        co_return;
    }
    QCoro::Task<void> acting = act(
        item.id, [=](MailApi &api) { return api.rescheduleScheduled(item.id, *time); },
        l.t(QStringLiteral("app_sch_resched_ok"), {{QStringLiteral("when"), fmtWhen(*time)}}),
        false);
    co_await std::move(acting);
}

QCoro::Task<void> ScheduledScreen::cancel(ScheduledSend item)
{
    QPointer<ScheduledScreen> self(this);
    const L l = L::app();
    const QString subject =
        item.subject.isEmpty() ? l.t(QStringLiteral("rd_no_subject")) : item.subject;
    QCoro::Task<bool> asking = confirmAction(this, subject, l.t(QStringLiteral("sch_cancel_send")),
                                             l.t(QStringLiteral("sch_cancel_send")));
    if (!co_await std::move(asking))
        co_return;
    QCoro::Task<void> acting = act(
        item.id, [=](MailApi &api) { return api.cancelScheduled(item.id); },
        l.t(QStringLiteral("app_sch_canceled")), false);
    co_await std::move(acting);
}

QCoro::Task<void> ScheduledScreen::act(QString id,
                                       std::function<QCoro::Task<kjson::Object>(MailApi &)> post,
                                       QString doneText, bool bump)
{
    QPointer<ScheduledScreen> self(this);
    setBusy(id);
    try {
        MailApi api;
        QCoro::Task<kjson::Object> posting = post(api);
        co_await std::move(posting);
        if (!self)
            co_return;
        toast(this, doneText);
        if (bump)
            AppState::instance().bump();
        QCoro::Task<void> loading = reloadAndWait();
        co_await std::move(loading);
    } catch (...) {
        if (self)
            toast(this, errText(std::current_exception()), true);
    }
    if (!self)
        co_return;
    endBusy(id);
    Q_EMIT actionEnded();
}

} // namespace velmail
