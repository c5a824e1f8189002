// The section tools of the guided form and their dialogs: the address choice, the supplier
// search and the review of a receipt reading.
#include "screens/office_workflows/guided_form_tools.h"
#include "core/json_shape.h"
#include "screens/office_workflows/guided_form_labels.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "l10n/extra.h"
#include "l10n/lang_table.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/model/guided_form_model.h"
#include "screens/office_workflows/model/guided_form_tools_model.h"
#include "screens/office_workflows/office_workflows_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace guided_tools {

/// A scrolling list on the dialog's own ground.
void clearGround(QScrollArea *scroll)
{
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; }"
                       "QScrollArea > QWidget > QWidget { background: transparent; }"));
}

const QString kTexts = QStringLiteral(":/guided_form/tools.json");
/// How long a receipt's upload and reading may take to answer.
constexpr std::chrono::milliseconds kOcrTimeout{180'000};
/// The largest document a reading sends (8 MiB).
constexpr qint64 kMaxDocumentBytes = 8 * 1024 * 1024;

QProgressBar *busyBar(const QString &name)
{
    auto *bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

/// The body of a dialog: a column with its title, `maxWidth` wide where there is room.
QWidget *dialogBody(const QString &name, const QString &title, QVBoxLayout **layout)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    QLabel *heading = guided_frame::text(title, office_workflows_type::kDialogBodyHeadingDemiBoldPx,
                                         QFont::DemiBold, KRole::kText);
    heading->setObjectName(QStringLiteral("guided-dialog-title"));
    column->addWidget(heading);
    *layout = column;
    return box;
}

/// A scrolling list area inside a dialog (its content grows down, at most `maxHeight` shown).
QScrollArea *scrolling(QWidget *content, int maxHeight)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    clearGround(scroll);
    scroll->setMaximumHeight(maxHeight);
    scroll->setMinimumHeight(std::min(maxHeight, content->sizeHint().height()));
    return scroll;
}

/// A row of buttons at the right.
QHBoxLayout *actionRow(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

QCoro::Task<std::optional<QVariant>> show(QWidget *over, QWidget *content, const QString &name,
                                          int maxWidth)
{
    KOverlayHost *host = KOverlayHost::of(over);
    KOverlayOptions options;
    options.objectName = name;
    options.maxWidth = maxWidth;
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(content, options);
    co_return co_await std::move(showing);
}

/// A chosen map handed out of a dialog as its JSON text.
QVariant mapResult(const kjson::Object &map)
{
    return QVariant(QString::fromUtf8(kjson::serialize(kjson::Value(map))));
}

std::optional<kjson::Object> mapOf(const std::optional<QVariant> &result)
{
    if (!result)
        return std::nullopt;
    const std::optional<kjson::Value> parsed = kjson::parse(result->toString().toUtf8());
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed->get_object();
}

/// The supplier search: GET `q` of the form's URL.
QCoro::Task<kjson::Object> searchSuppliers(QString url, QString query)
{
    kjson::Object params;
    params["action"] = "supplier_lookup";
    params["q"] = kjson::jstr(query);
    QCoro::Task<kjson::Object> getting = KApi::instance().get(url, std::move(params));
    co_return co_await std::move(getting);
}

/// A tool dialog's column (22 / 20 / 22 / 16 margins, 12 apart) under its title at `titlePx`.
QVBoxLayout *toolDialogColumn(QWidget *dialog, const QString &title, int titlePx)
{
    dialog->setStyleSheet(guided_frame::inputSheet());
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    QLabel *heading = guided_frame::text(title, titlePx, QFont::DemiBold, KRole::kText);
    heading->setObjectName(QStringLiteral("guided-dialog-title"));
    column->addWidget(heading);
    return column;
}

/// The supplier search dialog: a text (searched on Enter or its button from two characters),
/// the results and cancel. Closes with the chosen item as JSON.
class SupplierLookup final : public QWidget {
public:
    SupplierLookup(QString url, const QString &initial, const QString &title, QString emptyText)
        : m_url(std::move(url)), m_emptyText(std::move(emptyText))
    {
        setObjectName(QStringLiteral("guided-supplier-lookup"));
        QVBoxLayout *column =
            toolDialogColumn(this, title, office_workflows_type::kSupplierLookupHeadingDemiBoldPx);
        auto *line = new QHBoxLayout;
        m_query = new QLineEdit(initial);
        m_query->setObjectName(QStringLiteral("guided-supplier-query"));
        m_search = new QPushButton(KIcons::of(u"fa-solid fa-magnifying-glass", guided_style::kInk),
                                   QString());
        m_search->setObjectName(QStringLiteral("guided-supplier-search"));
        m_search->setToolTip(title);
        m_search->setProperty("kind", QStringLiteral("outlined"));
        line->addWidget(m_query, 1);
        line->addWidget(m_search);
        column->addLayout(line);
        m_progress = busyBar(QStringLiteral("guided-supplier-progress"));
        m_progress->hide();
        column->addWidget(m_progress);
        m_error = guided_frame::text({});
        m_error->setObjectName(QStringLiteral("guided-supplier-error"));
        m_error->hide();
        column->addWidget(m_error);
        m_list = new QWidget;
        m_rows = new QVBoxLayout(m_list);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(2);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(m_list);
        clearGround(scroll);
        scroll->setMinimumHeight(160);
        scroll->setMaximumHeight(360);
        column->addWidget(scroll, 1);
        auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
        cancel->setObjectName(QStringLiteral("guided-supplier-cancel"));
        cancel->setProperty("kind", QStringLiteral("text"));
        actionRow(column)->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        connect(m_query, &QLineEdit::returnPressed, this, [this] { start(); });
        connect(m_search, &QPushButton::clicked, this, [this] { start(); });
        showItems();
        if (initial.trimmed().size() >= 2)
            QTimer::singleShot(0, this, [this] { start(); });
    }
    [[nodiscard]] QSize sizeHint() const override { return {500, QWidget::sizeHint().height()}; }

private:
    void start() { kDetach(load(), QStringLiteral("searching suppliers")); }

    QCoro::Task<void> load()
    {
        const QString text = m_query->text().trimmed();
        if (m_loading || text.size() < 2)
            co_return;
        QPointer<SupplierLookup> guard(this);
        m_loading = true;
        m_error->clear();
        m_error->hide();
        showItems();
        try {
            QCoro::Task<kjson::Object> searching = searchSuppliers(m_url, text);
            const kjson::Object answer = co_await std::move(searching);
            if (!guard)
                co_return;
            m_items = GuidedSupplierSearch::fromJson(answer).items;
        } catch (...) {
            if (!guard)
                co_return;
            m_error->setText(v18err(std::current_exception()));
            m_error->show();
        }
        m_loading = false;
        showItems();
    }

    void showItems()
    {
        m_search->setEnabled(!m_loading);
        m_progress->setVisible(m_loading);
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            if (QWidget *row = item->widget())
                guidedRetire(row);
            delete item;
        }
        if (!m_loading && m_items.isEmpty()) {
            QLabel *empty =
                guided_frame::text(m_emptyText, office_workflows_type::kShowItemsEmptyNormalPx,
                                   QFont::Normal, KRole::kTextMuted);
            empty->setObjectName(QStringLiteral("guided-supplier-empty"));
            m_rows->addWidget(empty);
        }
        for (const GuidedSupplier &item : std::as_const(m_items)) {
            auto *entry = new QPushButton(guidedButtonText(item.label));
            entry->setObjectName(QStringLiteral("guided-supplier-item"));
            entry->setProperty("kind", QStringLiteral("text"));
            entry->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 6px;"));
            connect(entry, &QPushButton::clicked, this,
                    [this, item] { KOverlayHost::close(this, mapResult(item.record)); });
            m_rows->addWidget(entry);
        }
        m_rows->addStretch(1);
    }

    QString m_url;
    QString m_emptyText;
    QLineEdit *m_query;
    QPushButton *m_search;
    QProgressBar *m_progress;
    QLabel *m_error;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    bool m_loading = false;
    QList<GuidedSupplier> m_items;
};

/// The review of a receipt reading: one input per candidate field, the text read under a
/// divider, cancel and apply. Closes with the edited values as JSON.
class ReceiptReview final : public QWidget {
public:
    ReceiptReview(const QList<kjson::Object> &fields, kjson::Object candidates,
                  const QString &rawText, const QString &title, const QString &applyLabel,
                  const QString &cancelLabel)
        : m_values(std::move(candidates))
    {
        setObjectName(QStringLiteral("guided-receipt-review"));
        QVBoxLayout *column =
            toolDialogColumn(this, title, office_workflows_type::kReceiptReviewHeadingDemiBoldPx);
        auto *content = new QWidget;
        auto *inputs = new QVBoxLayout(content);
        inputs->setContentsMargins(0, 0, 0, 0);
        inputs->setSpacing(10);
        for (const kjson::Object &field : fields) {
            const QString name = kjson::str(kjson::at(field, "name"));
            const std::string key = name.toStdString();
            inputs->addWidget(guided_frame::text(kjson::str(kjson::at(field, "label")),
                                                 office_workflows_type::kReceiptReviewMediumPx,
                                                 QFont::Medium));
            const QString current = kjson::str(kjson::at(m_values, key));
            if (kjson::str(kjson::at(field, "type")) == u"select") {
                auto *combo = new QComboBox;
                combo->setObjectName(QStringLiteral("guided-receipt-") + name);
                combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                combo->setMinimumContentsLength(10);
                combo->view()->setTextElideMode(Qt::ElideRight);
                for (const kjson::Object &option : kjson::objects(kjson::at(field, "options")))
                    combo->addItem(kjson::str(kjson::at(option, "label")),
                                   kjson::str(kjson::at(option, "value")));
                combo->setCurrentIndex(combo->findData(current));
                connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, key](int) {
                    m_values[key] = kjson::jstr(combo->currentData().toString());
                });
                inputs->addWidget(combo);
            } else {
                auto *line = new QLineEdit(current);
                line->setObjectName(QStringLiteral("guided-receipt-") + name);
                if (kjson::str(kjson::at(field, "type")) == u"number")
                    line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                connect(line, &QLineEdit::textChanged, this,
                        [this, key](const QString &text) { m_values[key] = kjson::jstr(text); });
                inputs->addWidget(line);
            }
        }
        if (!rawText.isEmpty()) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setObjectName(QStringLiteral("guided-receipt-divider"));
            inputs->addWidget(divider);
            QLabel *raw =
                guided_frame::text(rawText, office_workflows_type::kReceiptReviewRawNormalPx,
                                   QFont::Normal, KRole::kTextSecondary);
            raw->setObjectName(QStringLiteral("guided-receipt-raw"));
            raw->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            inputs->addWidget(raw);
        }
        inputs->addStretch(1);
        column->addWidget(scrolling(content, 460), 1);
        QHBoxLayout *actions = actionRow(column);
        auto *cancel = new QPushButton(cancelLabel);
        cancel->setObjectName(QStringLiteral("guided-receipt-cancel"));
        cancel->setProperty("kind", QStringLiteral("outlined"));
        auto *apply = new QPushButton(guidedButtonText(applyLabel));
        apply->setObjectName(QStringLiteral("guided-receipt-apply"));
        actions->addWidget(cancel);
        actions->addWidget(apply);
        connect(cancel, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        connect(apply, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, mapResult(m_values)); });
    }
    [[nodiscard]] QSize sizeHint() const override { return {560, QWidget::sizeHint().height()}; }

private:
    kjson::Object m_values;
};

} // namespace guided_tools

namespace gto = guided_tools;

GuidedFormTools::GuidedFormTools(GuidedFormScreen *screen, int step, QWidget *parent)
    : QWidget(parent), m_screen(screen), m_step(step)
{
    setObjectName(QStringLiteral("guided-tools"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("guided-tool-row"));
    new KFlowLayout(m_row, 8, 8);
    column->addWidget(m_row);
    m_progress = gto::busyBar(QStringLiteral("guided-tool-progress"));
    m_progress->hide();
    column->addWidget(m_progress);
    m_messageLabel = guided_frame::text({}, office_workflows_type::kGuidedFormToolsNormalPx,
                                        QFont::Normal, KRole::kTextSecondary);
    m_messageLabel->setObjectName(QStringLiteral("guided-tool-message"));
    m_messageLabel->hide();
    column->addWidget(m_messageLabel);
    rebuild();
}

bool GuidedFormTools::invoice() const
{
    return m_screen && m_screen->protocol() == u"public_invoice";
}

bool GuidedFormTools::logistics() const
{
    return m_screen && m_screen->protocol() == u"logistics_employee";
}

QList<GuidedFormTools::Tool> GuidedFormTools::tools() const
{
    if (invoice() && m_step == 0)
        return {Tool::Scan, Tool::ReadFile};
    if (invoice() && m_step == 2)
        return {Tool::Supplier};
    if (logistics() && m_step == 0)
        return {Tool::Postal};
    if (logistics() && m_step == 2)
        return {Tool::Availability};
    return {};
}

QString GuidedFormTools::fixed(const char *key)
{
    const QString lang = S::lang();
    const QString name = QString::fromLatin1(key);
    const KLangTable &table = KLangTable::of(gto::kTexts);
    if (lang == u"pt" || lang == u"jp" || lang == u"en" || lang == u"tl")
        return table.text(lang, name);
    return KExtra::text(lang, table.text(QStringLiteral("en"), name));
}

QString GuidedFormTools::label(const char *key, const QString &fallback) const
{
    if (!m_screen || !m_screen->hasData())
        return fallback;
    return m_screen->page().toolLabels.value(QString::fromLatin1(key), fallback);
}

void GuidedFormTools::setState(int step, bool enabled)
{
    const int previous = m_step;
    m_step = step;
    m_enabled = enabled;
    rebuild();
    if (logistics() && step == 2 && previous != 2 && enabled) {
        // After the frame that shows the section, once per arrival.
        QTimer::singleShot(0, this, [this] {
            kDetach(run(Tool::Availability), QStringLiteral("refreshing vehicles and cards"));
        });
    }
}

void GuidedFormTools::rebuild()
{
    const QList<Tool> offered = tools();
    QString key;
    for (Tool tool : offered)
        key += QString::number(int(tool)) + u',';
    if (key != m_rowKey) {
        m_rowKey = key;
        for (QPushButton *button : std::as_const(m_buttons))
            guidedRetire(button);
        m_buttons.clear();
        for (Tool tool : offered) {
            QString text;
            const char *icon = "fa-solid fa-magnifying-glass";
            const char *name = "";
            switch (tool) {
            case Tool::Scan:
                text = fixed("scan");
                icon = "fa-solid fa-camera";
                name = "guided-tool-scan";
                break;
            case Tool::ReadFile:
                text = fixed("read_file");
                icon = "fa-solid fa-file-arrow-up";
                name = "guided-tool-file";
                break;
            case Tool::Supplier:
                text = fixed("supplier");
                icon = "fa-solid fa-building";
                name = "guided-tool-supplier";
                break;
            case Tool::Postal:
                text = label("postal_search", fixed("postal_search"));
                icon = "fa-solid fa-location-dot";
                name = "guided-tool-postal";
                break;
            case Tool::Availability:
                text = label("availability_refresh", fixed("availability_refresh"));
                icon = "fa-solid fa-rotate";
                name = "guided-tool-availability";
                break;
            }
            auto *button = new QPushButton(
                KIcons::of(QString::fromLatin1(icon), guided_style::kInk), guidedButtonText(text));
            button->setObjectName(QString::fromLatin1(name));
            button->setProperty("kind", QStringLiteral("outlined"));
            connect(button, &QPushButton::clicked, this,
                    [this, tool] { kDetach(run(tool), QStringLiteral("running a form tool")); });
            m_row->layout()->addWidget(button);
            m_buttons << button;
        }
    }
    for (QPushButton *button : std::as_const(m_buttons))
        button->setEnabled(m_enabled && !m_running);
    m_progress->setVisible(m_running);
    m_messageLabel->setText(m_message);
    m_messageLabel->setVisible(!m_message.isEmpty());
}

void GuidedFormTools::setRunning(bool running)
{
    m_running = running;
    rebuild();
    if (m_screen)
        m_screen->setToolsBusy(running);
}

QCoro::Task<void> GuidedFormTools::run(Tool tool)
{
    if (m_running || !m_enabled || !m_screen)
        co_return;
    QPointer<GuidedFormTools> guard(this);
    m_message.clear();
    setRunning(true);
    try {
        switch (tool) {
        case Tool::Scan:
        case Tool::ReadFile: {
            QCoro::Task<void> reading = ocr(tool == Tool::Scan);
            co_await std::move(reading);
            break;
        }
        case Tool::Supplier: {
            QCoro::Task<void> finding = supplier();
            co_await std::move(finding);
            break;
        }
        case Tool::Postal: {
            QCoro::Task<void> finding = postal();
            co_await std::move(finding);
            break;
        }
        case Tool::Availability: {
            QCoro::Task<void> refreshing = availability();
            co_await std::move(refreshing);
            break;
        }
        }
    } catch (...) {
        if (guard)
            m_message = v18err(std::current_exception());
    }
    if (!guard)
        co_return;
    setRunning(false);
}

QCoro::Task<kjson::Object> GuidedFormTools::get(kjson::Object query)
{
    const QString url = m_screen ? m_screen->url() : QString();
    QCoro::Task<kjson::Object> getting = KApi::instance().get(url, std::move(query));
    co_return co_await std::move(getting);
}

QCoro::Task<void> GuidedFormTools::availability()
{
    QPointer<GuidedFormTools> guard(this);
    kjson::Object query;
    query["action"] = "availability";
    QCoro::Task<kjson::Object> getting = get(std::move(query));
    const kjson::Object answer = co_await std::move(getting);
    const kjson::Array vehicles = guided_form::lookupOptions(kjson::shapeList(answer, "vehicles"));
    const kjson::Array cards = guided_form::lookupOptions(kjson::shapeList(answer, "cards"));
    if (!guard || !m_screen)
        co_return;
    kjson::Object cleared;
    for (const auto &[name, options] : {std::pair{QStringLiteral("vehicle_id"), &vehicles},
                                        std::pair{QStringLiteral("fuel_card_id"), &cards}}) {
        const QString current = kjson::str(kjson::at(m_screen->answers(), name.toStdString()));
        if (!current.isEmpty() && !guided_form::offersValue(*options, current))
            cleared[name.toStdString()] = "";
        m_screen->setFieldOptions(name, *options);
    }
    if (!cleared.empty())
        m_screen->applyValues(cleared);
    if (!cleared.empty()) {
        m_message = label("availability_changed", fixed("availability_changed"));
    } else {
        QString count = label("availability_count", QStringLiteral("%v · %c"));
        count.replace(QStringLiteral("%v"), QString::number(vehicles.size()));
        count.replace(QStringLiteral("%c"), QString::number(cards.size()));
        m_message = count;
    }
}

QCoro::Task<void> GuidedFormTools::postal()
{
    QPointer<GuidedFormTools> guard(this);
    kjson::Object query;
    query["action"] = "postal_lookup";
    query["postal_code"] = kjson::jstr(kjson::str(kjson::at(m_screen->answers(), "postal_box")));
    QCoro::Task<kjson::Object> getting = get(std::move(query));
    const kjson::Object answer = co_await std::move(getting);
    const QList<GuidedAddress> addresses = GuidedPostalAnswer::fromJson(answer).addresses;
    if (!guard || !m_screen)
        co_return;
    if (addresses.isEmpty()) {
        m_message = label("postal_empty", fixed("postal_empty"));
        co_return;
    }
    QVBoxLayout *column = nullptr;
    QWidget *body = gto::dialogBody(QStringLiteral("guided-postal-choice"),
                                    label("postal_choose", fixed("postal_choose")), &column);
    body->setMaximumWidth(500);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    if (!kjson::str(kjson::at(m_screen->answers(), "address")).isEmpty()) {
        QLabel *note = guided_frame::text(label("postal_preserve", fixed("postal_preserve")),
                                          office_workflows_type::kPostalNoteNormalPx, QFont::Normal,
                                          KRole::kTextSecondary);
        note->setObjectName(QStringLiteral("guided-postal-preserve"));
        rows->addWidget(note);
    }
    for (int i = 0; i < addresses.size(); ++i) {
        const GuidedAddress &address = addresses.at(i);
        auto *entry =
            new QPushButton(guidedButtonText(address.address + u'\n' + address.postalCode));
        entry->setObjectName(QStringLiteral("guided-postal-entry"));
        entry->setProperty("kind", QStringLiteral("outlined"));
        entry->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 12px;"));
        QObject::connect(entry, &QPushButton::clicked, entry,
                         [entry, i] { KOverlayHost::close(entry, QVariant(i)); });
        rows->addWidget(entry);
    }
    rows->addStretch(1);
    column->addWidget(gto::scrolling(list, 420), 1);
    auto *cancel = new QPushButton(fixed("cancel"));
    cancel->setObjectName(QStringLiteral("guided-postal-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { KOverlayHost::close(cancel, std::nullopt); });
    gto::actionRow(column)->addWidget(cancel);
    QCoro::Task<std::optional<QVariant>> showing =
        gto::show(this, body, QStringLiteral("guided-postal-dialog"), 500);
    const std::optional<QVariant> chosen = co_await std::move(showing);
    if (!guard || !m_screen || !chosen)
        co_return;
    const int index = chosen->toInt();
    if (index < 0 || index >= addresses.size())
        co_return;
    const GuidedAddress &address = addresses.at(index);
    kjson::Object values;
    values["postal_box"] = address.postalCodeValue;
    values["address"] = address.addressValue;
    m_screen->applyValues(values);
    m_message = label("postal_filled", fixed("postal_filled"));
}

QCoro::Task<void> GuidedFormTools::supplier()
{
    QPointer<GuidedFormTools> guard(this);
    auto *lookup = new gto::SupplierLookup(
        m_screen->url(), kjson::str(kjson::at(m_screen->answers(), "counterpart_name")),
        fixed("supplier"), fixed("supplier_empty"));
    QCoro::Task<std::optional<QVariant>> showing =
        gto::show(this, lookup, QStringLiteral("guided-supplier-dialog"), 500);
    const std::optional<kjson::Object> item = gto::mapOf(co_await std::move(showing));
    if (!guard || !m_screen || !item)
        co_return;
    const GuidedSupplier chosen = GuidedSupplier::fromJson(*item);
    kjson::Object values;
    values["supplier_id"] = chosen.number;
    values["counterpart_name"] = kjson::jstr(chosen.label);
    kjson::Object query;
    query["action"] = "supplier_lookup";
    query["supplier_id"] = chosen.id;
    QCoro::Task<kjson::Object> getting = get(std::move(query));
    const kjson::Object answer = co_await std::move(getting);
    if (!guard || !m_screen)
        co_return;
    const GuidedSupplierProfile profile = GuidedSupplierProfile::fromJson(answer);
    if (const QString code = profile.documentTitleCode; !code.isEmpty()) {
        for (const kjson::Object &field : guided_form::allFields(m_screen->data())) {
            if (kjson::str(kjson::at(field, "name")) != u"document_title_code")
                continue;
            const kjson::Value *options = kjson::at(field, "options");
            if (options && options->is_array() &&
                guided_form::offersValue(options->get_array(), code))
                values["document_title_code"] = kjson::jstr(code);
            break;
        }
    }
    if (profile.suggestedDueDate)
        values["due_date"] = *profile.suggestedDueDate;
    m_screen->applyValues(values);
}

QCoro::Task<void> GuidedFormTools::ocr(bool camera)
{
    QPointer<GuidedFormTools> guard(this);
    QString path;
    if (camera) {
        KImagePickOptions options;
        options.maxWidth = 2800;
        options.quality = 88;
        QCoro::Task<std::optional<QString>> taking =
            m_screen->imagePicker()->pick(this, KImageSource::Camera, options);
        const std::optional<QString> photo = co_await std::move(taking);
        if (photo)
            path = *photo;
    } else {
        KPickOptions options;
        options.kind = KPickOptions::Kind::Files;
        options.filters = {
            QStringLiteral("JPG JPEG PNG WEBP PDF (*.jpg *.jpeg *.png *.webp *.pdf)")};
        QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
        const KPickResult picked = co_await std::move(picking);
        if (!picked.files.isEmpty())
            path = picked.files.first();
    }
    if (!guard || !m_screen || path.isEmpty())
        co_return;
    if (QFileInfo(path).size() > gto::kMaxDocumentBytes)
        throw KApiError(fixed("too_large"), 0, QString());
    const QString nonce =
        m_screen->hasData() ? m_screen->page().formNonce.value_or(QString()) : QString();
    const kjson::Value *supplierId = kjson::at(m_screen->answers(), "supplier_id");
    const QString supplier = kjson::str(supplierId);
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("receipt_ocr"));
    form.addField(QStringLiteral("form_nonce"), nonce);
    form.addField(QStringLiteral("supplier_id"),
                  supplier.isEmpty() ? QStringLiteral("0") : supplier);
    form.addFilePath(QStringLiteral("image_file"), path, path.section(u'/', -1));
    QCoro::Task<kjson::Object> sending =
        KApi::instance().postMultipart(m_screen->url(), std::move(form), gto::kOcrTimeout);
    const kjson::Object answer = co_await std::move(sending);
    if (!guard || !m_screen)
        co_return;
    const GuidedReceiptScan scan = GuidedReceiptScan::fromJson(answer);
    const kjson::Object candidates =
        guided_form::receiptFormCandidates(scan.data, m_screen->data());
    QList<kjson::Object> fields;
    for (const kjson::Object &field : guided_form::allFields(m_screen->data()))
        if (kjson::at(candidates, kjson::str(kjson::at(field, "name")).toStdString()))
            fields << field;
    auto *review = new gto::ReceiptReview(fields, candidates, scan.rawText,
                                          label("financial_receipt_capture_review_title",
                                                fixed("financial_receipt_capture_review_title")),
                                          fixed("apply"), fixed("cancel"));
    QCoro::Task<std::optional<QVariant>> showing =
        gto::show(this, review, QStringLiteral("guided-receipt-dialog"), 560);
    std::optional<kjson::Object> values = gto::mapOf(co_await std::move(showing));
    if (!guard || !m_screen || !values)
        co_return;
    if (const kjson::Value *name = kjson::at(*values, "counterpart_name");
        name && kjson::str(name) != kjson::str(kjson::at(m_screen->answers(), "counterpart_name")))
        (*values)["supplier_id"] = 0;
    m_screen->applyValues(*values);
    m_screen->addFiles(QStringLiteral("attachments"), {path});
}
