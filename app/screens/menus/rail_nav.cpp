/*
 * Drives the side navigation: a narrow column of section buttons with an optional panel beside it,
 * and a drawer that holds the same widget over its parent. A tap or a model change ends in
 * rebuild(), which makes a new column and, while open, a new panel; current() decides which
 * section both show. Typing in a filter replaces just the list inside the panel. Opening an entry
 * closes the drawer first, then goes to the web menu or the navigator. Selection and open state
 * are copied to file-level variables on a tap, so a new instance starts where the last one stood.
 */
#include "screens/menus/menus.h"

#include "core/detach.h"
#include "core/session.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/menus/menu_widgets.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"
#include "screens/menus/rail_parts.h"
#include "ui/image/image.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel_body.h"
#include "ui/kit/search_field.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by rail and drawer: an instance reads them in its constructor and works on its own m_sel
// and m_open afterwards. While s_lastOpen is empty, the startOpen option decides.
QString s_lastSel;
std::optional<bool> s_lastOpen;

/// Whether the text holds kana, CJK ideographs or full-width forms: such labels are not cut.
bool hasCjk(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

} // namespace

// KRailNav --------------------------------------------------------------------------------

KRailNav::KRailNav(KRailNavOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(m_options.inDrawer ? QStringLiteral("rail_drawer_nav")
                                     : QStringLiteral("KRailNav"));
    m_sel = s_lastSel;
    m_open = m_options.inDrawer ? true : s_lastOpen.value_or(m_options.startOpen);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_menuFilter = new KSearchField(S::t(QStringLiteral("rail_filter")));
    m_menuFilter->setObjectName(QStringLiteral("rail_filter"));
    m_modulesFilter = new KSearchField(S::t(QStringLiteral("rail_modules_filter")));
    m_modulesFilter->setObjectName(QStringLiteral("rail_modules_filter"));
    for (KSearchField *field : {m_menuFilter, m_modulesFilter}) {
        // Replaces the list alone; a full rebuild() would unparent the field that is being typed
        // in.
        connect(field, &QLineEdit::textChanged, this, &KRailNav::rebuildList);
    }
    // Several models notify together (the rail passes the web menu's changes on).
    const auto changed = [this] { m_rebuildLater.request(); };
    connect(&KRailMenu::instance(), &KRailMenu::changed, this, changed);
    connect(&KHub::instance(), &KHub::changed, this, changed);
    // Draws at once from what the models hold now; whatever the two refreshes change arrives later
    // through the connections above.
    rebuild();
    kDetach(KRailMenu::instance().refresh(), QStringLiteral("refreshing the side rail"));
    kDetach(KWebMenu::instance().refresh(), QStringLiteral("refreshing the web menu"));
}

KRailNav::~KRailNav()
{
    // The filters live outside the rebuilt widgets while no panel holds them.
    if (m_menuFilter && !m_menuFilter->parent())
        delete m_menuFilter;
    if (m_modulesFilter && !m_modulesFilter->parent())
        delete m_modulesFilter;
}

void KRailNav::resetRemembered()
{
    // Affects instances made from now on; a living one keeps its own selection until its next tap
    // writes it back here.
    s_lastSel.clear();
    s_lastOpen.reset();
}

bool KRailNav::compact() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // A work area 600 pixels high is compact and gets the 32-pixel avatar, one of 620 gets the
    // 40-pixel one. Without a screen the roomy layout is used.
    return screen && screen->availableGeometry().height() < 620;
}

QString KRailNav::norm(const QString &text)
{
    return text.toLower().trimmed();
}

QString KRailNav::current() const
{
    const QList<KMenuSection> sections = KRailMenu::instance().railSections();
    const std::optional<KMenuSection> settings = KRailMenu::instance().settingsSection();
    QStringList valid;
    for (const KMenuSection &section : sections)
        valid << section.id;
    valid << (settings ? settings->id : QString()) << QStringLiteral("_profile")
          << QStringLiteral("_modules") << QStringLiteral("_market");
    // A remembered section that has left the menu is passed over, but m_sel keeps it, so the
    // choice returns when the section does. Next in line are the section holding the current page,
    // the first section and, with no sections, the module list.
    if (!m_sel.isEmpty() && valid.contains(m_sel))
        return m_sel;
    if (!m_options.currentUrl.isEmpty()) {
        for (const KMenuSection &section : sections) {
            if (KWebMenu::containsUrl(section.items(), m_options.currentUrl))
                return section.id;
        }
    }
    return sections.isEmpty() ? QStringLiteral("_modules") : sections.first().id;
}

void KRailNav::tap(const QString &id)
{
    // A second tap on the shown section folds the panel away; in the drawer a tap leaves it open.
    if (!m_options.inDrawer && m_open && current() == id) {
        m_open = false;
    } else {
        m_sel = id;
        m_open = true;
        m_menuFilter->clear();
    }
    s_lastSel = m_sel;
    s_lastOpen = m_open;
    KRailMenu &rail = KRailMenu::instance();
    // A failed profile counts as missing, so tapping the avatar again retries the load.
    if (id == u"_profile" && (!rail.profile() || KRailMenu::isFailed(rail.profile())))
        kDetach(rail.loadProfile(), QStringLiteral("loading the rail profile"));
    if (id == u"_market")
        kDetach(rail.loadMarket(), QStringLiteral("loading the marketplace"));
    rebuild();
}

void KRailNav::closePanel()
{
    // The drawer has no rail-only state: closing its panel closes the drawer and leaves the
    // remembered open state alone.
    if (m_options.inDrawer) {
        closeDrawer();
        return;
    }
    m_open = false;
    s_lastOpen = false;
    rebuild();
}

void KRailNav::closeDrawer()
{
    Q_EMIT closeRequested();
}

void KRailNav::openReports()
{
    if (m_options.inDrawer)
        closeDrawer();
    KNavigator *root = KNav::instance().rootNavigator();
    QWidget *context = root ? static_cast<QWidget *>(root) : this;
    kDetach(KNav::instance().openReportPanel(context), QStringLiteral("opening the report panel"));
}

std::optional<kjson::Object> KRailNav::treeItem(const QString &url)
{
    if (url.isEmpty())
        return std::nullopt;
    return KWebMenu::instance().byUrl(url);
}

void KRailNav::openItem(const KMenuItem &item)
{
    if (m_options.inDrawer)
        closeDrawer();
    const QString &url = item.url;
    // The web menu's own record for this address wins over the rail item's route and arguments,
    // which serve as the fallback.
    if (const std::optional<kjson::Object> tree = treeItem(url)) {
        if (m_options.onOpenItem)
            m_options.onOpenItem(*tree);
        else
            kDetach(KWebMenu::instance().open(*tree), QStringLiteral("opening a menu item"));
        return;
    }
    kDetach(KNav::instance().openNotice(item.route, item.id, url, item.args, item.label),
            QStringLiteral("opening a rail item"));
}

void KRailNav::openWeb(const QString &url, const QString &label)
{
    if (url.isEmpty())
        return;
    if (m_options.inDrawer)
        closeDrawer();
    KOpenParams params;
    params.webUrl = url;
    params.label = label;
    kDetach(KNav::instance().open(QStringLiteral("web"), params),
            QStringLiteral("opening a web page"));
}

// Shortens word by word, since each word has to fit the width by itself. With width 60 a word may
// take 59 pixels; "Marketplace" becomes "Market" if that fits, otherwise it is cut like any other
// word.
QString KRailNav::fitLabel(const QString &label, const QFont &font, int width)
{
    if (hasCjk(label))
        return label;
    const QFontMetrics metrics(font);
    const int room = width - 1;
    const auto fits = [&](const QString &word) { return metrics.horizontalAdvance(word) <= room; };
    static const QHash<QString, QString> abbreviations = {
        {QStringLiteral("Marketplace"), QStringLiteral("Market")},
        {QStringLiteral("Configurações"), QStringLiteral("Config.")},
        {QStringLiteral("Configuración"), QStringLiteral("Config.")},
    };
    QStringList out;
    for (const QString &word :
         label.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (fits(word)) {
            out << word;
            continue;
        }
        const QString shortWord = abbreviations.value(word);
        if (!shortWord.isEmpty() && fits(shortWord)) {
            out << shortWord;
            continue;
        }
        QString cut = word.left(1) + u'.';
        // Tries the longest cut first: "Contabilidade" has 13 letters, so it starts at 12 plus a
        // dot and ends at "Co.". If none fits, the first letter and a dot stay, whatever their
        // width.
        for (qsizetype n = word.size() - 1; n >= 2; --n) {
            const QString candidate = word.left(n) + u'.';
            if (fits(candidate)) {
                cut = candidate;
                break;
            }
        }
        out << cut;
    }
    return out.join(u' ');
}

void KRailNav::rebuild()
{
    // The filters outlive the rebuilt panel.
    for (KSearchField *field : {m_menuFilter, m_modulesFilter}) {
        // Has to come before the old panel is dropped: a filter still parented there would be
        // deleted with it.
        if (field->parent())
            field->setParent(nullptr);
    }
    QWidget *rail = railColumn();
    if (m_rail) {
        delete m_row->replaceWidget(m_rail, rail);
        m_rail->hide();
        // Deferred because the click that led here may come from a button inside this very widget.
        m_rail->deleteLater();
    } else {
        m_row->addWidget(rail);
    }
    m_rail = rail;
    m_rail->show();
    QWidget *newPanel = m_open ? panel() : nullptr;
    if (m_panel) {
        m_row->removeWidget(m_panel);
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = newPanel;
    if (m_panel) {
        m_row->addWidget(m_panel, m_options.inDrawer ? 1 : 0);
        if (!m_options.inDrawer)
            m_panel->setFixedWidth(kPanelWidth);
        m_panel->show();
    }
    const int width = kRailWidth + (m_panel && !m_options.inDrawer ? kPanelWidth : 0);
    if (!m_options.inDrawer)
        setFixedWidth(width);
    Q_EMIT rebuilt();
}

// KRailDrawer -----------------------------------------------------------------------------

KRailDrawer::KRailDrawer(std::function<void()> onProfile, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rail_drawer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    KRailNavOptions options;
    options.onProfile = std::move(onProfile);
    options.startOpen = true;
    options.inDrawer = true;
    m_nav = new KRailNav(std::move(options), this);
    layout->addWidget(m_nav);
    connect(m_nav, &KRailNav::closeRequested, this, &QWidget::hide);
}

int KRailDrawer::widthFor(int windowWidth)
{
    // A 360-pixel window gives 312; a 300-pixel one would give 252 and is raised to 280; from 412
    // upwards the width stays at 364.
    return std::clamp(windowWidth - 48, 280, 364);
}

void KRailDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A plain child widget lets its parent show through, so without this fill the page would be
    // visible behind the navigation.
    p.fillRect(rect(), Qt::white);
}

void KRailDrawer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The parent can change between two shows, so the filter moves from the old host to the new
    // one.
    if (parentWidget() && m_watched != parentWidget()) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = parentWidget();
        m_watched->installEventFilter(this);
    }
    place();
}

bool KRailDrawer::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes are ignored while hidden, because showEvent() places the drawer again anyway.
    if (watched == m_watched && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void KRailDrawer::place()
{
    if (!parentWidget())
        return;
    const QWidget *host = parentWidget();
    setGeometry(0, 0, widthFor(host->width()), host->height());
    raise();
}
