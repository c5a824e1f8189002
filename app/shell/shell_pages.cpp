#include "shell/shell_pages.h"

#include "foundation/wiki.h"
#include "nav/screen_registry.h"
#include "screens/common/company_plan_card.h"
#include "ui/timers/tab_focus.h"

#include <QVBoxLayout>

namespace {

kjson::Object reloadValues(int reloads)
{
    kjson::Object values;
    values["reloads"] = reloads;
    return values;
}

} // namespace

KTabPlaceholder::KTabPlaceholder(const QString &className, int tab, QWidget *parent)
    : QWidget(parent), m_className(className)
{
    setObjectName(className);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The more list shows the company plan card at the head of its footer; until the list
    // itself is built, the card heads the stand-in.
    if (className == QLatin1String("MoreScreen")) {
        auto *footer = new QWidget(this);
        auto *footerLayout = new QVBoxLayout(footer);
        footerLayout->setContentsMargins(16, 16, 16, 0);
        footerLayout->addWidget(new CompanyPlanCard(footer));
        layout->addWidget(footer);
    }
    m_page = new KPlaceholderPage(className, reloadValues(0));
    layout->addWidget(m_page);
    auto *mixin = new KTabReloadMixin(this, tab, [this] { reloadOnTabFocus(); });
    mixin->startTabFocusListener();
}

void KTabPlaceholder::reloadOnTabFocus()
{
    ++m_reloads;
    auto *page = new KPlaceholderPage(m_className, reloadValues(m_reloads));
    delete layout()->replaceWidget(m_page, page);
    delete m_page;
    m_page = page;
}

void kRegisterShellPages()
{
    struct TabPage {
        const char *className;
        int tab;
    };
    static constexpr TabPage kTabPages[] = {
        {"HomeScreen", 0}, {"TasksScreen", 2}, {"ReportsScreen", 3}, {"MoreScreen", 4}};
    for (const TabPage &entry : kTabPages) {
        const QString className = QString::fromLatin1(entry.className);
        if (KScreenRegistry::has(className))
            continue;
        const int tab = entry.tab;
        KScreenRegistry::add(className, [className, tab](const kjson::Object &,
                                                         const KScreenActions &) -> QWidget * {
            return new KTabPlaceholder(className, tab);
        });
    }
    const QString wikiPage = QStringLiteral("wikiTopicDestination");
    if (!KScreenRegistry::has(wikiPage)) {
        KScreenRegistry::add(wikiPage, [](const kjson::Object &values,
                                          const KScreenActions &) -> QWidget * {
            const WikiPageBuilder builder = wikiTopicDestination(kjson::integer(kjson::at(values, "id")));
            return builder ? builder() : nullptr;
        });
    }
}
