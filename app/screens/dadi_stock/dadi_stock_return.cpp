/*
 * Lets a worker send one stock item back for reuse: a dialog loads captions and reuse modes from
 * the server, takes dimensions, a mode, a target and notes, and posts them to the same endpoint.
 * Callers enter through showDadiStockReturn, which builds the dialog through the screen registry
 * and turns its closing value into an optional bool. Inside, the coroutines change member state
 * and then call refresh(), which derives visibility, enabled state and the error line from that
 * state. The form is built with blank labels, and loadMeta() fills them by object name once the
 * answer arrives. Each dialog coroutine holds a QPointer across its await and tests it, together
 * with closed(), before it touches a member again.
 */
#include "screens/dadi_stock/dadi_stock_return.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_stock/dadi_stock_edit.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/model/dadi_stock_args.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One endpoint serves both directions: loadMeta() reads it with op=meta, and stockReturnPost()
// posts the filled form to it.
const QString kStockReturnForms = QStringLiteral("/api/mobile/v1/stock_forms.php");
// The one mode value with behaviour of its own here: it shows the target block in refresh() and
// lets formFields() send the target. Other modes coming from the server need no code.
const QString kStockReturnExisting = QStringLiteral("use_existing_qr");
constexpr QColor kStockReturnTeal = DadiTokens::kRoutine.fg;
constexpr QColor kStockReturnBlue = KRole::kFloorAccent;
constexpr QColor kStockReturnRed = KRole::kDangerStrong;
constexpr QColor kStockReturnHint = KRole::kTextMuted;
constexpr QColor kStockReturnInk = KRole::kText;

// The colour macros are joined to their neighbours by literal concatenation, so they must expand
// to plain string literals. The :checked rule is what marks the chosen mode, since refresh() sets
// nothing but the checked flag.
QString stockReturnChipStyle()
{
    return QStringLiteral("QPushButton{background:white;border:1px solid " KCSS_BORDER_STRONG
                          ";border-radius:16px;padding:6px 14px;"
                          "color:" KCSS_TEXT_BODY ";font-weight:600;}"
                          "QPushButton:checked{background:" KCSS_TEAL_100
                          ";border:1px solid " KCSS_TEAL_700 ";color:" KCSS_TEXT ";}"
                          "QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}");
}

// Holds bare declarations without a selector. Callers wrap them in "QLineEdit{...}" or
// "QPlainTextEdit{...}", which keeps the border and padding on that widget type.
QString stockReturnInputStyle()
{
    return QStringLiteral("background:white;border:1px solid " KCSS_TEXT_FAINT
                          ";border-radius:4px;padding:6px 10px;");
}

/// A return request; `badge` once an operator is identified.
QCoro::Task<kjson::Object> stockReturnPost(DadiPairs fields, std::optional<QString> badge)
{
    // Both parameters are taken by value and so live in the coroutine frame while the request is
    // under way. Without a badge the field is left out altogether, not sent empty.
    if (badge)
        fields.append({QStringLiteral("operator_payload"), *badge});
    QCoro::Task<DadiFormReply> posting = DadiApi::instance().postForm(kStockReturnForms, fields);
    const DadiFormReply reply = co_await std::move(posting);
    // The body is handed back whatever it says; send() decides between success and refusal by its
    // "ok" value.
    co_return reply.body;
}

} // namespace

// The base class is constructed before the members, so it is given `texts` itself and the move
// into m_texts comes afterwards. Swapping in a move for the base argument would leave m_texts with
// a moved-from value.
DadiStockReturnDialog::DadiStockReturnDialog(DadiS texts, kjson::Object item, QWidget *parent)
    : DadiStockFlowFrame(texts, QStringLiteral("dadi-stock-return"), QStringLiteral("fa-recycle"),
                         kStockReturnTeal, QStringLiteral("fa-recycle"), kStockReturnBlue, 720,
                         parent),
      m_texts(std::move(texts)), m_item(DadiStockQrItem::fromJson(item))
{
    // The callback starts loadMeta() again, which clears the failure flag and so brings the
    // loading pane back.
    const LoadingBody parts = setLoadingBody(m_texts, kStockReturnRed, [this] {
        kDetach(loadMeta(), QStringLiteral("loading the stock forms"));
    });
    m_loading = parts.loading;
    m_failed = parts.failed;
    m_form = parts.form;

    // The dimensions as the item has them now; a missing one reads "0".
    const char *const keys[] = {"thickness_mm", "width_mm", "height_mm", "length_mm"};
    // The order thickness, width, height, length is a contract: m_item.dimensions, m_dims, the
    // label keys in loadMeta() and the field names in formFields() are all matched by index.
    // Reordering one list alone would post a width as a height, for example.
    for (int i = 0; i < 4; ++i) {
        const char *key = keys[i];
        DadiStockField *field = dadiStockDecimalField(QString(), QString());
        field->setObjectName(QStringLiteral("dadi-stock-return-") + QLatin1String(key));
        // The message is looked up when the check runs, not when the field is made, so the
        // server's wording is used as soon as the meta is there.
        field->setCheck([this](const QString &text) -> std::optional<QString> {
            if (dadiStockDimensionOk(text))
                return std::nullopt;
            return invalidDimension();
        });
        field->setText(dadiStockFmtNum(m_item.dimensions[i]));
        m_dims.append(field);
    }
    // The order matters. buildForm() lays out the fields collected above, refresh() dereferences
    // the widgets buildForm() creates, and loadMeta() calls refresh() before its first suspension.
    buildForm();
    refresh();
    kDetach(loadMeta(), QStringLiteral("loading the stock forms"));
}

QString DadiStockReturnDialog::caption(const QString &key) const
{
    return m_meta ? m_meta->returnCaption(key) : key;
}

QList<DadiStockChoice> DadiStockReturnDialog::reuseModes() const
{
    return m_meta ? m_meta->reuseModes : QList<DadiStockChoice>();
}

// Falls back to the general load error both before the meta came and when the meta carries an
// empty message, so a rejected field has a text from one of the two sources.
QString DadiStockReturnDialog::invalidDimension() const
{
    const QString text = m_meta ? m_meta->invalidDimension : QString();
    return text.isEmpty() ? m_texts.loadError() : text;
}

// Runs once, from the constructor, before any meta exists. Labels that stay blank here get their
// text in loadMeta(), which finds them by object name; renaming one here without changing it there
// leaves it blank.
void DadiStockReturnDialog::buildForm()
{
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    QLabel *name = dadiDeviceLabel(m_item.name, dadi_stock_type::kBuildFormNameBoldPx, QFont::Bold,
                                   kStockReturnInk, m_form);
    name->setObjectName(QStringLiteral("dadi-stock-return-name"));
    column->addWidget(name);
    QStringList facts;
    for (const QString *text : {&m_item.dimensionsLabel, &m_item.code}) {
        const QString fact = text->trimmed();
        // Blank parts and a lone "-" are dropped before joining. A label "20 x 100" with the code
        // "-" gives "20 x 100" without a separator, and when both drop out the subtitle is hidden.
        if (!fact.isEmpty() && fact != QLatin1String("-"))
            facts.append(fact);
    }
    QLabel *subtitle = dadiDeviceLabel(facts.join(QStringLiteral(" · ")),
                                       dadi_stock_type::kBuildFormSubtitleNormalPx, QFont::Normal,
                                       kStockReturnHint, m_form);
    subtitle->setObjectName(QStringLiteral("dadi-stock-return-subtitle"));
    subtitle->setVisible(!facts.isEmpty());
    column->addWidget(subtitle);
    m_errorLabel = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormErrorLabelDemiBoldPx,
                                   QFont::DemiBold, kStockReturnRed, m_form);
    m_errorLabel->setObjectName(QStringLiteral("dadi-stock-return-error"));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    QList<QWidget *> cells;
    for (DadiStockField *field : std::as_const(m_dims))
        cells.append(field);
    column->addWidget(new DadiStockDimGrid(cells, m_form));

    auto *modeHeading = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormModeHeadingBoldPx,
                                        QFont::Bold, kStockReturnInk, m_form);
    modeHeading->setObjectName(QStringLiteral("dadi-stock-return-mode-label"));
    column->addWidget(modeHeading);
    // Stays empty until loadMeta() finds it by name and adds one chip per mode to its layout, so
    // the layout has to be installed here.
    auto *modes = new QWidget(m_form);
    modes->setObjectName(QStringLiteral("dadi-stock-return-modes"));
    auto *modeFlow = new KFlowLayout(modes, 8, 8);
    modeFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(modes);

    // Label, input, scan button and help share one parent so that refresh() can show or hide them
    // with a single call.
    m_targetBlock = new QWidget(m_form);
    auto *targetColumn = new QVBoxLayout(m_targetBlock);
    targetColumn->setContentsMargins(0, 0, 0, 0);
    targetColumn->setSpacing(KTheme::kSpaceXs);
    QLabel *targetLabel = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormTargetLabelBoldPx,
                                          QFont::Bold, KRole::kTextBody, m_targetBlock);
    targetLabel->setObjectName(QStringLiteral("dadi-stock-return-target-label"));
    targetColumn->addWidget(targetLabel);
    auto *targetRow = new QHBoxLayout;
    targetRow->setSpacing(KTheme::kSpaceS);
    m_target = new QLineEdit(m_targetBlock);
    m_target->setObjectName(QStringLiteral("dadi-stock-return-target"));
    m_target->setMinimumHeight(44);
    m_target->setStyleSheet(QStringLiteral("QLineEdit{") + stockReturnInputStyle() +
                            QLatin1Char('}'));
    targetRow->addWidget(m_target, 1);
    m_scan = new QToolButton(m_targetBlock);
    m_scan->setObjectName(QStringLiteral("dadi-stock-return-scan"));
    m_scan->setFixedSize(44, 44);
    m_scan->setIcon(dadiStockIcon(QStringLiteral("fa-qrcode"), kStockReturnInk, 20));
    m_scan->setIconSize(QSize(20, 20));
    // Qt may render a tooltip as rich text, so the caption is escaped here; the accessible name is
    // plain text and takes it unescaped.
    m_scan->setToolTip(m_texts.scanQr().toHtmlEscaped());
    m_scan->setAccessibleName(m_texts.scanQr());
    connect(m_scan, &QToolButton::clicked, this,
            [this] { kDetach(scanTarget(), QStringLiteral("scanning a reuse target")); });
    targetRow->addWidget(m_scan);
    targetColumn->addLayout(targetRow);
    QLabel *targetHelp = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormTargetHelpNormalPx,
                                         QFont::Normal, kStockReturnHint, m_targetBlock);
    targetHelp->setObjectName(QStringLiteral("dadi-stock-return-target-help"));
    targetColumn->addWidget(targetHelp);
    column->addWidget(m_targetBlock);

    QLabel *notesLabel = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormNotesLabelBoldPx,
                                         QFont::Bold, KRole::kTextBody, m_form);
    notesLabel->setObjectName(QStringLiteral("dadi-stock-return-notes-label"));
    column->addWidget(notesLabel);
    m_notes = new QPlainTextEdit(m_form);
    m_notes->setObjectName(QStringLiteral("dadi-stock-return-notes"));
    // Tab leaves the notes for the next control instead of typing a tab character.
    m_notes->setTabChangesFocus(true);
    m_notes->setStyleSheet(QStringLiteral("QPlainTextEdit{") + stockReturnInputStyle() +
                           QLatin1Char('}'));
    // Room for three text lines plus 24 pixels around them: with a line spacing of 17 that is 17 *
    // 3 + 24 = 75.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 24);
    column->addWidget(m_notes);
    QLabel *help = dadiDeviceLabel(QString(), dadi_stock_type::kBuildFormHelpNormalPx,
                                   QFont::Normal, kStockReturnHint, m_form);
    help->setObjectName(QStringLiteral("dadi-stock-return-help"));
    column->addWidget(help);
}

// Loads the meta and fills the waiting form. An exception and an answer without ok end the same
// way: the failed flag is set and the failure pane replaces the loading pane.
QCoro::Task<void> DadiStockReturnDialog::loadMeta()
{
    QPointer<DadiStockReturnDialog> self(this);
    m_loadFailed = false;
    refresh();
    bool failed = false;
    try {
        QCoro::Task<kjson::Object> getting = DadiApi::instance().getJson(
            kStockReturnForms, {{QStringLiteral("op"), QStringLiteral("meta")}});
        const kjson::Object answer = co_await std::move(getting);
        // The dialog may have been destroyed or closed during the request. This test has to come
        // before the answer is used, including the operator update below.
        if (!self || self->closed())
            co_return;
        DadiStockFormsMeta meta = DadiStockFormsMeta::fromJson(answer);
        if (!meta.ok) {
            failed = true;
        } else {
            if (StockOperator::hasInstance())
                StockOperator::instance().remember(answer);
            // Must precede the lines below: reuseModes() and caption() read m_meta, and without it
            // they would give no modes and bare keys.
            self->m_meta = std::move(meta);
            // The captions and the server's modes.
            QWidget *modes =
                self->m_form->findChild<QWidget *>(QStringLiteral("dadi-stock-return-modes"));
            for (const DadiStockChoice &mode : self->reuseModes()) {
                const QString value = mode.value;
                auto *chip = new QPushButton(kPlainButtonText(mode.label), modes);
                chip->setObjectName(QStringLiteral("dadi-stock-return-mode-") + value);
                chip->setCheckable(true);
                chip->setCursor(Qt::PointingHandCursor);
                chip->setStyleSheet(stockReturnChipStyle());
                // The dialog is the connection's context, so the connection ends with it and the
                // raw pointer is not used afterwards. The value is captured by copy because the
                // chip outlives this loop.
                QObject::connect(chip, &QPushButton::clicked, self.data(),
                                 [dialog = self.data(), value] { dialog->chooseMode(value); });
                modes->layout()->addWidget(chip);
                self->m_modes.insert(value, chip);
            }
            // A label that is not found is skipped silently.
            const auto put = [&](const char *key, const QString &text) {
                if (auto *label = self->m_form->findChild<QLabel *>(QString::fromLatin1(key)))
                    label->setText(text);
            };
            put("dadi-stock-return-mode-label", self->caption(QStringLiteral("reuse_mode_label")));
            put("dadi-stock-return-target-label", self->caption(QStringLiteral("target_label")));
            put("dadi-stock-return-target-help", self->caption(QStringLiteral("target_help")));
            put("dadi-stock-return-notes-label", self->caption(QStringLiteral("notes_label")));
            put("dadi-stock-return-help", self->caption(QStringLiteral("help")));
            self->m_target->setPlaceholderText(self->caption(QStringLiteral("target_placeholder")));
            self->m_notes->setPlaceholderText(self->caption(QStringLiteral("notes_placeholder")));
            const char *const labels[] = {"thickness_label", "width_label", "height_label",
                                          "length_label"};
            for (int i = 0; i < 4; ++i)
                self->m_dims[i]->setLabel(self->caption(QString::fromLatin1(labels[i])));
            self->refresh();
        }
    } catch (...) {
        failed = true;
    }
    // An exception jumps past the check after the await, so the dialog's existence is tested again
    // before the failure is recorded.
    if (!failed || !self || self->closed())
        co_return;
    self->m_loadFailed = true;
    self->refresh();
}

// Brings the widgets in line with the state; call it after changing any member it reads. Loading,
// failure and form panes exclude one another: no meta and no failure shows loading, no meta with a
// failure shows the failure pane, and a held meta shows the form.
void DadiStockReturnDialog::refresh()
{
    setTitle(m_meta ? caption(QStringLiteral("title")) : m_texts.loading());
    submitButton()->setText(m_meta ? caption(QStringLiteral("submit")) : m_texts.loading());
    submitButton()->setEnabled(!m_busy && m_meta);
    m_loading->setVisible(!m_meta && !m_loadFailed);
    m_failed->setVisible(m_loadFailed && !m_meta);
    m_form->setVisible(m_meta.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it) {
        // The chips are checkable without a button group, so this loop is what keeps the choice
        // exclusive. Clicking the chosen chip unchecks it in Qt, and the refresh after
        // chooseMode() checks it again.
        it.value()->setChecked(it.key() == m_reuseMode);
        it.value()->setEnabled(!m_busy);
    }
    m_targetBlock->setVisible(m_reuseMode == kStockReturnExisting);
    for (DadiStockField *field : std::as_const(m_dims))
        field->edit()->setEnabled(!m_busy);
    m_target->setEnabled(!m_busy);
    m_scan->setEnabled(!m_busy);
    m_notes->setEnabled(!m_busy);
}

// m_busy is the dialog's own guard against a second send, setBusy() informs the frame. The flag is
// set first because refresh() reads it.
void DadiStockReturnDialog::setDialogBusy(bool busy)
{
    m_busy = busy;
    setBusy(busy);
    refresh();
}

void DadiStockReturnDialog::chooseMode(const QString &value)
{
    if (m_busy)
        return;
    m_reuseMode = value;
    refresh();
}

// Fills the target from a scan. The frame is handed over as the scanner's context, and an empty
// result leaves what was typed as it is.
QCoro::Task<void> DadiStockReturnDialog::scanTarget()
{
    if (m_busy)
        co_return;
    QPointer<DadiStockReturnDialog> self(this);
    QCoro::Task<std::optional<QString>> scanning = scanQr(self.data(), m_texts, m_texts.scanQr());
    const std::optional<QString> code = co_await std::move(scanning);
    if (!self || self->closed() || !code)
        co_return;
    self->m_target->setText(*code);
}

// Reads the form as it stands, without validating; send() has checked the dimensions before
// calling it.
DadiPairs DadiStockReturnDialog::formFields() const
{
    DadiPairs fields{{QStringLiteral("action"), QStringLiteral("process_return_reuse")},
                     {QStringLiteral("item_id"), m_item.idText}};
    const char *const keys[] = {"thickness_mm", "width_mm", "height_mm", "length_mm"};
    for (int i = 0; i < 4; ++i)
        fields.append({QString::fromLatin1(keys[i]), dadiStockDecimalText(m_dims[i]->text())});
    fields.append({QStringLiteral("reuse_mode"), m_reuseMode});
    // The target belongs to "use_existing_qr" alone: a target typed before switching to
    // another mode is not shown any more and is not sent.
    const QString target =
        m_reuseMode == kStockReturnExisting ? m_target->text().trimmed() : QString();
    fields.append({QStringLiteral("reuse_qr_payload"), target});
    fields.append({QStringLiteral("notes"), m_notes->toPlainText().trimmed()});
    fields.append({QStringLiteral("source"), QStringLiteral("dadi_native_return")});
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // A target made of digits alone is sent twice, as payload and as item id: " 1042 " is trimmed
    // and gives both fields "1042", while "QR-17" gives the payload only. An empty target does not
    // match, so no id goes out with it.
    if (digits.match(target).hasMatch())
        fields.append({QStringLiteral("target_reuse_item_id"), target});
    fields.append({QStringLiteral("operator_capable"), QStringLiteral("1")});
    return fields;
}

void DadiStockReturnDialog::submit()
{
    kDetach(send(), QStringLiteral("returning stock"));
}

// Checks the form, posts it under the operator and either closes the dialog or shows why not.
// Before the meta has come, or while a send is running, it does nothing.
QCoro::Task<void> DadiStockReturnDialog::send()
{
    if (m_busy || !m_meta)
        co_return;
    bool valid = true;
    // validate() stands on the left of && so that it runs for all four fields. The other way
    // round, the first bad field would keep later ones from being checked.
    for (DadiStockField *field : std::as_const(m_dims))
        valid = field->validate() && valid;
    if (!valid)
        co_return;
    double sum = 0;
    for (DadiStockField *field : std::as_const(m_dims))
        sum += dadiStockDecimal(field->text()).value_or(0.0);
    // Zero is accepted for single dimensions but not for all of them: 0, 0, 0, 1200 passes, 0, 0,
    // 0, 0 is refused. The negated form also refuses a sum that is not a number.
    if (!(sum > 0)) {
        m_error = caption(QStringLiteral("dimensions_required_error"));
        refresh();
        co_return;
    }
    QPointer<DadiStockReturnDialog> self(this);
    // Cleared before the busy switch, whose refresh() then takes the previous error off the
    // screen.
    m_error.reset();
    setDialogBusy(true);
    const DadiPairs fields = formFields();
    // The fields are captured by value, so what is posted is the form as it was at this moment,
    // with or without a badge. The lambda only passes copies on to stockReturnPost(), so the
    // running request does not depend on the closure staying alive.
    StockOperatorAction action = [fields](std::optional<QString> badge) {
        return stockReturnPost(fields, std::move(badge));
    };
    std::optional<kjson::Object> answer;
    bool failed = false;
    try {
        QCoro::Task<std::optional<kjson::Object>> running =
            withStockOperator(self.data(), m_texts, std::move(action));
        answer = co_await std::move(running);
    } catch (...) {
        failed = true;
    }
    // Reached after an exception as well, so neither outcome touches a dialog that is gone.
    if (!self || self->closed())
        co_return;
    // Three outcomes stay open and one closes. An exception shows the load error, a refusal shows
    // its own text, and a missing answer sets no error, so the form just becomes usable again with
    // its values kept.
    if (failed) {
        self->m_error = self->m_texts.loadError();
    } else if (answer && kjson::isTrue(kjson::at(*answer, "ok"))) {
        self->setDialogBusy(false);
        self->closeWith(QVariant(true));
        co_return;
    } else if (answer) {
        self->m_error = dadiRefusalText(*answer, self->caption(QStringLiteral("generic_error")));
    }
    // Comes after m_error is set, because its refresh() is what puts the message on screen.
    self->setDialogBusy(false);
}

QCoro::Task<std::optional<bool>> showDadiStockReturn(QPointer<QWidget> context, DadiS texts,
                                                     kjson::Object item)
{
    if (!context)
        co_return std::nullopt;
    // The arguments select the factory registered in registerDadiStockReturn(). A null result ends
    // here as "nothing", the same as a vanished context.
    QWidget *content = kMakeScreen(DadiStockReturnArgs{texts.lang(), std::move(item)});
    if (!content)
        co_return std::nullopt;
    KOverlayOptions options;
    options.barrierDismissible = false;
    // The same 720 that the constructor hands to the frame; change the two together.
    options.maxWidth = 720;
    options.objectName = QStringLiteral("showDadiStockReturn-dialog");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context)->showDialog(content, std::move(options));
    const std::optional<QVariant> result = co_await std::move(showing);
    if (!result)
        co_return std::nullopt;
    // An overlay closed without a value was answered above. Here only a real bool true counts as
    // success: the dialog's QVariant(true) gives true, and a variant of another type gives false
    // without being converted.
    co_return result->typeId() == QMetaType::Bool && result->toBool();
}

// Must have run before showDadiStockReturn() can get a dialog from the registry. An empty language
// falls back to DadiApi::lang(), and the dialog is created without a parent.
void registerDadiStockReturn(KAreaRegistry &registry)
{
    registry.addScreen<DadiStockReturnArgs>([](DadiStockReturnArgs args) -> QWidget * {
        return new DadiStockReturnDialog(DadiS(args.lang.isEmpty() ? DadiApi::lang() : args.lang),
                                         std::move(args.item));
    });
}
