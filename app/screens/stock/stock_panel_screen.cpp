#include "screens/stock/stock_panel_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_list.h"
#include "screens/stock/stock_screen.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The chip row: 12 pixels at the sides, 6 above and below, 8 between chips.
constexpr int kPanelChipSide = 12;
constexpr int kPanelChipEdge = 6;
constexpr int kPanelChipGap = 8;

QString panelTitle(const std::optional<StockPanelPage> &page)
{
    return page && page->title ? *page->title : S::t(QStringLiteral("mod_stock"));
}

} // namespace

// ---- StockPanelScreen

StockPanelScreen::StockPanelScreen(QString tab, QWidget *parent)
    : KScreen(parent), m_firstTab(std::move(tab))
{
    setObjectName(QStringLiteral("StockPanelScreen"));
    // The panel loads at start and from the retry only; a failure always shows the pane.
    loadCycle().setReloadFailure(KReloadFailure::Pane);

    // The lists scroll themselves under the chip row, so the body holds the panel's own page
    // in place of a scroll.
    KScreenFrameOptions options;
    options.scroll = false;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("stock-panel"), options);
    frame.bar->setTitle(panelTitle(m_page));
    m_title = frame.bar->titleLabel();
    m_title->setObjectName(QStringLiteral("stock-panel-title"));
    frame.bodyHost->setObjectName(QStringLiteral("stock-panel-body"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("stock-panel-loading"));

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("stock-panel-content"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_chipScroll = new QScrollArea;
    m_chipScroll->setObjectName(QStringLiteral("stock-panel-chips"));
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without a bar to drag, a mouse wheel moves the row sideways.
    m_chipScroll->viewport()->installEventFilter(this);
    column->addWidget(m_chipScroll);

    m_lists = new QStackedWidget;
    m_lists->setObjectName(QStringLiteral("stock-panel-lists"));
    column->addWidget(m_lists, 1);
    m_body->addWidget(m_content);

    render();
}

StockPanelScreen::~StockPanelScreen() = default;

QStringList StockPanelScreen::openedTabs() const
{
    QStringList keys;
    for (const auto &[key, list] : m_opened)
        keys.append(key);
    return keys;
}

StockScreen *StockPanelScreen::list(const QString &key) const
{
    for (const auto &[tabKey, list] : m_opened) {
        if (tabKey == key)
            return list;
    }
    return nullptr;
}

KChipButton *StockPanelScreen::chip(const QString &key) const
{
    for (const auto &[tabKey, chip] : m_chips) {
        if (tabKey == key)
            return chip;
    }
    return nullptr;
}

QCoro::Task<void> StockPanelScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::stock::endpoints::kStockPanel.url());
    const kjson::Object answer = co_await std::move(request);
    if (!ticket)
        co_return;
    StockPanelPage page = StockPanelPage::fromJson(answer);
    const QStringList keys = page.keys();
    m_page = std::move(page);
    m_selected = keys.contains(m_firstTab) ? m_firstTab : keys.first();
    // A new page starts every tab afresh.
    for (const auto &[key, list] : std::as_const(m_opened))
        delete list.data();
    m_opened.clear();
    buildChips();
    render();
    openTab(m_selected);
}

QString StockPanelScreen::failureDetail(std::exception_ptr error) const
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const KStockPanelNoTabs &noTabs) {
        return QString::fromUtf8(noTabs.what());
    } catch (...) {
    }
    return {};
}

void StockPanelScreen::render()
{
    m_title->setText(panelTitle(m_page));
    m_body->setCurrentWidget(m_page ? m_content : m_loadingView);
}

void StockPanelScreen::buildChips()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("stock-panel-chip-row"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(kPanelChipSide, kPanelChipEdge, kPanelChipSide, kPanelChipEdge);
    layout->setSpacing(kPanelChipGap);
    m_chips.clear();
    for (const StockPanelPageTab &entry : m_page->tabs) {
        const QString key = entry.key;
        KStat stat;
        stat.label = entry.label;
        stat.color = KTheme::kPrimary;
        stat.selected = key == m_selected;
        stat.onTap = [this, key] { openTab(key); };
        auto *chip = kStatChip(std::move(stat), row);
        chip->setObjectName(QStringLiteral("stock-panel-chip-") + key);
        layout->addWidget(chip);
        m_chips.append({key, chip});
    }
    layout->addStretch(1);
    m_chipScroll->setWidget(row);
    m_chipScroll->setFixedHeight(row->sizeHint().height());
}

void StockPanelScreen::openTab(const QString &key)
{
    if (!chip(key))
        return;
    // Whatever field of a list is being typed in lets go, so the list about to hide holds no
    // focus; the panel keeps the keys (F5).
    if (QWidget *focused = QApplication::focusWidget(); focused && m_lists->isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);

    m_selected = key;
    for (const auto &[tabKey, tabChip] : std::as_const(m_chips)) {
        if (tabChip)
            kSetStatSelected(tabChip, tabKey == key);
    }

    StockScreen *shown = list(key);
    if (!shown) {
        const KStockPanelTab tab = *KStockPanelTab::of(key);
        shown = new StockScreen(tab.stockType, tab.lockType, true);
        shown->setObjectName(QStringLiteral("stock-panel-") + key);
        m_lists->addWidget(shown);
        m_opened.append({key, shown});
    }
    m_lists->setCurrentWidget(shown);

    QTimer::singleShot(0, this, [this, key] {
        if (isVisible() && m_selected == key)
            centreChip(key);
    });
}

void StockPanelScreen::centreChip(const QString &key)
{
    KChipButton *target = chip(key);
    if (!target || !m_chipScroll->widget())
        return;
    if (QLayout *layout = m_chipScroll->widget()->layout())
        layout->activate();
    const int middle = target->geometry().center().x();
    QScrollBar *bar = m_chipScroll->horizontalScrollBar();
    bar->setValue(middle - m_chipScroll->viewport()->width() / 2);
}

void StockPanelScreen::keyPressEvent(QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool refresh = (event->key() == Qt::Key_F5 && modifiers == Qt::NoModifier) ||
                         (event->key() == Qt::Key_R && modifiers == Qt::ControlModifier);
    // The panel itself loads only at start and from its retry: a refresh is the shown list's.
    if (refresh && !showsFailure()) {
        event->accept();
        if (StockScreen *shown = list(m_selected))
            shown->reload();
        return;
    }
    KScreen::keyPressEvent(event);
}

bool StockPanelScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_chipScroll && watched == m_chipScroll->viewport() && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        QScrollBar *bar = m_chipScroll->horizontalScrollBar();
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        bar->setValue(bar->value() - steps / 2);
        return true;
    }
    return KScreen::eventFilter(watched, event);
}
