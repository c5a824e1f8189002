#include "ui/kit/kit_accessible.h"

#include "l10n/s.h"
#include "ui/kit/tappable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace kitaccessible {

// A button text as read: "&Save" reads "Save", "A && B" reads "A & B".
QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                plain += QLatin1Char('&');
            else
                continue;
            ++i;
            continue;
        }
        plain += text.at(i);
    }
    return plain;
}

// Buttons and tappable views as the kit names them. Built only for the controls the factory
// below picks; every other widget keeps Qt's own interface.
class KButtonAccessible final : public QAccessibleWidget {
public:
    explicit KButtonAccessible(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    [[nodiscard]] QAbstractButton *button() const
    {
        return static_cast<QAbstractButton *>(object());
    }
    // A tappable view switched off is only a frame around what it shows.
    [[nodiscard]] bool pressable() const
    {
        const auto *tappable = qobject_cast<const KTappable *>(button());
        return !tappable || tappable->isTappable();
    }

    [[nodiscard]] QAccessible::Role role() const override
    {
        return pressable() ? QAccessible::Button : QAccessible::Grouping;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && pressable())
            return KKitAccessible::nameOf(button());
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        state.pressed = button()->isDown();
        return state;
    }
    [[nodiscard]] QStringList actionNames() const override
    {
        if (!pressable() || !button()->isEnabled())
            return QAccessibleWidget::actionNames();
        QStringList names{pressAction()};
        if (button()->isCheckable())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (pressable() && button()->isEnabled() &&
            (name == pressAction() || name == toggleAction())) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *kitAccessibleFactory(const QString &className, QObject *object)
{
    // Asked once per class of the object's chain, most derived first: answer at the first.
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button)
        return nullptr;
    if (qobject_cast<KTappable *>(button))
        return new KButtonAccessible(button);
    // Push and tool buttons that show only an icon; those with a menu keep Qt's interface.
    if (!button->text().isEmpty())
        return nullptr;
    if (auto *push = qobject_cast<QPushButton *>(button); push && !push->menu())
        return new KButtonAccessible(button);
    if (auto *tool = qobject_cast<QToolButton *>(button); tool && !tool->menu())
        return new KButtonAccessible(button);
    return nullptr;
}

void installKitAccessibleFactory()
{
    QAccessible::installFactory(kitAccessibleFactory);
}
Q_CONSTRUCTOR_FUNCTION(installKitAccessibleFactory)

} // namespace kitaccessible

namespace KKitAccessible {

QString shownText(const QWidget *root)
{
    QStringList parts;
    const QList<QWidget *> children = root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (child->isHidden())
            continue;
        QString text = child->accessibleName();
        if (text.isEmpty()) {
            if (const auto *label = qobject_cast<const QLabel *>(child))
                text = label->text();
            else if (const auto *button = qobject_cast<const QAbstractButton *>(child))
                text = button->text();
            else
                text = shownText(child);
        }
        text = text.simplified();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

QString nameOf(const QAbstractButton *button)
{
    QString name = button->accessibleName();
    if (name.isEmpty())
        name = kitaccessible::withoutMnemonic(button->text());
    if (name.trimmed().isEmpty())
        name = shownText(button);
    // The clear button a line edit shows by itself.
    if (const auto *tool = qobject_cast<const QToolButton *>(button);
        name.trimmed().isEmpty() && tool && tool->defaultAction() &&
        tool->defaultAction()->objectName() == QLatin1String("_q_qlineeditclearaction"))
        name = S::t(QStringLiteral("common_clear_search"));
    if (name.trimmed().isEmpty()) {
        // Tool tips that carry server text are escaped for display: read them as shown.
        name = button->toolTip();
        if (Qt::mightBeRichText(name))
            name = QTextDocumentFragment::fromHtml(name).toPlainText();
    }
    return name.simplified();
}

} // namespace KKitAccessible
