/*
 * Asks whose contacts to export and hands back worker ids; the export itself is left to the
 * caller. `ask` shows the dialog and awaits its result: nothing when cancelled, an empty list for
 * the all scope, else the ticked ids. The directory loads when the selected scope is first chosen.
 * Ticks live in `m_selection`, apart from the rows, so a search or a reload can rebuild the list
 * from it, and `refresh` derives the state of the controls from the fields.
 */
#include "screens/outsourced/os_contact_export.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/outsourced/model/endpoints.h"
#include "screens/outsourced/os_views.h"
#include "screens/outsourced/outsourced_palette.h"
#include "screens/outsourced/outsourced_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/lucide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace os_contact_export {

// Holds the worker's id on its row. The row number would not do, because the filter shifts it.
constexpr int kIdRole = Qt::UserRole + 1;

QPushButton *chip(const QString &text, const QString &name)
{
    // A button takes a single "&" as a shortcut mark, so "R&D" is passed as "R&&D" to show as
    // written.
    auto *button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")));
    button->setObjectName(name);
    button->setCheckable(true);
    button->setProperty("kind", QStringLiteral("outlined"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *textButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")));
    button->setObjectName(name);
    button->setProperty("kind", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace os_contact_export

OsContactExportDialog::OsContactExportDialog(QHash<QString, QString> texts, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts))
{
    using namespace os_contact_export;
    setObjectName(QStringLiteral("os-export"));
    setMinimumWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    auto *title =
        new KKitLabel(text("modal_title"), outsourced_type::kOsContactExportDialogTitleExtraBoldPx,
                      QFont::ExtraBold, ospal::kInk);
    title->setObjectName(QStringLiteral("os-export-title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_all = chip(text("scope_all"), QStringLiteral("os-export-all"));
    m_chosen = chip(text("scope_selected"), QStringLiteral("os-export-selected"));
    // `clicked` is not emitted by setChecked, so `refresh` can set both chips without coming back
    // here. It also restores the check when the active chip is clicked and would otherwise toggle
    // itself off.
    connect(m_all, &QPushButton::clicked, this, [this] { setSelectedScope(false); });
    connect(m_chosen, &QPushButton::clicked, this, [this] { setSelectedScope(true); });
    chips->addWidget(m_all);
    chips->addWidget(m_chosen);
    chips->addStretch(1);
    column->addLayout(chips);

    m_explain = new KKitLabel(QString(), outsourced_type::kOsContactExportDialogExplainNormalPx,
                              QFont::Normal, ospal::kMuted);
    m_explain->setObjectName(QStringLiteral("os-export-explain"));
    m_explain->setTextFormat(Qt::PlainText);
    m_explain->setWordWrap(true);
    column->addWidget(m_explain);

    m_picker = new QWidget;
    // Three pages share this place: loading, retry and the list. `refresh` picks the one to show.
    m_pickerStack = new QStackedLayout(m_picker);
    m_loadingView = new KLoading;
    m_pickerStack->addWidget(m_loadingView);
    m_retryView = new QWidget;
    auto *retryRow = new QHBoxLayout(m_retryView);
    QPushButton *retry =
        textButton(S::t(QStringLiteral("common_retry")), QStringLiteral("os-export-retry"));
    connect(retry, &QPushButton::clicked, this,
            [this] { kDetach(loadDirectory(), QStringLiteral("loading the contact directory")); });
    retryRow->addWidget(retry, 0, Qt::AlignCenter);
    m_pickerStack->addWidget(m_retryView);
    m_listPage = new QWidget;
    auto *listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(6);
    searchRow->addWidget(new KLucide(QStringLiteral("search"), 16, ospal::kMuted));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("os-export-search"));
    m_search->setPlaceholderText(text("search_placeholder"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { setFilter(t); });
    searchRow->addWidget(m_search, 1);
    listColumn->addLayout(searchRow);
    auto *tools = new QHBoxLayout;
    m_selectVisible =
        textButton(text("select_visible"), QStringLiteral("os-export-select-visible"));
    connect(m_selectVisible, &QPushButton::clicked, this, [this] { selectVisible(); });
    m_clear = textButton(text("clear_selection"), QStringLiteral("os-export-clear"));
    connect(m_clear, &QPushButton::clicked, this, [this] { clearSelection(); });
    tools->addWidget(m_selectVisible);
    tools->addWidget(m_clear);
    tools->addStretch(1);
    listColumn->addLayout(tools);
    m_model = new QStandardItemModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("os-export-list"));
    m_list->setModel(m_model);
    m_list->setFixedHeight(220);
    // Heights differ: a worker with a sub line takes two lines, one without it takes one.
    m_list->setUniformItemSizes(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Changes made while `fillList` runs are not the user's ticks and are ignored.
        if (!m_filling)
            setTicked(item->data(kIdRole).toLongLong(), item->checkState() == Qt::Checked);
    });
    listColumn->addWidget(m_list);
    m_empty = new KKitLabel(text("empty"), outsourced_type::kOsContactExportDialogEmptyNormalPx,
                            QFont::Normal, ospal::kMuted);
    m_empty->setObjectName(QStringLiteral("os-export-empty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(60);
    listColumn->addWidget(m_empty);
    m_count = new KKitLabel(QString(), outsourced_type::kOsContactExportDialogCountDemiBoldPx,
                            QFont::DemiBold, ospal::kMuted);
    m_count->setObjectName(QStringLiteral("os-export-count"));
    m_count->setTextFormat(Qt::PlainText);
    listColumn->addWidget(m_count);
    m_pickerStack->addWidget(m_listPage);
    column->addWidget(m_picker);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel =
        textButton(S::t(QStringLiteral("common_cancel")), QStringLiteral("os-export-cancel"));
    // Closes without a value, which `ask` passes on as nothing and so keeps apart from the all
    // scope's empty list.
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    actions->addWidget(cancel);
    m_download = new OsBtn(
        text("download"), QStringLiteral("download"), [this] { download(); }, false);
    m_download->setObjectName(QStringLiteral("os-export-download"));
    actions->addWidget(m_download);
    column->addLayout(actions);
    // Has to come last: it uses the chips, the picker, the list and the download button, which
    // must exist by then.
    refresh();
}

OsContactExportDialog::~OsContactExportDialog() = default;

QString OsContactExportDialog::text(const char *key) const
{
    // "hint" looks up "contact_export_hint". An absent text gives an empty string, not the key.
    return m_texts.value(QStringLiteral("contact_export_") + QString::fromLatin1(key));
}

// The texts are taken by value, so the coroutine owns them whatever the caller does with its own.
QCoro::Task<std::optional<QList<qint64>>> OsContactExportDialog::ask(QWidget *context,
                                                                     QHash<QString, QString> texts)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    // Without a context or an overlay host there is nowhere to show the dialog, and the answer is
    // the same as for a cancel.
    if (!host)
        co_return std::nullopt;
    auto *dialog = new OsContactExportDialog(std::move(texts));
    KOverlayOptions options;
    options.maxWidth = 480;
    options.objectName = QStringLiteral("os-export-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // An empty list is still a valid QVariant, so the all scope passes this test and returns an
    // empty list of ids.
    if (!result || !result->isValid())
        co_return std::nullopt;
    QList<qint64> ids;
    for (const QVariant &id : result->toList())
        ids.append(id.toLongLong());
    co_return ids;
}

void OsContactExportDialog::setSelectedScope(bool selected)
{
    m_selected = selected;
    // Switching scopes back and forth loads once. A failed load is not repeated here either; that
    // is left to the retry button.
    if (selected && !m_requested)
        kDetach(loadDirectory(), QStringLiteral("loading the contact directory"));
    refresh();
}

void OsContactExportDialog::setFilter(const QString &text)
{
    // Matches the haystack's lower case: " Sato " becomes "sato". The rows are rebuilt before
    // `refresh`.
    m_filter = text.trimmed().toLower();
    fillList();
    refresh();
}

void OsContactExportDialog::setTicked(qint64 id, bool ticked)
{
    // The list holds an id at most once, which keeps the count right. The rows are not rebuilt
    // here: the call comes from an item's own change signal, and clearing the model would delete
    // that item.
    if (ticked && !m_selection.contains(id))
        m_selection.append(id);
    else if (!ticked)
        m_selection.removeAll(id);
    refresh();
}

void OsContactExportDialog::selectVisible()
{
    // Adds to the earlier ticks, including those the filter hides: with 3 and 7 ticked and 7 and 9
    // showing, the selection becomes 3, 7, 9.
    for (qint64 id : visibleIds())
        if (!m_selection.contains(id))
            m_selection.append(id);
    // The new ticks reach the rows through this rebuild.
    fillList();
    refresh();
}

void OsContactExportDialog::clearSelection()
{
    // Drops the ticks hidden by the filter too, not just those on show.
    m_selection.clear();
    fillList();
    refresh();
}

QList<qint64> OsContactExportDialog::visibleIds() const
{
    QList<qint64> out;
    for (const OutsourcedContact &item : m_items) {
        // Every string contains the empty one, so an empty filter keeps the whole directory.
        if (item.haystack.contains(m_filter))
            out.append(item.id);
    }
    return out;
}

bool OsContactExportDialog::canDownload() const
{
    // The selected scope needs at least one tick, because an empty result is what the all scope
    // sends and the two could not be told apart.
    return !m_selected || !m_selection.isEmpty();
}

void OsContactExportDialog::download()
{
    // The button is disabled in the same case; the test here keeps the rule for a call from
    // elsewhere.
    if (!canDownload())
        return;
    QVariantList ids;
    // Ticks left from the selected scope are not sent in the all scope: with 3 and 7 ticked,
    // switching to all still closes with an empty list.
    if (m_selected)
        for (qint64 id : m_selection)
            ids.append(id);
    KOverlayHost::close(this, QVariant(ids));
}

QCoro::Task<void> OsContactExportDialog::loadDirectory()
{
    // One load at a time, so two answers never compete for the list.
    if (m_loading)
        co_return;
    // The dialog may be closed and deleted while the answer is awaited. From the await up to the
    // check of this pointer only locals are touched.
    QPointer<OsContactExportDialog> guard(this);
    // Set before the await, so that choosing the scope again meanwhile does not start another
    // load.
    m_requested = true;
    m_loading = true;
    m_failed = false;
    refresh();
    kjson::Object query;
    query["op"] = "vcf_directory";
    QList<OutsourcedContact> items;
    bool failed = false;
    try {
        QCoro::Task<kjson::Object> loading =
            KApi::instance().get(area::outsourced::endpoints::kOutsourcedPage.url(), query);
        const kjson::Object answer = co_await std::move(loading);
        items = OutsourcedContact::listOf(answer);
    } catch (...) {
        // Any exception, from the request or from reading the answer, leads to the retry page.
        failed = true;
    }
    if (!guard)
        co_return;
    m_loading = false;
    m_failed = failed;
    // After a failure this empties the list, but `m_selection` stays, so the ticks are back on
    // their rows once a retry succeeds.
    m_items = std::move(items);
    fillList();
    refresh();
}

void OsContactExportDialog::fillList()
{
    using namespace os_contact_export;
    m_filling = true;
    // Deletes the old items, so no pointer to a row may be kept across a rebuild.
    m_model->clear();
    const QList<qint64> shown = visibleIds();
    for (const OutsourcedContact &item : m_items) {
        const qint64 id = item.id;
        if (!shown.contains(id))
            continue;
        QString label = item.label;
        const QString &sub = item.sub;
        if (!sub.isEmpty())
            label += u'\n' + sub;
        auto *row = new QStandardItem(label);
        row->setCheckable(true);
        row->setEditable(false);
        // The tick comes from the selection, which is how it survives being filtered out and shown
        // again.
        row->setCheckState(m_selection.contains(id) ? Qt::Checked : Qt::Unchecked);
        row->setData(id, kIdRole);
        m_model->appendRow(row);
    }
    m_filling = false;
}

void OsContactExportDialog::refresh()
{
    m_all->setChecked(!m_selected);
    m_chosen->setChecked(m_selected);
    m_explain->setText(text(m_selected ? "choose" : "hint"));
    m_picker->setVisible(m_selected);
    // Loading goes before failure, and the list page is what remains when neither holds.
    m_pickerStack->setCurrentWidget(m_loading  ? m_loadingView
                                    : m_failed ? m_retryView
                                               : m_listPage);
    // False for an empty directory as well as for a search without a match; both show the same
    // empty text.
    const bool anyShown = !visibleIds().isEmpty();
    m_list->setVisible(anyShown);
    m_empty->setVisible(!anyShown);
    m_selectVisible->setEnabled(anyShown);
    // Goes by the whole selection, so ticks can be cleared even while the filter hides them.
    m_clear->setEnabled(!m_selection.isEmpty());
    QString count = text("selected_count");
    // Replaces the first "%d", two characters long: "%d selected" with three ticks reads "3
    // selected". A text without it is shown unchanged. Hidden ticks are counted too.
    const qsizetype at = count.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        count.replace(at, 2, QString::number(m_selection.size()));
    m_count->setText(count);
    m_download->setEnabled(canDownload());
    m_download->update();
}
