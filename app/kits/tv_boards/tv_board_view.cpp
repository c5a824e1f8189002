#include "kits/tv_boards/tv_boards.h"

#include "kits/tv_boards/capacity_board.h"
#include "kits/tv_boards/department_board.h"
#include "kits/tv_boards/factory_board.h"
#include "kits/tv_boards/flow_board.h"
#include "kits/tv_boards/groups_board.h"
#include "kits/tv_boards/operations_board.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/stock_board.h"
#include "kits/tv_boards/workload_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/tv_boards_type.h"
#include "nav/screen_registry.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/timers/screen_visibility.h"

#include <QPainter>

#include <cmath>

namespace tv_board_frame {

const QColor kScreen{boards_style::kTvBoardViewScreen};
const QColor kRed{boards_style::kTvBoardViewRed};
const QColor kBadge = QColor::fromRgba(boards_style::kTvBoardViewBadge);
const QColor kSlate{boards_style::kTvBoardViewSlate};

/// The board classes of this kit and the builders that others add (`setBuilder`).
QHash<QString, TvBoardView::Builder> &builders()
{
    static QHash<QString, TvBoardView::Builder> table{
        {QStringLiteral("DepartmentBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new DepartmentBoard(context, parent);
         }},
        {QStringLiteral("OperationsBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new OperationsBoard(context, parent);
         }},
        {QStringLiteral("GroupsBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new GroupsBoard(context, parent);
         }},
        {QStringLiteral("FactoryBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new FactoryBoard(context, parent);
         }},
        {QStringLiteral("CapacityBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new CapacityBoard(context, parent);
         }},
        {QStringLiteral("StockBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new StockBoard(context, parent);
         }},
        {QStringLiteral("FlowBoard"),
         [](const TvBoardContext &context, QWidget *parent) -> QWidget * {
             return new FlowBoard(context, parent);
         }},
        {QStringLiteral("WorkloadBoard"), &WorkloadBoard::make},
    };
    return table;
}

/// The red pill over a board while the frame is offline (the wifi-off icon and the offline
/// text): extra bold 14, 12 by 8 around, the 18-pixel icon 8 before the text, corners of 10.
constexpr KChipStyle kOfflinePill = kChip.withFont(14, QFont::ExtraBold)
                                        .withPadding(QMargins(12, 8, 12, 8))
                                        .withIcon(18, 8)
                                        .withRadius(10);

KChipLabel *offlinePill(QWidget *parent)
{
    const QColor white(Qt::white);
    auto *pill =
        new KChipLabel(QString(), kOfflinePill.withTone(KToneColors{white, kBadge, kBadge}),
                       QIcon(KIcons::pixmap(QStringLiteral("wifi_off"), 18, white)), parent);
    pill->setObjectName(QStringLiteral("tv-board-offline"));
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pill;
}

} // namespace tv_board_frame

namespace tbf = tv_board_frame;

TvBoardView::TvBoardView(QString boardKey, BoardSource *source, QString lang, BoardHost host,
                         QHash<QString, QString> texts, QWidget *parent)
    : QWidget(parent), m_key(std::move(boardKey)), m_source(source), m_lang(std::move(lang)),
      m_host(std::move(host)), m_texts(std::move(texts)),
      m_updated(QDateTime::fromMSecsSinceEpoch(tvb::nowMs())),
      m_nextAt(m_updated.addMSecs(kDefaultRefreshMs)), m_refresh(KTimers::make(this)),
      m_retry(KTimers::make(this)), m_ticker(KTimers::make(this)), m_badge(tbf::offlinePill(this))
{
    setObjectName(QStringLiteral("tv-board"));
    m_refresh->setSingleShot(true);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetry);
    m_ticker->setInterval(kTick);
    connect(m_refresh, &KTimer::timeout, this, [this] { QCoro::Task<void> run = load(); });
    connect(m_retry, &KTimer::timeout, this, [this] { QCoro::Task<void> run = load(); });
    connect(m_ticker, &KTimer::timeout, this, [this] {
        if (!m_data)
            return;
        ++m_tick;
        rebuild();
    });
    m_badge->hide();
    KScreenVisibility *visibility = KScreenVisibility::of(this);
    connect(visibility, &KScreenVisibility::visibilityChanged, this,
            [this](bool visible) { setRunning(visible); });
    if (visibility->isVisible())
        setRunning(true);
}

TvBoardView::~TvBoardView()
{
    // The base class hides the widget as it goes, which its visibility tracker (a child, gone
    // only after that) would still report to this object.
    disconnect(KScreenVisibility::of(this), nullptr, this, nullptr);
    m_refresh->stop();
    m_retry->stop();
    m_ticker->stop();
}

QString TvBoardView::boardClass(const QString &kind)
{
    static const QHash<QString, QString> classes{{"operations", "OperationsBoard"},
                                                 {"department", "DepartmentBoard"},
                                                 {"factory", "FactoryBoard"},
                                                 {"workload", "WorkloadBoard"},
                                                 {"groups", "GroupsBoard"},
                                                 {"capacity", "CapacityBoard"},
                                                 {"stock", "StockBoard"}};
    return classes.value(kind, QStringLiteral("FlowBoard"));
}

void TvBoardView::setBuilder(const QString &boardClass, Builder builder)
{
    tbf::builders().insert(boardClass, std::move(builder));
}

void TvBoardView::setBoard(QString boardKey, QString lang)
{
    if (boardKey == m_key && lang == m_lang)
        return;
    m_key = std::move(boardKey);
    m_lang = std::move(lang);
    m_data.reset();
    m_sig.clear();
    m_shown = {};
    rebuild();
    if (m_busy)
        m_pendingReload = true;
    else if (m_running)
        QCoro::Task<void> run = load();
}

void TvBoardView::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (!running) {
        m_refresh->stop();
        m_retry->stop();
        m_ticker->stop();
        return;
    }
    if (!m_started) {
        m_started = true;
        rebuild();
    }
    QCoro::Task<void> run = load();
    m_ticker->start();
}

QCoro::Task<void> TvBoardView::load()
{
    if (m_busy)
        co_return;
    m_busy = true;
    m_retry->stop();
    QPointer<TvBoardView> guard(this);
    const QString key = m_key;
    const QString lang = m_lang;
    const QString sent = m_data ? m_sig : QString();
    try {
        QCoro::Task<kjson::Object> asked = m_source->board(key, lang, sent);
        kjson::Object answer = co_await std::move(asked);
        if (!guard)
            co_return;
        if (key != m_key || lang != m_lang) {
            m_busy = false;
            if (std::exchange(m_pendingReload, false) && m_running)
                QCoro::Task<void> run = load();
            co_return;
        }
        m_updated = QDateTime::fromMSecsSinceEpoch(tvb::nowMs());
        Q_EMIT updatedChanged(m_updated);
        const tvb::BoardAnswer read = tvb::BoardAnswer::fromJson(answer);
        const bool same = read.same && m_data;
        const std::optional<qint64> period = same ? m_shown.refreshMs : read.refreshMs;
        if (!period)
            throw std::runtime_error("refresh_ms");
        m_period = *period;
        m_refresh->stop();
        if (m_running)
            m_refresh->start(std::chrono::milliseconds(m_period));
        m_nextAt = QDateTime::fromMSecsSinceEpoch(tvb::nowMs() + m_period);
        if (same) {
            if (!m_error.isEmpty()) {
                m_error.clear();
                rebuild();
            }
        } else {
            m_shown = read;
            m_sig = read.sig;
            m_data = std::make_shared<const kjson::Object>(std::move(answer));
            m_error.clear();
            rebuild();
        }
        m_busy = false;
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        m_error = QString::fromUtf8(error.what());
        if (m_error.isEmpty())
            m_error = QStringLiteral("error");
    } catch (...) {
        if (!guard)
            co_return;
        m_error = QStringLiteral("error");
    }
    if (!m_busy)
        co_return;
    // A failure: keep the map, mark offline and try again after 20 s.
    m_busy = false;
    if (std::exchange(m_pendingReload, false) && m_running) {
        QCoro::Task<void> run = load();
        co_return;
    }
    rebuild();
    if (m_running)
        m_retry->start();
}

void TvBoardView::rebuild()
{
    const QString name = m_data ? boardClass(m_shown.kind) : QString();
    auto *kept = qobject_cast<TvBoard *>(m_board.data());
    if (m_board && !(kept && name == m_boardClass)) {
        m_board->hide();
        m_board->deleteLater();
        m_board = nullptr;
        kept = nullptr;
    }
    if (m_data) {
        TvBoardContext context{m_data, m_host, m_updated, m_tick, m_nextAt};
        if (kept) {
            kept->setContext(context);
        } else {
            const auto found = tbf::builders().constFind(name);
            QWidget *board = nullptr;
            if (found != tbf::builders().constEnd()) {
                board = (*found)(context, this);
            } else {
                kjson::Object values;
                values["kind"] = kjson::jstr(m_shown.kind);
                values["sig"] = kjson::jstr(m_sig);
                values["tick"] = m_tick;
                board = new KPlaceholderPage(name, values);
                board->setParent(this);
            }
            m_board = board;
            m_boardClass = name;
            m_board->setGeometry(rect());
            m_board->show();
        }
        ++m_builds;
    }
    auto *badge = static_cast<KChipLabel *>(m_badge);
    badge->setText(statusText());
    badge->setVisible(m_data && !m_error.isEmpty());
    placeBadge();
    badge->raise();
    update();
}

bool TvBoardView::badgeShown() const
{
    return m_badge->isVisibleTo(this);
}

QString TvBoardView::statusText() const
{
    if (!m_error.isEmpty())
        return m_texts.value(QStringLiteral("offline"), QStringLiteral("Offline"));
    return m_texts.value(QStringLiteral("loading"), QStringLiteral("…"));
}

void TvBoardView::placeBadge()
{
    m_badge->adjustSize();
    m_badge->move(width() - 14 - m_badge->width(), height() - 34 - m_badge->height());
}

void TvBoardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_board)
        m_board->setGeometry(rect());
    placeBadge();
}

void TvBoardView::paintEvent(QPaintEvent *)
{
    if (m_data)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), tbf::kScreen);
    QFont font = painter.font();
    font.setPixelSize(tv_boards_type::kTvBoardViewPx);
    font.setWeight(QFont::Bold);
    const int textHeight = QFontMetrics(font).height();
    const int top = (height() - (46 + 16 + textHeight)) / 2;
    const QRect mark(width() / 2 - 23, top, 46, 46);
    if (!m_error.isEmpty()) {
        painter.drawPixmap(
            mark, KIcons::pixmap(QStringLiteral("wifi_off"), 46, tbf::kRed, devicePixelRatioF()));
    } else {
        QPen pen(tbf::kSlate, 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawArc(mark.adjusted(6, 6, -6, -6), 90 * 16, -270 * 16);
    }
    painter.setFont(font);
    painter.setPen(tbf::kSlate);
    painter.drawText(QRect(0, mark.bottom() + 17, width(), textHeight), Qt::AlignHCenter,
                     statusText());
}
