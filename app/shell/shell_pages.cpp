/*
 * Shows a placeholder page with a reload count, starting at 0; the tab-focus listener started in
 * the constructor calls back to swap in a new page with the next count.
 */
#include "shell/shell_pages.h"

#include "nav/screen_registry.h"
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
    m_page = new KPlaceholderPage(className, reloadValues(0));
    layout->addWidget(m_page);
    auto *mixin = new KTabReloadMixin(this, tab, [this] { reloadOnTabFocus(); });
    mixin->startTabFocusListener();
}

void KTabPlaceholder::reloadOnTabFocus()
{
    ++m_reloads;
    auto *page = new KPlaceholderPage(m_className, reloadValues(m_reloads));
    // `replaceWidget` returns the old layout item, now the caller's to delete; the old page is not
    // deleted with it.
    delete layout()->replaceWidget(m_page, page);
    delete m_page;
    m_page = page;
}
