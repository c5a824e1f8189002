/*
 * Runs a dialog that edits one stock item in two server steps. A prepare request fetches a draft
 * with the field values, the editor's name, a version and an edit token; a save request sends the
 * typed fields back with that version and token. When the edit metadata asks for a badge, a QR
 * scan has to come before prepare; otherwise prepare starts as soon as the dialog is built. Three
 * members, m_busy, m_prepared and m_error, hold the state, and refresh() turns them into what is
 * visible and enabled. The dialog is opened by name through the area registry and closes with a
 * bool that tells whether a save succeeded.
 */
#include "screens/dadi_stock/dadi_stock_edit.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "screens/dadi_stock/dadi_stock_flow.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShowEvent>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr QColor kStockEditBlue = KRole::kFloorAccent;
constexpr QColor kStockEditGrey = KRole::kFloorMuted;
constexpr QColor kStockEditRed = KRole::kDangerStrong;
constexpr QColor kStockEditHint = KRole::kTextMuted;
// Both limits count UTF-16 units. The name limit is enforced by QLineEdit itself; QPlainTextEdit
// has no such setting, so the specification limit is applied in a textChanged handler.
constexpr int kStockEditNameLimit = 255;
constexpr int kStockEditSpecLimit = 2000;

// Holds declarations without a selector; the callers wrap them in QLineEdit{...} or
// QPlainTextEdit{...}, which keeps the border and padding off other widget types.
QString stockEditFieldStyle()
{
    return QStringLiteral("background:" KCSS_SURFACE_SUBTLE ";border:1px solid " KCSS_BORDER_STRONG
                          ";border-radius:6px;"
                          "padding:6px 8px;");
}

/// A step of the edit endpoint; nothing when the request failed on the way.
QCoro::Task<std::optional<DadiFormReply>> stockEditPost(DadiPairs fields)
{
    // Every exception becomes an empty result, so the awaiting prepare() or save() goes on to its
    // setBusy(false). If one escaped, m_busy would stay true and the dialog could be neither used
    // nor closed.
    try {
        QCoro::Task<DadiFormReply> posting =
            DadiApi::instance().postForm(QString::fromLatin1(kDadiStockEditPath), fields);
        DadiFormReply reply = co_await std::move(posting);
        co_return reply;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

// Picks the text shown for a refused request. An answer with exactly two members whose error reads
// like "http_502" carries nothing for the user, so the fallback is returned, as it is for an empty
// error. With a third member present, even "http_502" is shown as it came.
QString dadiRefusalText(const kjson::Object &answer, const QString &fallback)
{
    static const QRegularExpression standIn(QStringLiteral("^http_\\d+$"));
    const QString error = kjson::str(answer, "error");
    if (error.isEmpty() || (answer.size() == 2 && standIn.match(error).hasMatch()))
        return fallback;
    return error;
}

bool dadiStockDimensionOk(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) && value >= 0 && value <= 100'000'000.0;
}

// The order matters: the two text fields come first and the four dimensions start at index 2,
// which the constructor and placeDimensions() rely on. Each key serves at once as caption key,
// draft value key, posted field name and object name suffix.
const QStringList &DadiStockEditDialog::fieldKeys()
{
    static const QStringList keys{
        QStringLiteral("name"),
        QStringLiteral("specification"),
        QStringLiteral("dimension_thickness"),
        QStringLiteral("dimension_width"),
        QStringLiteral("dimension_height"),
        QStringLiteral("dimension_length"),
    };
    return keys;
}

// m_shared is initialised from m_meta, so m_meta has to be declared before it in the class;
// members are initialised in declaration order, not in the order of this list.
DadiStockEditDialog::DadiStockEditDialog(qint64 id, DadiS texts, kjson::Object editMeta,
                                         QWidget *parent)
    : QWidget(parent), m_id(id), m_texts(std::move(texts)),
      m_meta(DadiStockEditMeta::fromJson(editMeta)), m_shared(m_meta.requiresBadge)
{
    setObjectName(QStringLiteral("dadi-stock-edit"));
    // A plain QWidget subclass does not paint a style sheet background by itself; without this
    // attribute the white rounded panel would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dadi-stock-edit{background:white;border-radius:8px;}"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 10, 10);
    headerRow->setSpacing(10);
    headerRow->addWidget(
        new KFaIcon(QStringLiteral("fa-pen-to-square"), 18, kStockEditBlue, header));
    QLabel *title = dadiDeviceLabel(caption(QStringLiteral("edit")),
                                    dadi_stock_type::kDadiStockEditDialogTitleBlackPx, QFont::Black,
                                    KRole::kText, header);
    title->setObjectName(QStringLiteral("dadi-stock-edit-title"));
    headerRow->addWidget(title, 1);
    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("dadi-stock-edit-close"));
    m_close->setAutoRaise(true);
    m_close->setFixedSize(40, 40);
    m_close->setToolTip(caption(QStringLiteral("cancel")));
    m_close->setAccessibleName(caption(QStringLiteral("cancel")));
    auto *cross = new KFaIcon(QStringLiteral("fa-xmark"), 18, kStockEditGrey, m_close);
    // The icon is a child lying on top of the button, so it must let mouse events through, or
    // clicks on the cross would not reach the button.
    cross->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the icon in the 40 px button: an 18 px wide icon starts at (40 - 18) / 2 = 11.
    cross->move((40 - cross->sizeHint().width()) / 2, (40 - cross->sizeHint().height()) / 2);
    connect(m_close, &QToolButton::clicked, this, [this] { closeWith(false); });
    headerRow->addWidget(m_close);
    outer->addWidget(header);

    m_progress = KLoading::bar(this, 3);
    m_progress->setObjectName(QStringLiteral("dadi-stock-edit-progress"));
    m_progress->hide();
    outer->addWidget(m_progress);

    m_scroll = new DadiStockFitScroll(this);
    QScrollArea *scroll = m_scroll;
    scroll->setObjectName(QStringLiteral("dadi-stock-edit-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dadi-stock-edit-body"));
    body->setStyleSheet(QStringLiteral("#dadi-stock-edit-body{background:white;}"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 4, 20, 12);
    column->setSpacing(10);
    QLabel *hint = dadiDeviceLabel(caption(QStringLiteral("hint")),
                                   dadi_stock_type::kDadiStockEditDialogHintNormalPx, QFont::Normal,
                                   kStockEditHint, body);
    hint->setObjectName(QStringLiteral("dadi-stock-edit-hint"));
    column->addWidget(hint);
    m_errorLabel =
        dadiDeviceLabel(QString(), dadi_stock_type::kDadiStockEditDialogErrorLabelDemiBoldPx,
                        QFont::DemiBold, kStockEditRed, body);
    m_errorLabel->setObjectName(QStringLiteral("dadi-stock-edit-error"));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    // Waiting for a badge, or for a prepare to be tried again.
    m_waiting = new QWidget(body);
    QWidget *waiting = m_waiting;
    auto *waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(0, 6, 0, 6);
    waitingColumn->setSpacing(10);
    if (m_shared) {
        QLabel *badgeHint =
            dadiDeviceLabel(caption(QStringLiteral("badge_hint")),
                            dadi_stock_type::kDadiStockEditDialogBadgeHintDemiBoldPx,
                            QFont::DemiBold, DadiTokens::kStrongText, waiting);
        badgeHint->setObjectName(QStringLiteral("dadi-stock-edit-badge-hint"));
        waitingColumn->addWidget(badgeHint);
    }
    // One button plays two parts, fixed at construction by m_shared: it starts a badge scan, or it
    // repeats a prepare that failed or whose draft was dropped. Its object name follows the part,
    // so look it up under the matching name.
    m_start =
        new QPushButton(m_shared ? caption(QStringLiteral("identify")) : m_texts.retry(), waiting);
    m_start->setObjectName(m_shared ? QStringLiteral("dadi-stock-edit-identify")
                                    : QStringLiteral("dadi-stock-edit-retry"));
    m_start->setMinimumHeight(48);
    m_start->setIcon(dadiStockIcon(
        m_shared ? QStringLiteral("fa-qrcode") : QStringLiteral("fa-arrows-rotate"), Qt::white));
    m_start->setStyleSheet(dadiStockButtonStyle(kStockEditBlue));
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_shared)
            kDetach(identify(), QStringLiteral("identifying for a stock edit"));
        else
            kDetach(prepare(), QStringLiteral("preparing a stock edit"));
    });
    waitingColumn->addWidget(m_start, 0, Qt::AlignLeft);
    column->addWidget(waiting);

    // The form.
    m_form = new QWidget(body);
    QWidget *form = m_form;
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(6);
    auto *editorRow = new QHBoxLayout;
    editorRow->setSpacing(KTheme::kSpaceS);
    editorRow->addWidget(new KFaIcon(QStringLiteral("fa-user"), 14, kStockEditHint, form));
    m_editor = dadiDeviceLabel(QString(), dadi_stock_type::kDadiStockEditDialogEditorBoldPx,
                               QFont::Bold, DadiTokens::kStrongText, form);
    m_editor->setObjectName(QStringLiteral("dadi-stock-edit-editor"));
    editorRow->addWidget(m_editor, 1);
    formColumn->addLayout(editorRow);

    // Registers the editor and its message label under the same key. Every entry of fieldKeys()
    // has to pass through here, because validate() and placeDimensions() dereference the looked-up
    // widgets without a null check. The lambda captures by reference and must not outlive the
    // constructor.
    const auto addField = [&](QWidget *host, QVBoxLayout *into, const QString &key,
                              QWidget *editor) {
        editor->setObjectName(QStringLiteral("dadi-stock-edit-") + key);
        const DadiStockFieldRow row =
            dadiStockFieldRow(host, into, caption(key), editor, caption(QStringLiteral("invalid")));
        row.message->setObjectName(QStringLiteral("dadi-stock-edit-invalid-") + key);
        m_fields.insert(key, editor);
        m_invalid.insert(key, row.message);
    };
    auto *name = new QLineEdit(form);
    name->setMaxLength(kStockEditNameLimit);
    name->setPlaceholderText(caption(QStringLiteral("name")));
    name->setStyleSheet(QStringLiteral("QLineEdit{") + stockEditFieldStyle() + QLatin1Char('}'));
    name->setMinimumHeight(40);
    addField(form, formColumn, QStringLiteral("name"), name);
    auto *sizeText = new QPlainTextEdit(form);
    sizeText->setPlaceholderText(caption(QStringLiteral("specification")));
    sizeText->setStyleSheet(QStringLiteral("QPlainTextEdit{") + stockEditFieldStyle() +
                            QLatin1Char('}'));
    // Room for two lines of text plus a fixed allowance: a line spacing of 17 px gives 17 * 2 + 22
    // = 56 px. Longer text scrolls inside the field.
    sizeText->setFixedHeight(sizeText->fontMetrics().lineSpacing() * 2 + 22);
    // Tab moves on to the next field instead of inserting a tab character into the text.
    sizeText->setTabChangesFocus(true);
    connect(sizeText, &QPlainTextEdit::textChanged, sizeText, [sizeText] {
        // The longest entry, as a line edit's limit would keep it.
        const QString text = sizeText->toPlainText();
        if (text.size() > kStockEditSpecLimit) {
            // setPlainText() emits textChanged again, but the nested run finds the text at the
            // limit and stops. It also puts the cursor at the start, hence the move to the end so
            // typing can continue there. Text filled in from a draft is cut in the same way.
            sizeText->setPlainText(text.left(kStockEditSpecLimit));
            sizeText->moveCursor(QTextCursor::End);
        }
    });
    addField(form, formColumn, QStringLiteral("specification"), sizeText);
    QLabel *dimensions = dadiDeviceLabel(caption(QStringLiteral("dimensions")),
                                         dadi_stock_type::kDadiStockEditDialogDimensionsBlackPx,
                                         QFont::Black, KRole::kText, form);
    dimensions->setObjectName(QStringLiteral("dadi-stock-edit-dimensions"));
    formColumn->addSpacing(6);
    formColumn->addWidget(dimensions);
    m_dimensions = new QWidget(form);
    m_grid = new QGridLayout(m_dimensions);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(16);
    // Each dimension gets its own cell, so caption, field and message move as one when the column
    // count changes. The field is created as a child of the cell, and placeDimensions() finds the
    // cell again through parentWidget().
    for (int i = 2; i < fieldKeys().size(); ++i) {
        const QString &key = fieldKeys().at(i);
        auto *cell = new QWidget(m_dimensions);
        auto *cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(KTheme::kSpaceXs);
        auto *edit = new QLineEdit(cell);
        edit->setPlaceholderText(caption(key));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setStyleSheet(QStringLiteral("QLineEdit{") + stockEditFieldStyle() +
                            QLatin1Char('}'));
        edit->setMinimumHeight(40);
        addField(cell, cellColumn, key, edit);
        // Keeps the field at the top of its cell when a neighbour in the same row grows taller
        // because its message is showing.
        cellColumn->addStretch(1);
    }
    formColumn->addWidget(m_dimensions);
    column->addWidget(form);
    column->addStretch(1);
    // The body was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(20, 8, 20, 16);
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new QPushButton(caption(QStringLiteral("cancel")), this);
    m_cancel->setObjectName(QStringLiteral("dadi-stock-edit-cancel"));
    m_cancel->setMinimumHeight(48);
    m_cancel->setStyleSheet(dadiStockButtonStyle(kStockEditGrey));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    actions->addWidget(m_cancel);
    m_save = new QPushButton(caption(QStringLiteral("save")), this);
    m_save->setObjectName(QStringLiteral("dadi-stock-edit-save"));
    m_save->setMinimumHeight(48);
    m_save->setStyleSheet(dadiStockButtonStyle(kStockEditBlue));
    m_save->setIcon(dadiStockIcon(QStringLiteral("fa-floppy-disk"), Qt::white));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving a stock edit")); });
    actions->addWidget(m_save);
    outer->addLayout(actions);

    // The dimension cells are not in the grid until this call. It and refresh() come after all
    // widgets exist, and so must prepare(): a QCoro task runs at once up to its first suspension,
    // so its setBusy(true) already touches the buttons, the panes and the fields.
    placeDimensions();
    refresh();
    if (!m_shared)
        kDetach(prepare(), QStringLiteral("preparing a stock edit"));
}

DadiStockEditDialog::~DadiStockEditDialog()
{
    // A QPointer to the dialog is cleared only in the base class destructors, after this body. The
    // flag covers that gap, so closeWith() and a resumed request see that the dialog is going
    // away.
    m_closed = true;
}

QString DadiStockEditDialog::caption(const QString &key) const
{
    return m_meta.caption(key);
}

// Reads either editor type through one call. An unknown key yields a null editor, both casts then
// fail, and the result is an empty string.
QString DadiStockEditDialog::fieldText(const QString &key) const
{
    QWidget *editor = m_fields.value(key);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *area = qobject_cast<QPlainTextEdit *>(editor))
        return area->toPlainText();
    return {};
}

// The length limits also apply to text set here, since setText() respects the maximum length and
// setPlainText() triggers the textChanged handler.
void DadiStockEditDialog::setFieldText(const QString &key, const QString &text)
{
    QWidget *editor = m_fields.value(key);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *area = qobject_cast<QPlainTextEdit *>(editor))
        area->setPlainText(text);
}

// Asks the server for a draft, with the scanned badge when there is one, and fills the form from
// it. On failure only m_error is set, so m_prepared stays empty and the waiting pane remains, with
// its button ready for another try.
QCoro::Task<void> DadiStockEditDialog::prepare(std::optional<QString> badge)
{
    if (m_busy)
        co_return;
    QPointer<DadiStockEditDialog> self(this);
    m_error.reset();
    setBusy(true);
    DadiPairs fields{{QStringLiteral("action"), QStringLiteral("prepare")},
                     {QStringLiteral("item_id"), QString::number(m_id)}};
    if (badge)
        fields.append({QStringLiteral("qr_payload"), *badge});
    QCoro::Task<std::optional<DadiFormReply>> posting = stockEditPost(fields);
    const std::optional<DadiFormReply> reply = co_await std::move(posting);
    // The dialog may have been destroyed during the await. From here on members are reached
    // through self, and only after this check; touching this earlier could access freed memory.
    if (!self || self->m_closed)
        co_return;
    if (!reply) {
        self->m_error = self->m_texts.loadError();
    } else if (!kjson::isTrue(kjson::at(reply->body, "ok"))) {
        self->m_error = dadiRefusalText(reply->body, self->m_texts.loadError());
    } else {
        DadiStockEditDraft draft = DadiStockEditDraft::fromJson(reply->body);
        for (const QString &key : fieldKeys())
            self->setFieldText(key, draft.values.value(key));
        for (QLabel *invalid : std::as_const(self->m_invalid))
            invalid->hide();
        self->m_editor->setText(draft.editor);
        // The draft is moved last because the fields and the editor label are read from it above.
        // Setting m_prepared is what makes refresh() swap the waiting pane for the form.
        self->m_prepared = std::move(draft);
    }
    self->setBusy(false);
}

// Scans a badge and hands its text to prepare(). A scan that ends without a code leaves the dialog
// as it was, with no error shown. m_busy is not set during the scan; prepare() checks it again
// before posting.
QCoro::Task<void> DadiStockEditDialog::identify()
{
    if (m_busy)
        co_return;
    QPointer<DadiStockEditDialog> self(this);
    QCoro::Task<std::optional<QString>> scanning =
        scanQr(self.data(), m_texts, caption(QStringLiteral("identify")));
    const std::optional<QString> code = co_await std::move(scanning);
    if (!self || self->m_closed || !code)
        co_return;
    QCoro::Task<void> preparing = self->prepare(*code);
    co_await std::move(preparing);
}

// Goes through all fields instead of stopping at the first bad one, so every message is shown or
// hidden to match the present text. The name must not be blank, dimensions go through
// dadiStockDimensionOk(), and the specification passes in any case.
bool DadiStockEditDialog::validate()
{
    bool ok = true;
    for (const QString &key : fieldKeys()) {
        const QString text = fieldText(key).trimmed();
        bool valid = true;
        if (key == QLatin1String("name"))
            valid = !text.isEmpty();
        else if (key.startsWith(QLatin1String("dimension_")))
            valid = dadiStockDimensionOk(text);
        m_invalid.value(key)->setVisible(!valid);
        ok = ok && valid;
    }
    return ok;
}

// Needs a draft and valid fields, otherwise it returns without posting. The draft's version and
// token go back unchanged, next to all six fields, whether or not the user altered them.
QCoro::Task<void> DadiStockEditDialog::save()
{
    if (m_busy || !m_prepared)
        co_return;
    if (!validate())
        co_return;
    QPointer<DadiStockEditDialog> self(this);
    m_error.reset();
    setBusy(true);
    const DadiStockEditDraft prepared = *m_prepared;
    DadiPairs fields{{QStringLiteral("action"), QStringLiteral("save")},
                     {QStringLiteral("item_id"), QString::number(m_id)},
                     {QStringLiteral("version"), prepared.version},
                     {QStringLiteral("edit_token"), prepared.editToken}};
    for (const QString &key : fieldKeys())
        fields.append({key, fieldText(key).trimmed()});
    QCoro::Task<std::optional<DadiFormReply>> posting = stockEditPost(fields);
    const std::optional<DadiFormReply> reply = co_await std::move(posting);
    if (!self || self->m_closed)
        co_return;
    if (reply && kjson::isTrue(kjson::at(reply->body, "ok"))) {
        // Busy has to be cleared first, because closeWith() returns without doing anything while
        // m_busy is set and the dialog would stay open after a successful save.
        self->setBusy(false);
        self->closeWith(true);
        co_return;
    }
    if (!reply) {
        self->m_error = self->m_texts.loadError();
    } else {
        self->m_error = dadiRefusalText(reply->body, self->m_texts.loadError());
        // These two statuses drop the draft, so the user is taken back to the waiting pane and has
        // to prepare again, which overwrites the typed text with the new draft. After other
        // refusals, or a failed request, the form and its text stay for another save.
        if (reply->status == 403 || reply->status == 409)
            self->m_prepared.reset();
    }
    self->setBusy(false);
}

// Passes the result to the overlay host, where true means saved. It does nothing during a request,
// so an outcome cannot be lost by closing early.
void DadiStockEditDialog::closeWith(bool saved)
{
    if (m_busy || m_closed)
        return;
    KOverlayHost::close(this, QVariant(saved));
}

bool DadiStockEditDialog::handleBack()
{
    // While a request runs the back action stops here; idle, it goes on to the dialog.
    return m_busy;
}

void DadiStockEditDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_busy && kIsBackKey(event)) {
        // Accepting the event keeps it from travelling on to the parent widgets, which could
        // otherwise act on the back key during a request.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DadiStockEditDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDimensions();
}

void DadiStockEditDialog::placeDimensions()
{
    // The 40 stands for the body's left and right margins of 20 each. A width of 640 leaves 600
    // and gives four columns in one row; 639 gives two columns in two rows. An unchanged count
    // returns early, so most resizes cost nothing.
    const int columns = width() - 40 >= 600 ? 4 : 2;
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (int i = 2; i < fieldKeys().size(); ++i) {
        QWidget *cell = m_fields.value(fieldKeys().at(i))->parentWidget();
        m_grid->removeWidget(cell);
    }
    for (int i = 0; i < 4; ++i) {
        QWidget *cell = m_fields.value(fieldKeys().at(i + 2))->parentWidget();
        // With two columns, i = 3 lands in row 3 / 2 = 1, column 3 % 2 = 1; with four it lands in
        // row 0, column 3.
        m_grid->addWidget(cell, i / columns, i % columns);
    }
    // Unused columns are set back to 0, or columns 2 and 3 would keep their share of the width,
    // empty, after a change from four columns to two.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void DadiStockEditDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back closes the dialog only while no request runs, whoever opened it.
    std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this);
    // A guard that is already present is left alone, which also makes later show events harmless.
    // The guard holds a QPointer since it may outlive the dialog; once the dialog is gone it lets
    // back through.
    if (options && !options->backGuard) {
        options->backGuard = [self = QPointer<DadiStockEditDialog>(this)] {
            return !self || !self->m_busy;
        };
        KOverlayHost::setOptions(this, *options);
    }
}

// Changes to m_busy go through here so that the widgets follow. Callers set m_error and m_prepared
// beforehand, as the refresh shows those too.
void DadiStockEditDialog::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Derives the whole display from the three state members, so it can be called at any time and
// repeatedly. The waiting pane and the form exclude each other through m_prepared.
void DadiStockEditDialog::refresh()
{
    m_progress->setVisible(m_busy);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_waiting->setVisible(!m_prepared);
    m_form->setVisible(m_prepared.has_value());
    // The two panes differ in height, so the layout is told that the scroll area's size hint may
    // have changed.
    m_scroll->updateGeometry();
    m_start->setEnabled(!m_busy);
    m_close->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy && m_prepared.has_value());
    // Locking the fields during a request keeps the text on screen equal to what was posted.
    for (QWidget *editor : std::as_const(m_fields))
        editor->setEnabled(!m_busy);
}

// Packs the arguments into a JSON object and opens the screen by name. The name and the keys "id",
// "editMeta" and "lang" must match what registerDadiStockEdit() reads; the texts travel as their
// language code and are rebuilt there.
QCoro::Task<bool> showDadiStockEdit(QPointer<QWidget> context, qint64 id, DadiS texts,
                                    kjson::Object editMeta)
{
    kjson::Object values;
    values["id"] = id;
    values["editMeta"] = std::move(editMeta);
    values["lang"] = kjson::jstr(texts.lang());
    QCoro::Task<bool> showing =
        dadiOpenStockDialog(context, QStringLiteral("showDadiStockEdit"), std::move(values));
    co_return co_await std::move(showing);
}

void registerDadiStockEdit(KAreaRegistry &registry)
{
    registry.addScreen(QStringLiteral("showDadiStockEdit"),
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           const QString lang = kjson::str(kjson::at(values, "lang"));
                           // An empty language falls back to the current one from DadiApi. The
                           // dialog is created without a parent, so whoever calls this factory has
                           // to take ownership.
                           return new DadiStockEditDialog(
                               kjson::integer(values, "id"),
                               DadiS(lang.isEmpty() ? DadiApi::lang() : lang),
                               kjson::object(values, "editMeta"));
                       });
}
