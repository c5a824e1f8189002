// The entry form's draft attachments, linked demands and reference search.
#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/json_read.h"
#include "core/multipart_form.h"
#include "core/timers.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/receivable_form_screen.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rf_chip.h"
#include "screens/receivables/rv_checked_file.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rfattach {

// Largest upload in bytes, 10 × 1,048,576. upload compares with a strict greater-than, so a file
// of exactly this size still passes.
constexpr qint64 kLargestFile = 10'485'760;
// Quiet time after the last change before a lookup goes out. The reference dialog and the demand
// input share it: with keys at 0, 100 and 200 ms, one request starts at about 420 ms.
constexpr std::chrono::milliseconds kDebounce{220};
// How long finishUpload leaves a failed row, with its error text, in the list before dropping it.
constexpr std::chrono::milliseconds kFailedRowStays{4000};

// Compares the text after the last dot, in lower case, with the accepted list: "scan.final.PDF"
// gives "pdf" and passes. A name without a dot is compared whole. Only the name is looked at here,
// not the content.
bool acceptedExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? name : name.mid(dot + 1)).toLower();
    static const QStringList accepted{QStringLiteral("pdf"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp")};
    return accepted.contains(extension);
}

// A rounded box in a fill colour with a thin border.
class Frame final : public QWidget {
public:
    Frame(QColor fill, QColor border, int radius = 10, qreal pen = 1)
        : m_fill(fill), m_border(border), m_radius(radius), m_pen(pen)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_border.isValid() ? QPen(m_border, m_pen) : QPen(Qt::NoPen));
        p.setBrush(m_fill);
        // A stroke is centred on its path, so the box is pulled in by half the pen width to keep
        // the whole border inside the widget. A pen of 1.5 gives an inset of 0.75 on each side.
        const qreal in = m_pen / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(in, in, -in, -in), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
    qreal m_pen;
};

// Builds a flat icon button without a parent or a click handler; the caller connects it and puts
// it in a layout, which gives it an owner. The tip is escaped for the tool tip, since Qt may read
// that as rich text, while the accessible name takes it as it is.
QToolButton *iconButton(const QString &key, const QString &icon, const QColor &color,
                        const QString &tip, int size)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, color));
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    return button;
}

// Builds a clickable row with a title and, when the subtitle is not empty, a second line below it.
// The result is a KTapArea returned as a plain QWidget. Callers cast it back to QAbstractButton to
// connect clicked, so the outer widget has to stay a button type.
QWidget *recordRow(const QString &key, const QString &title, const QString &subtitle, bool arrow,
                   QFont::Weight weight)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 7, 10, 7);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new RvElidedLine(title, 13, weight, rvpal::kInk));
    if (!subtitle.isEmpty()) {
        auto *below = new RvElidedLine(subtitle, receivables_type::kRecordRowBelowNormalPx,
                                       QFont::Normal, rvpal::kMuted);
        below->setObjectName(QStringLiteral("rf-row-subtitle"));
        texts->addWidget(below);
    }
    row->addLayout(texts, 1);
    if (arrow)
        row->addWidget(new KIconView(KIcons::named(QStringLiteral("chevron_right"), rvpal::kMuted),
                                     18, rvpal::kMuted));
    auto *tap = new KTapArea(content);
    tap->setObjectName(key);
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The accessible name joins both lines, as in "title, subtitle", and leaves out the comma when
    // there is no subtitle.
    tap->setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    return tap;
}

// The reference search dialog: its scope, search text, results and debounce live exactly as
// long as it does, so an answer that arrives after it closed is dropped.
class Reference final : public QWidget {
public:
    // Lays out heading, scope tabs, search field, result area and close button. The closing
    // rebuild call needs the tabs and m_results to exist already, so it stays last. No request is
    // sent from here; the first one is started by showEvent.
    Reference(ReceivableFormScreen *screen, QString scope, const QString &initial)
        : m_screen(screen), m_scope(std::move(scope))
    {
        setObjectName(QStringLiteral("rf-reference"));
        m_timer = KTimers::make(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &KTimer::timeout, this, [this] { fetch(); });
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(20, 18, 20, 12);
        col->setSpacing(12);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new KIconView(KIcons::named(QStringLiteral("search"), rfpal::kTeal.fg), 20,
                                      rfpal::kTeal.fg));
        head->addWidget(kKitText(m_screen->t("financial_reference_modal_title"),
                                 receivables_type::kReferenceBoldPx, QFont::Bold, rvpal::kInk),
                        1);
        col->addLayout(head);

        auto *tabs = new QWidget;
        tabs->setObjectName(QStringLiteral("rf-ref-tabs"));
        auto *flow = new KFlowLayout(tabs, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        const struct {
            const char *scope;
            const char *icon;
            const char *caption;
        } kTabs[] = {{"demand", "link", "financial_demand_section_title"},
                     {"po", "shopping_cart", "financial_form_purchase_order_ref"},
                     {"counterpart", "handshake", "financial_form_counterpart"},
                     {"billing", "store", "financial_form_billing_place_name"}};
        for (const auto &tab : kTabs) {
            const QString scope = QString::fromLatin1(tab.scope);
            auto *chip = rfpanels::chip(m_screen->t(tab.caption), QString::fromLatin1(tab.icon),
                                        rfpal::kIdleChip, true);
            chip->setObjectName(QStringLiteral("rf-ref-tab-") + scope);
            chip->setCheckable(true);
            // The scope is captured by value, because the loop variable is gone by the time a tab
            // is clicked.
            connect(chip, &QAbstractButton::clicked, this, [this, scope] { choose(scope); });
            flow->addWidget(chip);
            m_tabs.append(chip);
        }
        col->addWidget(tabs);

        m_edit = new QLineEdit(initial);
        m_edit->setObjectName(QStringLiteral("rf-ref-search"));
        m_edit->setPlaceholderText(m_screen->t("financial_reference_modal_placeholder"));
        m_edit->setStyleSheet(
            QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:8px;"
                           "padding:6px 8px;}QLineEdit:focus{border-color:%3;}")
                .arg(KTheme::kSurface.name(), rvpal::kLine.name(), rfpal::kFocus.name()));
        // textEdited fires for the user's typing and not for setText, so putting text in from code
        // does not start a search.
        connect(m_edit, &QLineEdit::textEdited, this, [this] { run(); });
        col->addWidget(m_edit);
        // The overlay focuses the dialog, which hands it to the search field.
        setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(m_edit);

        m_results = new QScrollArea;
        m_results->setObjectName(QStringLiteral("rf-ref-results"));
        m_results->setWidgetResizable(true);
        m_results->setFrameShape(QFrame::NoFrame);
        m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette ground = m_results->palette();
        ground.setColor(QPalette::Window, KTheme::kSurface);
        m_results->setPalette(ground);
        m_results->viewport()->setPalette(ground);
        m_results->viewport()->setAutoFillBackground(true);
        col->addWidget(m_results);

        col->addWidget(kKitText(m_screen->t("financial_reference_modal_hint"),
                                receivables_type::kReferenceNormalPx, QFont::Normal,
                                rvpal::kFaint));
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        QString caption = m_screen->t("close");
        if (caption.isEmpty())
            caption = S::t(QStringLiteral("common_close"));
        auto *close = new QToolButton;
        close->setObjectName(QStringLiteral("rf-ref-close"));
        close->setText(caption);
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QToolButton::clicked, this, [this] { KOverlayHost::close(this, {}); });
        actions->addWidget(close);
        col->addLayout(actions);
        rebuild();
    }

    // Asks for the same 640 pixels that reference() sets as the overlay's maximum width, and
    // leaves the height to the layout.
    [[nodiscard]] QSize sizeHint() const override { return {640, QWidget::sizeHint().height()}; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        m_edit->setFocus(Qt::OtherFocusReason);
        // The first show starts a search with the initial text. A later show event only gives the
        // focus back and keeps the results already there.
        if (!m_started) {
            m_started = true;
            run();
        }
    }

private:
    // Switches the scope and drops the old results at once, so the list shows the spinner. This
    // keeps m_items in step with m_scope, which matters because a clicked row is applied under the
    // current scope.
    void choose(const QString &scope)
    {
        m_scope = scope;
        m_items.clear();
        run();
    }

    // Restarts the debounce on each change of text or scope. Results already held stay visible
    // while the next search is pending, because rebuild shows the spinner only when m_items is
    // empty.
    void run()
    {
        m_timer->stop();
        m_loading = true;
        rebuild();
        m_timer->start(kDebounce);
    }

    void fetch() { kDetach(fetchNow(), QStringLiteral("reference search")); }

    // Runs one search and shows its answer only if it still fits. Scope and text are copied before
    // the wait and compared afterwards: if "ab" was asked and the field now reads "abc", the
    // answer for "ab" is dropped and the pending search for "abc" fills the list.
    QCoro::Task<void> fetchNow()
    {
        QPointer<Reference> self(this);
        const QString scope = m_scope;
        const QString asked = m_edit->text();
        if (!m_screen)
            co_return;
        QCoro::Task<QList<RfRecord>> asking = m_screen->lookup(scope, asked);
        QList<RfRecord> found = co_await std::move(asking);
        // self is tested first because the other conditions read members, which are gone if the
        // dialog was destroyed during the wait.
        if (!self || !m_screen || m_scope != scope || m_edit->text() != asked)
            co_return;
        // In this scope, records without a purchase order reference are left out, since that
        // reference is what applyReference writes into the form.
        if (scope == u"po")
            found.removeIf(
                [](const RfRecord &record) { return record.purchaseOrderRef.isEmpty(); });
        m_items = std::move(found);
        m_loading = false;
        rebuild();
    }

    // Refreshes the tab colours and replaces the whole result list. The list has three states: a
    // spinner while nothing is held and a search is running, a dash when the search gave nothing,
    // and otherwise one row per record. lookup turns a failed request into an empty list, so a
    // failure shows the dash as well.
    void rebuild()
    {
        for (KChipButton *tab : std::as_const(m_tabs)) {
            // A tab is recognised by the end of its object name: "rf-ref-tab-po" ends in "-po".
            // The name set in the constructor therefore has to keep the scope as its last part.
            const bool chosen = tab->objectName().endsWith(QLatin1Char('-') + m_scope);
            tab->setChecked(chosen);
            if (chosen)
                rfpanels::setChipColors(tab, rfpal::kTeal);
            else
                rfpanels::setChipColors(tab, rfpal::kIdleChip);
        }
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("rf-ref-list"));
        QPalette ground = list->palette();
        ground.setColor(QPalette::Window, KTheme::kSurface);
        list->setPalette(ground);
        auto *col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        if (m_items.isEmpty() && m_loading) {
            auto *spinner = new KLoading(22, rfpal::kTeal.fg);
            spinner->setObjectName(QStringLiteral("rf-ref-loading"));
            col->addWidget(spinner, 0, Qt::AlignCenter);
        } else if (m_items.isEmpty()) {
            QLabel *none = kKitText(QStringLiteral("—"), receivables_type::kReferenceNoneNormalPx,
                                    QFont::Normal, rvpal::kFaint);
            none->setObjectName(QStringLiteral("rf-ref-none"));
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumHeight(48);
            col->addWidget(none);
        } else {
            for (const RfRecord &record : std::as_const(m_items)) {
                QStringList below;
                if (!record.kind.isEmpty())
                    below << record.kind;
                if (!record.purchaseOrderRef.isEmpty())
                    below << QStringLiteral("PO: ") + record.purchaseOrderRef;
                if (!record.email.isEmpty())
                    below << record.email;
                QWidget *row = recordRow(QStringLiteral("rf-ref-row"), record.label,
                                         below.join(QStringLiteral(" • ")), true, QFont::DemiBold);
                connect(static_cast<QAbstractButton *>(row), &QAbstractButton::clicked, this,
                        [this, record] {
                            // Scope and screen are copied into locals before the dialog closes, so
                            // no member of the dialog is read after close. The screen is tested
                            // again because closing may run other code.
                            const QString scope = m_scope;
                            QPointer<ReceivableFormScreen> screen = m_screen;
                            KOverlayHost::close(this, {});
                            if (screen)
                                screen->applyReference(scope, record);
                        });
                col->addWidget(row);
            }
        }
        col->addStretch(1);
        // The list may take up to 45 percent of the window height, and it gets at least 56 pixels
        // unless that cap is smaller. In a window 1000 high the cap is 450: content of 700 gets
        // 450 and scrolls, content of 200 gets 200, and content of 20 gets 56.
        const int cap = m_screen ? int(m_screen->window()->height() * 0.45) : 300;
        list->adjustSize();
        m_results->setFixedHeight(std::min(cap, std::max(56, list->sizeHint().height())));
        // takeWidget hands ownership back to the caller, so the old list has to be deleted here.
        // deleteLater puts that off until control returns to the event loop.
        if (QWidget *old = m_results->takeWidget())
            old->deleteLater();
        m_results->setWidget(list);
    }

    // Held weakly, because the screen can go away while a lookup is waiting; uses after
    // construction test it first.
    QPointer<ReceivableFormScreen> m_screen;
    QString m_scope;
    QLineEdit *m_edit = nullptr;
    QScrollArea *m_results = nullptr;
    QList<KChipButton *> m_tabs;
    QList<RfRecord> m_items;
    KTimer *m_timer = nullptr;
    // Starts as true so that the rebuild in the constructor shows the spinner instead of the dash
    // before the first search has run.
    bool m_loading = true;
    bool m_started = false;
};

} // namespace rfattach

// ---- draft attachments

QString ReceivableFormScreen::bytesText(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B");
    if (n < 1'048'576)
        return QString::number(double(n) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(n) / 1'048'576.0, 'f', 1) + QStringLiteral(" MB");
}

// Builds the upload zone and one row per entry of m_drafts. It reads the state and changes none of
// it; pickFiles, upload, finishUpload and removeFile change the list and then call render. The
// draft's state string picks the row's look: "uploading" gets a spinner, "done" gets a remove
// button, and "error" gets a red border and its message.
QWidget *ReceivableFormScreen::attachBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("rf-attach-body"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *zone = new rfattach::Frame(rfpal::kTeal.bg, rfpal::kTeal.line, 12, 1.5);
    auto *zoneCol = new QVBoxLayout(zone);
    zoneCol->setContentsMargins(16, 16, 16, 16);
    zoneCol->setSpacing(4);
    zoneCol->addWidget(new KIconView(KIcons::named(QStringLiteral("cloud_upload"), rfpal::kTeal.fg),
                                     30, rfpal::kTeal.fg),
                       0, Qt::AlignHCenter);
    QLabel *drop =
        kKitText(t("financial_attach_drop_label"), receivables_type::kAttachBodyDropDemiBoldPx,
                 QFont::DemiBold, rvpal::kInk);
    drop->setAlignment(Qt::AlignCenter);
    zoneCol->addWidget(drop);
    QLabel *accepts =
        kKitText(t("financial_attach_accepts"), receivables_type::kAttachBodyAcceptsNormalPx,
                 QFont::Normal, rvpal::kMuted);
    accepts->setAlignment(Qt::AlignCenter);
    zoneCol->addWidget(accepts);
    auto *tap = new KTapArea(zone);
    tap->setObjectName(QStringLiteral("rf-upload-zone"));
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tap->setAccessibleName(t("financial_attach_drop_label"));
    connect(tap, &QAbstractButton::clicked, this,
            [this] { kDetach(pickFiles(), QStringLiteral("receivable form attach")); });
    col->addWidget(tap);

    for (const DraftFile &draft : std::as_const(m_drafts)) {
        const bool failed = draft.state == u"error";
        auto *row =
            new rfattach::Frame(KTheme::kSurface, failed ? rfpal::kRequired : rvpal::kLine, 10);
        row->setObjectName(QStringLiteral("rf-attach-row"));
        row->setProperty("state", draft.state);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 8, 8, 8);
        line->setSpacing(10);
        // The icon follows the MIME type, which upload takes from the server's reply and not from
        // the file name. Types other than PDF and images get the general file icon.
        const QString icon = draft.mime == u"application/pdf" ? QStringLiteral("picture_as_pdf")
                             : draft.mime.startsWith(u"image/")
                                 ? QStringLiteral("image")
                                 : QStringLiteral("insert_drive_file");
        auto *type = new KIconView(KIcons::named(icon, rvpal::kMuted), 22, rvpal::kMuted);
        type->setObjectName(QStringLiteral("rf-attach-icon-") + icon);
        line->addWidget(type);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *name = new RvElidedLine(draft.name, receivables_type::kAttachBodyNameDemiBoldPx,
                                      QFont::DemiBold, rvpal::kInk);
        name->setObjectName(QStringLiteral("rf-attach-name"));
        texts->addWidget(name);
        const QString status = draft.state == u"uploading" ? t("financial_attach_uploading")
                               : failed                    ? draft.error
                                                           : bytesText(draft.size);
        QLabel *shown = kKitText(status, receivables_type::kAttachBodyShownNormalPx, QFont::Normal,
                                 failed ? rfpal::kRequired : rvpal::kMuted);
        shown->setObjectName(QStringLiteral("rf-attach-status"));
        texts->addWidget(shown);
        line->addLayout(texts, 1);
        if (draft.state == u"uploading") {
            auto *ring = new KLoading(16, rfpal::kTeal.fg);
            ring->setObjectName(QStringLiteral("rf-attach-progress"));
            line->addWidget(ring);
        } else if (draft.state == u"done") {
            QToolButton *remove =
                rfattach::iconButton(QStringLiteral("rf-attach-remove"), QStringLiteral("close"),
                                     rvpal::kMuted, t("financial_attach_remove"), 16);
            // The button keeps the serial and not a position or a pointer, since rows can come and
            // go in m_drafts before it is clicked.
            const int serial = draft.serial;
            connect(remove, &QToolButton::clicked, this, [this, serial] { removeFile(serial); });
            line->addWidget(remove);
        }
        col->addWidget(row);
    }
    return body;
}

// Lets the user pick several files and sends them one after another. Each upload, including the
// notice for a refused file, finishes before the next starts. The screen may be destroyed during a
// wait, so guard is tested after each one before a member is used.
QCoro::Task<void> ReceivableFormScreen::pickFiles()
{
    QPointer<ReceivableFormScreen> guard(this);
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.multiple = true;
    options.title = t("financial_attach_section_title");
    // The filter only guides the file dialog; upload checks the extension again.
    options.filters = {QStringLiteral("PDF, JPG, PNG, WEBP (*.pdf *.jpg *.jpeg *.png *.webp)")};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult picked = co_await std::move(picking);
    if (!guard)
        co_return;
    for (const QString &path : picked.files) {
        QCoro::Task<void> sending = upload(path);
        co_await std::move(sending);
        if (!guard)
            co_return;
    }
}

// Checks one file, adds a row in state "uploading", sends the file and passes the outcome to
// finishUpload. A file refused for size or type gets a notice and no row, while one that cannot be
// opened gets a row that turns into an error. The path is taken by value so that the coroutine
// owns it across its waits.
QCoro::Task<void> ReceivableFormScreen::upload(QString path)
{
    if (!m_page)
        co_return;
    QPointer<ReceivableFormScreen> guard(this);
    const QString name = QFileInfo(path).fileName();
    // The size is taken on the opened file, which then sends no more than that.
    auto file = std::make_shared<RvCheckedFile>(path);
    const bool opened = file->open(QIODevice::ReadOnly);
    if (opened)
        file->fix();
    // A file that could not be opened counts as 0 bytes and so passes the size check. It is
    // reported further down as a failed row, provided its extension is accepted.
    const qint64 size = opened ? file->size() : 0;
    if (size > rfattach::kLargestFile) {
        // Gives up the only reference to the file before waiting on the notice, so it is not held
        // open while the message is on screen.
        file.reset();
        QCoro::Task<void> telling = notice(t("financial_attach_too_large") + u'\n' + name);
        co_await std::move(telling);
        co_return;
    }
    if (!rfattach::acceptedExtension(name)) {
        file.reset();
        QCoro::Task<void> telling = notice(t("financial_attach_invalid_type") + u'\n' + name);
        co_await std::move(telling);
        co_return;
    }
    // The serial ties the row to its result. Other rows may be added or removed during the
    // transfer, so finishUpload finds the row by this number and not by its place.
    const int serial = ++m_nextAttachmentId;
    DraftFile row;
    row.serial = serial;
    row.name = name;
    row.state = QStringLiteral("uploading");
    m_drafts.append(row);
    ++m_uploadsInFlight;
    render();

    // The result starts out as a failure and becomes "done" only when the server answers ok. A
    // failed open, a refusal or an exception can therefore fall through with a usable error
    // message already set.
    DraftFile result = row;
    result.state = QStringLiteral("error");
    result.error = t("financial_attach_error");
    if (opened) {
        KMultipartForm form;
        for (const auto &entry : query())
            form.addField(kjson::qstr(entry.key()), kjson::str(&entry.value()));
        form.addField(QStringLiteral("action"), QStringLiteral("upload_draft"));
        form.addField(QStringLiteral("draft_token"), m_page->draftToken);
        // Ownership of the file moves into the form, so the local pointer must not be used after
        // this line.
        form.addDevice(QStringLiteral("file"), std::move(file), name);
        try {
            QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
                area::receivables::endpoints::kReceivableFormPage.url(), std::move(form));
            const kjson::Object reply = co_await std::move(posting);
            const RfUploadAnswer answer = RfUploadAnswer::fromJson(reply);
            if (answer.ok) {
                result.state = QStringLiteral("done");
                result.id = answer.id;
                result.size = answer.size;
                result.mime = answer.mime;
                result.error.clear();
            } else if (!answer.error.isEmpty()) {
                result.error = answer.error;
            }
        } catch (const KApiError &error) {
            // std::current_exception gives the exception only while it is being handled, so this
            // call has to stay inside the catch block. The message set earlier goes along as the
            // second argument.
            result.error = kFailureText(
                std::current_exception(),
                result.error.isEmpty() ? S::t(QStringLiteral("common_error")) : result.error);
        } catch (...) {
        }
    }
    if (!guard)
        co_return;
    finishUpload(serial, result);
}

// Ends one upload: lowers the in-flight count, puts the result in place of the row with the same
// serial, and renders. If the row has been removed meanwhile, nothing is replaced. The count is
// kept from falling below zero.
void ReceivableFormScreen::finishUpload(int serial, const DraftFile &result)
{
    m_uploadsInFlight = std::max(0, m_uploadsInFlight - 1);
    for (DraftFile &draft : m_drafts) {
        if (draft.serial == serial)
            draft = result;
    }
    if (result.state == u"error") {
        KTimers::singleShot(rfattach::kFailedRowStays, this, [this, serial] {
            // The row may already be gone when the timer fires, so the form is rendered again only
            // if an entry was really removed.
            const qsizetype before = m_drafts.size();
            m_drafts.removeIf([serial](const DraftFile &d) { return d.serial == serial; });
            if (m_drafts.size() != before)
                render();
        });
    }
    render();
}

// Removes a finished draft from the list and then asks the server to delete it. Rows still
// uploading or failed are left alone, as they are not in state "done". The row disappears before
// the server has answered, and a failed request does not bring it back.
void ReceivableFormScreen::removeFile(int serial)
{
    QString id;
    bool found = false;
    for (const DraftFile &draft : std::as_const(m_drafts)) {
        if (draft.serial == serial && draft.state == u"done") {
            id = draft.id;
            found = true;
        }
    }
    if (!found || !m_page)
        return;
    m_drafts.removeIf([serial](const DraftFile &d) { return d.serial == serial; });
    render();
    kjson::Object body = query();
    body["action"] = "delete_draft";
    body["draft_token"] = kjson::jstr(m_page->draftToken);
    // The id goes back as the server gave it: a number stays a number.
    bool numeric = false;
    const qint64 number = id.toLongLong(&numeric);
    // Converting back and comparing catches text that only looks like a number: "42" is sent as
    // 42, while "007" parses to 7, does not match, and is sent as a string.
    if (numeric && QString::number(number) == id)
        body["attachment_id"] = number;
    else
        body["attachment_id"] = kjson::jstr(id);
    // The lambda captures nothing and takes the body as a parameter. Coroutine parameters live in
    // the coroutine's own frame, whereas captures would vanish with the temporary lambda while the
    // request is still running.
    kDetach(
        [](kjson::Object sent) -> QCoro::Task<void> {
            try {
                QCoro::Task<kjson::Object> posting =
                    KApi::instance().post(area::receivables::endpoints::kReceivableFormPage.url(),
                                          kjson::Value(std::move(sent)));
                co_await std::move(posting);
            } catch (...) {
            }
        }(std::move(body)),
        QStringLiteral("receivable draft delete"));
}

// Opens the attachment and demand sections and scrolls to the notes panel. The panel is looked up
// after render, and the content is resized first so that the scroll position is worked out from
// the new layout.
void ReceivableFormScreen::revealNotes()
{
    m_attachOpen = true;
    m_demandsOpen = true;
    render();
    if (QWidget *notes = findChild<QWidget *>(QStringLiteral("rf-panel-notes"))) {
        m_scroll->widget()->adjustSize();
        m_scroll->ensureWidgetVisible(notes, 0, 0);
    }
}

// ---- linked demands

QCoro::Task<QList<RfRecord>> ReceivableFormScreen::lookup(QString scope, QString text)
{
    kjson::Object asked = query();
    asked["op"] = "lookup";
    asked["scope"] = kjson::jstr(scope);
    asked["query"] = kjson::jstr(text);
    try {
        QCoro::Task<kjson::Object> getting = KApi::instance().get(
            area::receivables::endpoints::kReceivableFormPage.url(), std::move(asked));
        const kjson::Object answer = co_await std::move(getting);
        co_return rfRecordsOf(answer);
    } catch (...) {
        co_return {};
    }
}

// Links a demand by its tag and resets the input. An empty tag is ignored, without a render, and a
// tag already linked is not added twice. A positive ticketId fills "ticket_id" only while that is
// empty or "0", so the first linked ticket stays.
void ReceivableFormScreen::addTag(const QString &tag, qint64 ticketId)
{
    if (tag.isEmpty())
        return;
    if (!m_linkedRefs.contains(tag))
        m_linkedRefs.append(tag);
    const QString ticket = m_selections.value(QStringLiteral("ticket_id"));
    if (ticketId > 0 && (ticket.isEmpty() || ticket == u"0"))
        m_selections.insert(QStringLiteral("ticket_id"), QString::number(ticketId));
    // Clearing the text also discards a lookup still on its way: its answer is compared with
    // m_demandText, and a search for "OS" no longer matches the empty text.
    m_demandText.clear();
    m_suggestions.clear();
    if (m_demandTimer)
        m_demandTimer->stop();
    // demandBody creates a new line edit and points m_demandInput at it, so the focus is read
    // before render and given to the current input afterwards. This lets the user type several
    // tags in a row.
    const bool focused = m_demandInput && m_demandInput->hasFocus();
    render();
    if (focused && m_demandInput)
        m_demandInput->setFocus(Qt::OtherFocusReason);
}

// Takes in each edit of the demand input. A comma at the end submits the tag at once; other text
// starts the delayed lookup. m_demandText has to be set first, because the timer and the
// suggestion list read it. The setText call does not emit textEdited, so it does not lead back
// here.
void ReceivableFormScreen::typeDemand(const QString &text)
{
    m_demandText = text;
    if (m_demandInput && m_demandInput->text() != text)
        m_demandInput->setText(text);
    if (text.endsWith(QLatin1Char(','))) {
        demandSubmit(text);
        return;
    }
    demandChanged(text);
    fillSuggestions();
}

// Turns the typed text into a tag, on Enter or on a trailing comma. If suggestions are held, the
// first one is linked in place of the typed text, which then serves only when that record has no
// tag or label. Blank text or a lone comma adds nothing.
void ReceivableFormScreen::demandSubmit(const QString &text)
{
    QString typed = text.trimmed();
    if (typed.endsWith(QLatin1Char(',')))
        typed.chop(1);
    // "OS-3 ," is the tag "OS-3": no blank before the comma is kept.
    typed = typed.trimmed();
    if (typed.isEmpty())
        return;
    if (!m_suggestions.isEmpty()) {
        const RfRecord &first = m_suggestions.first();
        // This has to be a copy: first refers into m_suggestions, which addTag clears.
        QString tag = first.tagOrLabel;
        if (tag.isEmpty())
            tag = typed;
        addTag(tag, first.number);
        return;
    }
    addTag(typed, 0);
}

// Starts or restarts the delayed lookup. The timer is created on first use and kept. When it fires
// it reads m_demandText and not the argument, so the caller must have stored the text already.
void ReceivableFormScreen::demandChanged(const QString &text)
{
    Q_UNUSED(text);
    if (!m_demandTimer) {
        m_demandTimer = KTimers::make(this);
        m_demandTimer->setSingleShot(true);
        connect(m_demandTimer, &KTimer::timeout, this, [this] {
            kDetach(
                [](QPointer<ReceivableFormScreen> self, QString asked) -> QCoro::Task<void> {
                    QCoro::Task<QList<RfRecord>> asking =
                        self->lookup(QStringLiteral("demand"), asked);
                    QList<RfRecord> found = co_await std::move(asking);
                    // The answer counts only if the screen still exists and the text is unchanged
                    // since the request; otherwise older results could replace those for newer
                    // text.
                    if (!self || self->m_demandText != asked)
                        co_return;
                    self->m_suggestions = std::move(found);
                    self->fillSuggestions();
                }(QPointer<ReceivableFormScreen>(this), m_demandText),
                QStringLiteral("demand lookup"));
        });
    }
    m_demandTimer->start(rfattach::kDebounce);
}

// Rebuilds the suggestion rows in the current box, and hides the box when there are no suggestions
// or the input is empty. It does nothing until demandBody has created the box.
void ReceivableFormScreen::fillSuggestions()
{
    if (!m_suggestBox)
        return;
    QLayout *layout = m_suggestBox->layout();
    // takeAt removes an item from the layout but deletes neither the item nor its widget, so both
    // are released here.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const bool shown = !m_suggestions.isEmpty() && !m_demandText.isEmpty();
    if (shown) {
        for (const RfRecord &record : std::as_const(m_suggestions)) {
            QWidget *row = rfattach::recordRow(QStringLiteral("rf-suggest-row"), record.label,
                                               record.kind, false, QFont::Bold);
            connect(static_cast<QAbstractButton *>(row), &QAbstractButton::clicked, this,
                    [this, record] { addTag(record.tagOrLabel, record.number); });
            layout->addWidget(row);
        }
    }
    m_suggestBox->setVisible(shown);
}

// Builds the linked tags as chips, the tag input with its search button, and the suggestion box.
// It also points m_demandInput and m_suggestBox at the new widgets, which the other demand methods
// then work on.
QWidget *ReceivableFormScreen::demandBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("rf-demand-body"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *box = new rfattach::Frame(KTheme::kSurface, rvpal::kLine, 10);
    box->setObjectName(QStringLiteral("rf-demand-box"));
    auto *flow = new KFlowLayout(box, 6, 6);
    flow->setContentsMargins(8, 6, 6, 6);
    for (const QString &ref : std::as_const(m_linkedRefs)) {
        auto *chip = new rfattach::Frame(rfpal::kTeal.bg, rfpal::kTeal.line, 14);
        chip->setObjectName(QStringLiteral("rf-tag-") + ref);
        chip->setAccessibleName(ref);
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(10, 2, 2, 2);
        line->setSpacing(2);
        QLabel *label = kKitText(ref, receivables_type::kDemandBodyLabelDemiBoldPx, QFont::DemiBold,
                                 rfpal::kTeal.fg);
        label->setWordWrap(false);
        line->addWidget(label);
        QToolButton *remove =
            rfattach::iconButton(QStringLiteral("rf-tag-remove"), QStringLiteral("close"),
                                 rfpal::kTeal.fg, S::t(QStringLiteral("common_delete")), 14);
        connect(remove, &QToolButton::clicked, this, [this, ref] {
            m_linkedRefs.removeAll(ref);
            render();
        });
        line->addWidget(remove);
        flow->addWidget(chip);
    }
    // Filled from m_demandText, so text the user has half typed survives a rebuild of the form.
    auto *input = new QLineEdit(m_demandText);
    input->setObjectName(QStringLiteral("rf-tag-input"));
    input->setMinimumWidth(160);
    input->setMaximumWidth(360);
    input->setFrame(false);
    input->setPlaceholderText(t("financial_demand_placeholder"));
    input->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;"
                                        "padding:6px 4px;}"));
    connect(input, &QLineEdit::textEdited, this, [this](const QString &text) { typeDemand(text); });
    connect(input, &QLineEdit::returnPressed, this, [this] { demandSubmit(m_demandText); });
    m_demandInput = input;
    flow->addWidget(input);
    flow->addWidget(lookupButton(QStringLiteral("demand")));
    col->addWidget(box);

    auto *suggestions = new rfattach::Frame(KTheme::kSurface, rvpal::kLine, 10);
    suggestions->setObjectName(QStringLiteral("rf-demand-suggestions"));
    auto *list = new QVBoxLayout(suggestions);
    list->setContentsMargins(2, 4, 2, 4);
    list->setSpacing(0);
    // Set only once the box has its layout, and before fillSuggestions runs, which returns early
    // without a box and reads that layout.
    m_suggestBox = suggestions;
    col->addWidget(suggestions);
    fillSuggestions();

    if (m_linkedRefs.isEmpty()) {
        QLabel *empty =
            kKitText(t("financial_demand_empty"), receivables_type::kDemandBodyEmptyNormalPx,
                     QFont::Normal, rvpal::kFaint);
        empty->setObjectName(QStringLiteral("rf-demand-empty"));
        col->addWidget(empty);
    }
    return body;
}

// ---- reference search

QWidget *ReceivableFormScreen::lookupButton(const QString &scope)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("rf-ref-open-") + scope);
    button->setIcon(KIcons::named(QStringLiteral("search"), rfpal::kTeal.fg));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    const QString tip = t("financial_demand_search_btn");
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border:1px solid %2;"
                       "border-radius:8px;}QToolButton:hover{border-color:%3;}")
            .arg(KTheme::kSurface.name(), rvpal::kLine.name(), rfpal::kFocus.name()));
    connect(button, &QToolButton::clicked, this,
            [this, scope] { kDetach(reference(scope), QStringLiteral("receivable reference")); });
    return button;
}

// Opens the search dialog, with the matching form field as its first search text. Nothing happens
// without an overlay host or a loaded page. The awaited result is not used: the dialog hands the
// chosen record straight to applyReference.
QCoro::Task<void> ReceivableFormScreen::reference(QString scope)
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return;
    QString initial;
    if (scope == u"demand")
        initial = m_demandText;
    else if (scope == u"po")
        initial = m_texts.value(QStringLiteral("purchase_order_ref"));
    else if (scope == u"counterpart")
        initial = m_texts.value(QStringLiteral("counterpart_name"));
    else if (scope == u"billing")
        initial = m_texts.value(QStringLiteral("billing_place_name"));
    auto *dialog = new rfattach::Reference(this, scope, initial);
    KOverlayOptions options;
    options.objectName = QStringLiteral("rf-reference-modal");
    options.maxWidth = 640;
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, options);
    co_await std::move(showing);
}

// Writes a chosen record into the form according to the scope it was searched in. A scope other
// than "po", "counterpart" or "billing" is handled as a demand.
void ReceivableFormScreen::applyReference(const QString &scope, const RfRecord &record)
{
    const qint64 id = record.number;
    const QString ticket = m_selections.value(QStringLiteral("ticket_id"));
    const bool ticketFree = ticket.isEmpty() || ticket == u"0";
    if (scope == u"po") {
        QString ref = record.purchaseOrderRef;
        if (ref.isEmpty())
            ref = record.tag;
        m_texts.insert(QStringLiteral("purchase_order_ref"), ref);
        // A ticket already chosen is kept. An id of 0 stored here still reads as free the next
        // time, because "0" is treated like an empty value.
        if (ticketFree)
            m_selections.insert(QStringLiteral("ticket_id"), QString::number(id));
    } else if (scope == u"counterpart") {
        applyCounterpart(record, true);
    } else if (scope == u"billing") {
        m_texts.insert(QStringLiteral("billing_place_name"), record.label);
        const QString &email = record.email;
        // The contact email is filled in only when the field is blank, so an address the user has
        // entered is not overwritten.
        if (!email.isEmpty() &&
            m_texts.value(QStringLiteral("billing_contact_email")).trimmed().isEmpty())
            m_texts.insert(QStringLiteral("billing_contact_email"), email);
    } else {
        // Set before addTag, which renders the form itself, so that the section is already open in
        // that render.
        m_demandsOpen = true;
        const QString tag = record.tagOrLabel;
        addTag(tag, id);
        // addTag has rendered if it got a tag, so a second render is skipped. With an empty tag it
        // returned early, and the render below is what shows the opened section.
        if (!tag.isEmpty())
            return;
    }
    render();
}
