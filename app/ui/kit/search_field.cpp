#include "ui/kit/search_field.h"

#include "l10n/s.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QPainter>
#include <QTimer>

namespace {

// The marks are drawn here so that the field does not depend on an icon file.
QIcon drawnMark(bool close)
{
    QPixmap pm(QSize(36, 36));
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KTheme::kMuted, 1.8, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(QPointF(5, 5), QPointF(13, 13));
        p.drawLine(QPointF(13, 5), QPointF(5, 13));
    } else {
        p.drawEllipse(QPointF(7.5, 7.5), 4.8, 4.8);
        p.drawLine(QPointF(11, 11), QPointF(15.5, 15.5));
    }
    return QIcon(pm);
}

} // namespace

KSearchField::KSearchField(const QString &hint, bool autofocus, QWidget *parent)
    : QLineEdit(parent), m_autofocus(autofocus)
{
    setPlaceholderText(hint);
    setClearButtonEnabled(false);
    QAction *mark = addAction(drawnMark(false), QLineEdit::LeadingPosition);
    mark->setText(S::t(QStringLiteral("common_search")));
    m_clear = addAction(drawnMark(true), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("search_clear"));
    m_clear->setText(S::t(QStringLiteral("common_clear_search")));
    m_clear->setVisible(false);
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
    // textEdited, not textChanged: only the user's typing counts as a change.
    connect(this, &QLineEdit::textEdited, this, &KSearchField::changed);
    connect(this, &QLineEdit::returnPressed, this, [this] { emit submitted(text()); });
    connect(m_clear, &QAction::triggered, this, [this] {
        clear();
        emit submitted(QString());
    });
}

void KSearchField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (m_autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        setFocus(Qt::OtherFocusReason);
    }
}
