#include "dadi/screens/ticket_deadline_button.h"

#include "core/detach.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kDeadlineInk{0x1D, 0x4E, 0xD8};

QString deadlineCopy(const kjson::Object &editor, std::string_view key)
{
    const kjson::Object *copy = kjson::obj(kjson::at(editor, "copy"));
    return copy ? kjson::str(kjson::at(*copy, key)) : QString();
}

} // namespace

DadiTicketDeadlineButton::DadiTicketDeadlineButton(DadiApi &api, DadiS texts, qint64 ticketId,
                                                   kjson::Object editor, QString label,
                                                   bool iconOnly, Changed onChanged,
                                                   QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_ticketId(ticketId),
      m_editor(std::move(editor)), m_label(std::move(label)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("dadi-deadline"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (!shows(m_editor, m_ticketId)) {
        hide();
        return;
    }
    const QString action = deadlineCopy(m_editor, "edit_action");
    if (iconOnly) {
        auto *tool = new QToolButton(this);
        tool->setIcon(KIcons::named(QStringLiteral("edit_calendar"), kDeadlineInk));
        tool->setAutoRaise(true);
        const QString tip = action.isEmpty() ? m_texts.due() : action;
        tool->setToolTip(tip.toHtmlEscaped());
        tool->setAccessibleName(tip);
        m_button = tool;
    } else {
        QString text = action;
        if (text.isEmpty())
            text = deadlineCopy(m_editor, "modal_title");
        if (text.isEmpty())
            text = m_texts.due();
        auto *push = new QPushButton(KIcons::named(QStringLiteral("calendar_month"), kDeadlineInk),
                                     text, this);
        push->setStyleSheet(QStringLiteral(
            "QPushButton { background: white; color: #1D4ED8; border: 1px solid #93C5FD; "
            "border-radius: 8px; min-height: 28px; max-height: 28px; padding: 0 10px; "
            "font-size: 13px; font-weight: bold; }\n"
            "QPushButton:hover { background: #EFF6FF; }"));
        m_button = push;
    }
    m_button->setObjectName(QStringLiteral("dadi-deadline-button"));
    m_button->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this,
            [this] { kDetach(openDialog(), QStringLiteral("changing a work order's deadline")); });
}

DadiTicketDeadlineButton::~DadiTicketDeadlineButton() = default;

bool DadiTicketDeadlineButton::shows(const kjson::Object &editor, qint64 ticketId)
{
    return ticketId >= 1 && (kjson::isTrue(kjson::at(editor, "can_edit")) ||
                             kjson::isTrue(kjson::at(editor, "requires_badge")));
}

QCoro::Task<void> DadiTicketDeadlineButton::openDialog()
{
    QPointer<DadiTicketDeadlineButton> self(this);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dadi-deadline-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    QString title = deadlineCopy(m_editor, "modal_title");
    if (title.isEmpty())
        title = m_texts.due();
    auto *heading = new KKitLabel(title, 16, QFont::Bold, QColor(0x17, 0x24, 0x44), content);
    heading->setWordWrap(true);
    column->addWidget(heading);
    const QString line = m_label.isEmpty() ? QStringLiteral("#") + QString::number(m_ticketId)
                                           : m_label + QStringLiteral(" · #") +
                                                 QString::number(m_ticketId);
    auto *name = new KKitLabel(line, 13, QFont::Normal, QColor(0x47, 0x55, 0x69), content);
    name->setObjectName(QStringLiteral("dadi-deadline-ticket"));
    name->setWordWrap(true);
    column->addWidget(name);
    auto *close = new QPushButton(m_texts.close(), content);
    close->setObjectName(QStringLiteral("dadi-deadline-close"));
    connect(close, &QPushButton::clicked, close,
            [close] { KOverlayHost::close(close, QVariant(false)); });
    column->addWidget(close, 0, Qt::AlignRight);

    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = 460;
    options.objectName = QStringLiteral("dadi-deadline-surface");
    m_button->setEnabled(false);
    QCoro::Task<std::optional<QVariant>> showing = KOverlayHost::of(this)->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!self)
        co_return;
    self->m_button->setEnabled(true);
    if (!result || !result->toBool() || !self->m_onChanged)
        co_return;
    QCoro::Task<void> changing = self->m_onChanged();
    co_await std::move(changing);
}
