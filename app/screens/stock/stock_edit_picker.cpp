/*
 * Fetches stock rows page by page for a search text and hands the chosen row back through the
 * overlay that shows the dialog. Construction, the search field and the more button all go through
 * load(), which drops the old error and has the load cycle run fetch(). fetch() asks the server,
 * fills the model or sets the error, then calls refresh(), which maps m_error, m_hasMore and the
 * loading state to the widgets. The delegate reads the rows back from the model by role.
 */
#include "screens/stock/stock_edit_picker.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// paint() takes 8 pixels off the top and bottom, so title and subtitle share 42 of these 58
// pixels. The row does not grow with its text: larger fonts may need a higher value.
constexpr int kStockPickerRowHeight = 58;

/// Paints a picker row: the title over the muted subtitle, a divider below.
class StockEditPickerDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The view may go on drawing with the same painter, so the font, pen and render hint set
        // below are undone by restore() at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect box = option.rect;
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
            painter->fillRect(box, KTheme::kNavIndicator);
        const QRect inner = box.adjusted(KTheme::kSpaceM, 8, -KTheme::kSpaceM, -8);
        const QString title = index.data(Qt::DisplayRole).toString();
        const QString subtitle = index.data(StockEditPickerModel::SubtitleRole).toString();
        QFont titleFont = option.font;
        titleFont.setPixelSize(stock_type::kStockEditPickerDelegateTitlePx);
        titleFont.setWeight(QFont::DemiBold);
        painter->setFont(titleFont);
        painter->setPen(KTheme::kText);
        const QFontMetrics titleMetrics(titleFont);
        const QRect titleRect(inner.left(), inner.top(), inner.width(), titleMetrics.height());
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(title, Qt::ElideRight, inner.width()));
        if (!subtitle.isEmpty()) {
            QFont small = option.font;
            small.setPixelSize(stock_type::kStockEditPickerDelegatePx);
            painter->setFont(small);
            painter->setPen(KTheme::kMuted);
            const QFontMetrics metrics(small);
            // QRect::bottom() is top + height - 1, so + 2 leaves one free pixel line: a title 20
            // high starting at y 8 ends at 27 and the subtitle starts at 29.
            painter->drawText(
                QRect(inner.left(), titleRect.bottom() + 2, inner.width(), metrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(subtitle, Qt::ElideRight, inner.width()));
        }
        painter->setPen(QPen(KTheme::kLine, 1));
        painter->drawLine(box.left() + KTheme::kSpaceM, box.bottom(), box.right(), box.bottom());
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, kStockPickerRowHeight};
    }
};

} // namespace

QString stockEditFailureText(const std::exception_ptr &failure)
{
    // Asked before the general case, so a server failure gets the words of kFailureText and not
    // its what().
    if (kFailureAs<KApiError>(failure))
        return kFailureText(failure);
    // The pointer is null for a failure that is no std::exception; like an empty what(), that
    // leaves `own` empty and selects the common error.
    const std::exception *error = kFailureAs<std::exception>(failure);
    const QString own = error ? QString::fromUtf8(error->what()) : QString();
    return own.isEmpty() ? S::t(QStringLiteral("common_error")) : own;
}

// ---- model

int StockEditPickerModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so under a valid parent the count must be 0, as Qt expects of
    // list models.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StockEditPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StockEditPickRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name;
    case SubtitleRole:
        return row.subtitle;
    case Qt::ToolTipRole: {
        const QString &sub = row.subtitle;
        const QString &name = row.name;
        return (sub.isEmpty() ? name : name + QLatin1Char('\n') + sub).toHtmlEscaped();
    }
    default:
        return {};
    }
}

void StockEditPickerModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void StockEditPickerModel::append(const QList<StockEditPickRow> &rows)
{
    // beginInsertRows takes an inclusive last row. With 20 rows held and 5 new ones the range is
    // 20 to 24; with none it would be 20 to 19, which is no valid range, hence the early return.
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(rows);
    endInsertRows();
}

// ---- dialog

StockEditPicker::StockEditPicker(qint64 id, QString kind, QString title, QString cancelLabel,
                                 QWidget *parent)
    : QWidget(parent), m_id(id), m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("stock-picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto *heading = new KKitLabel(title, stock_type::kStockEditPickerHeadingDemiBoldPx,
                                  QFont::DemiBold, KTheme::kText);
    heading->setObjectName(QStringLiteral("stock-picker-title"));
    heading->setTextFormat(Qt::PlainText);
    column->addWidget(heading);
    column->addSpacing(10);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("stock-picker-search"));
    m_search->setPlaceholderText(S::t(QStringLiteral("common_search")));
    m_search->addAction(KIcons::named(QStringLiteral("search"), KTheme::kMuted),
                        QLineEdit::LeadingPosition);
    QAction *go =
        m_search->addAction(KIcons::named(QStringLiteral("arrow_forward"), KTheme::kPrimary),
                            QLineEdit::TrailingPosition);
    go->setObjectName(QStringLiteral("stock-picker-search-button"));
    go->setToolTip(S::t(QStringLiteral("common_search")).toHtmlEscaped());
    connect(go, &QAction::triggered, this, [this] { search(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(); });
    column->addWidget(m_search);
    column->addSpacing(KTheme::kSpaceS);

    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName(QStringLiteral("stock-picker-error"));
    // The text can come from the server. As plain text it is shown literally, where QLabel would
    // otherwise render anything that looks like HTML.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(
        QStringLiteral("color: %1; padding: 4px 0;").arg(KTheme::kError.name()));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    m_model = new StockEditPickerModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("stock-picker-list"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new StockEditPickerDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all. This holds only while the delegate's sizeHint() is
    // the same for each row.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { choose(index.row()); });
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex &index) { choose(index.row()); });
    column->addWidget(m_list, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 8, 0, 0);
    footer->addStretch(1);
    m_spinner = new KLoading(22, KTheme::kPrimary);
    m_spinner->setObjectName(QStringLiteral("stock-picker-loading"));
    footer->addWidget(m_spinner);
    m_more = new QPushButton(KIcons::named(QStringLiteral("expand_more"), KTheme::kPrimary),
                             S::t(QStringLiteral("common_more")));
    m_more->setObjectName(QStringLiteral("stock-picker-more"));
    m_more->setProperty("kind", QStringLiteral("outlined"));
    m_more->setCursor(Qt::PointingHandCursor);
    connect(m_more, &QPushButton::clicked, this,
            [this] { kDetach(load(true), QStringLiteral("loading more stock picker rows")); });
    footer->addWidget(m_more);
    footer->addStretch(1);
    column->addLayout(footer);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 8, 0, 0);
    actions->addStretch(1);
    auto *cancel = new QPushButton(cancelLabel);
    cancel->setObjectName(QStringLiteral("stock-picker-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    actions->addWidget(cancel);
    column->addLayout(actions);

    // Made after the spinner it drives and before the first refresh(), which reads m_cycle through
    // loading().
    m_cycle = new KLoadCycle(this, {});
    m_cycle->setBusyView(m_spinner, true);
    connect(m_cycle, &KLoadCycle::loadingChanged, this, [this] { refresh(); });
    // Hides the more button at once: m_hasMore is false until a first answer sets it.
    refresh();
    kDetach(load(false), QStringLiteral("loading stock picker rows"));
}

void StockEditPicker::search()
{
    kDetach(load(false), QStringLiteral("searching stock picker rows"));
}

bool StockEditPicker::loading() const
{
    return m_cycle->isLoading();
}

void StockEditPicker::refresh()
{
    // An error that is absent clears and hides the label, so old text does not take up space above
    // the rows.
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    // Hidden during a load, so that a second click cannot ask for the same offset again while the
    // first is under way.
    m_more->setVisible(m_hasMore && !loading());
}

void StockEditPicker::choose(int index)
{
    // An index outside the rows held is ignored and the dialog stays open. Otherwise the row is
    // copied into the QVariant, so the result does not depend on the model's lifetime.
    if (index < 0 || index >= m_model->rows().size())
        return;
    KOverlayHost::close(this, QVariant::fromValue(m_model->rows().at(index)));
}

QCoro::Task<void> StockEditPicker::load(bool next)
{
    // Done before the request starts, so the message of the previous try disappears while the new
    // one runs.
    m_error.reset();
    refresh();
    // The lambda is no coroutine itself: it passes `next` by value into fetch(), whose frame keeps
    // its own copy across the wait.
    QCoro::Task<void> loading =
        m_cycle->reloadAndWait([this, next](KLoadTicket ticket) { return fetch(ticket, next); });
    co_await std::move(loading);
}

QCoro::Task<void> StockEditPicker::fetch(KLoadTicket ticket, bool next)
{
    // Lives in the coroutine frame, not in the dialog, so it can still be asked after the wait
    // whether the dialog exists.
    QPointer<StockEditPicker> guard(this);

    kjson::Object query;
    query["id"] = m_id;
    query["action"] = "options";
    query["kind"] = kjson::jstr(m_kind);
    query["q"] = kjson::jstr(m_search->text());
    // The number of rows held is the offset of the next page: with 20 rows shown, "more" asks from
    // 20 on, while a new search starts at 0.
    query["offset"] = next ? qint64(m_model->rows().size()) : qint64(0);
    const QString url = area::stock::endpoints::kStockEditPage.url();
    QCoro::Task<kjson::Object> fetching = KApi::instance().get(url, std::move(query));
    // kAttempt turns a throw into an outcome, so a failed request reaches the else branch below
    // and not the load cycle.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(fetching));
    // The dialog is gone, or a newer search or page has started: this answer is stale.
    if (!guard)
        co_return;
    // An outdated answer changes neither rows nor error, but still emits settled(), so whoever
    // waits for the signal hears of each load that ends while the dialog lives.
    if (!ticket) {
        Q_EMIT settled();
        co_return;
    }
    if (answer) {
        // The old rows go only once a good answer is here. After a failed search they remain, and
        // m_hasMore keeps its value too, so the more button can retry the same offset.
        if (!next)
            m_model->clear();
        StockEditPickPage page = StockEditPickPage::fromJson(*answer);
        m_model->append(page.items);
        m_hasMore = page.hasMore;
    } else {
        m_error = stockEditFailureText(answer.failure());
    }
    // The failure shows above the rows, which stay: the load reports it itself.
    refresh();
    Q_EMIT settled();
}
