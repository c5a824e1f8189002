/*
 * Builds a page for a class name by trying sources in turn: the recorder, then the factory that
 * KAreaRegistry holds for the class, then a placeholder. A source that yields nothing passes the
 * request on, and without a registry instance the placeholder is the one source left. The
 * placeholder writes out the values and actions it was given, so a route can be followed before
 * its screen exists. KTitledPage is separate from that chain and wraps a finished page under a
 * title bar.
 */
#include "nav/screen_registry.h"

#include "nav/area_registry.h"

#include "ui/kit/kit_label.h"
#include "ui/theme/theme.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Objects and arrays are shown as their JSON text, and a JSON null as the word "null".
QString textOf(const kjson::Value &value)
{
    if (value.is_object() || value.is_array())
        return QString::fromUtf8(kjson::serialize(value));
    if (value.is_null())
        return QStringLiteral("null");
    return kjson::str(&value);
}

} // namespace

// Asks for a registered factory alone, so it can be false for a class that the recorder would
// still serve.
bool KScreenRegistry::has(const QString &className)
{
    return KAreaRegistry::hasInstance() && KAreaRegistry::instance().factory(className);
}

QWidget *KScreenRegistry::make(const QString &className, const kjson::Object &values,
                               const KScreenActions &actions, QWidget *parent)
{
    if (KAreaRegistry::hasInstance()) {
        const KAreaRegistry &areas = KAreaRegistry::instance();
        if (const Recorder &recorder = areas.recorder()) {
            // A null page from the recorder means it declines this class, and the normal path goes
            // on.
            if (QWidget *page = recorder(className, values, actions))
                return page;
        }
        if (const PlacedFactory *factory = areas.factory(className)) {
            // A factory that returns null ends at the placeholder without the warning, which is
            // for classes that have no factory and are not pending.
            if (QWidget *page = (*factory)(values, actions, parent))
                return page;
        } else if (!areas.isPending(className)) {
            qWarning().noquote() << "no area registers the screen" << className;
        }
    }
    return new KPlaceholderPage(className, values, actions, parent);
}

void KScreenRegistry::setRecorder(Recorder recorder)
{
    // Without a registry there is nowhere to keep the recorder, and it is dropped.
    if (KAreaRegistry::hasInstance())
        KAreaRegistry::instance().setRecorder(std::move(recorder));
}

KPlaceholderPage::KPlaceholderPage(const QString &className, kjson::Object values,
                                   const KScreenActions &actions, QWidget *parent)
    : QWidget(parent), m_className(className), m_values(std::move(values))
{
    setObjectName(className);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = kPlainLabel(className, this);
    title->setObjectName(QStringLiteral("placeholder-class"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    // Reads the member, because the parameter was already moved from in the initialiser list.
    for (const auto &entry : m_values)
        layout->addWidget(kPlainLabel(
            kjson::qstr(entry.key()) + QStringLiteral(" = ") + textOf(entry.value()), this));
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        auto *button = new QPushButton(it.key(), this);
        button->setObjectName(it.key());
        connect(button, &QPushButton::clicked, this, it.value());
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

QString KPlaceholderPage::value(std::string_view name) const
{
    const kjson::Value *v = kjson::at(m_values, name);
    return v ? textOf(*v) : QString();
}

KTitledPage::KTitledPage(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    setWindowTitle(title);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = kPlainLabel(title, this);
    bar->setObjectName(QStringLiteral("page-title"));
    // The title keeps the page's side padding instead of touching the window's edge.
    bar->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceS);
    QFont font = bar->font();
    font.setBold(true);
    bar->setFont(font);
    layout->addWidget(bar);
    // The page becomes the parent and so the owner of the content, which must not be null.
    content->setParent(this);
    layout->addWidget(content, 1);
}

QString KTitledPage::title() const
{
    return windowTitle();
}
