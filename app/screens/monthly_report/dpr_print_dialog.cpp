/*
 * Shows the print options as a dialog, waits for the answer and turns the chosen values into the
 * query of a PDF request. `askPrint` puts a `PrintDialog` on the overlay host and suspends until
 * it closes; the preview button hands the choices to a callback before it closes the dialog with
 * true. Inside the dialog `m_choices` is the one state: each control writes to it, and changes of
 * departments then go through `sync`, which sets ticks, hint and preview button from it.
 * `initialChoices` fills that state before the controls are built, and `printQuery` reads a
 * finished one without touching the dialog.
 */
#include "screens/monthly_report/dpr_print_dialog.h"

#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace dpr {

namespace {

// The button comes back without a parent; the row it is added to gives it one. Its ink goes
// through the palette, so it has to be set on a copy and written back.
QToolButton *flatButton(const QString &text, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    QPalette ink = button->palette();
    ink.setColor(QPalette::ButtonText, kDprDefault);
    button->setPalette(ink);
    return button;
}

} // namespace

PrintChoices initialChoices(const DprPrintPage &page)
{
    PrintChoices choices;
    bool whole = false;
    const qint64 shown = page.department.toLongLong(&whole);
    // One id is put in either way, so the list starts non-empty and preview starts enabled: "12"
    // gives {12}, while "" or "12a" fails to convert and gives {0}.
    choices.departments = {whole ? shown : 0};
    const QString &lang = page.lang;
    // The three comparisons together form the condition of the `?:`, since `||` binds tighter.
    choices.lang = lang == u"jp" || lang == u"pt" || lang == u"en" ? lang : QStringLiteral("jp");
    return choices;
}

kjson::Object printQuery(const kjson::Object &query, const DprPrintPage &page,
                         const PrintChoices &choices)
{
    // Works on a copy, so the caller's kept query does not pick up the keys that belong to the PDF
    // request.
    kjson::Object out = query;
    out["op"] = "pdf";
    out["snapshot"] = kjson::jstr(page.snapshot);
    // The ids are joined in the order they were ticked: 7 and then 3 gives "7,3".
    QStringList ids;
    for (qint64 id : choices.departments)
        ids << QString::number(id);
    out["departments"] = kjson::jstr(ids.join(u','));
    out["print_mode"] = kjson::jstr(choices.format);
    out["print_lang"] = kjson::jstr(choices.lang);
    if (choices.includeUnallocated)
        out["include_unallocated"] = "1";
    return out;
}

QString printFileName(const DprPrintPage &page)
{
    return QStringLiteral("department-performance-") + page.period + QStringLiteral(".pdf");
}

// `m_choices` is filled in the initialiser list because the controls below read their starting
// values from it. Widgets are made without a parent and get theirs from the layouts.
PrintDialog::PrintDialog(const DprPrintPage &page, QWidget *parent)
    : QWidget(parent), m_choices(initialChoices(page))
{
    setObjectName(QStringLiteral("dpr_print"));
    const DprPrintTexts &texts = page.texts;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(8);
    column->addWidget(
        kKitText(texts.title, monthly_report_type::kPrintDialogBoldPx, QFont::Bold, kDprInk));
    column->addWidget(
        kKitText(texts.note, monthly_report_type::kPrintDialogNormalPx, QFont::Normal, kDprGrey));

    column->addSpacing(4);
    column->addWidget(kKitText(texts.formatLabel, monthly_report_type::kPrintDialogBoldPx2,
                               QFont::Bold, kDprInk));
    QList<KSegmented::Segment> formats;
    bool formatKnown = false;
    for (const DprPrintOption &entry : texts.formats) {
        formats.append({entry.id, entry.label});
        formatKnown = formatKnown || entry.id == m_choices.format;
    }
    // A preselected format the server does not list is still what is sent: it shows as is.
    if (!formatKnown)
        formats.prepend({m_choices.format, m_choices.format});
    auto *format = new KSegmented(formats, m_choices.format);
    format->setObjectName(QStringLiteral("dpr_print_format"));
    // The format has no bearing on the hint or the preview button, so no `sync` is needed here.
    connect(format, &KSegmented::changed, this,
            [this](const QString &value) { m_choices.format = value; });
    column->addWidget(format);

    column->addSpacing(4);
    column->addWidget(
        kKitText(texts.langLabel, monthly_report_type::kPrintDialogBoldPx2, QFont::Bold, kDprInk));
    auto *lang = new QComboBox;
    lang->setObjectName(QStringLiteral("dpr_print_lang"));
    for (const DprPrintOption &entry : texts.langs)
        lang->addItem(entry.label, entry.id);
    // A language missing from the list gets an entry of its own, with its code as label; without
    // it the lookup below would give -1 and nothing would be selected.
    if (lang->findData(m_choices.lang) < 0)
        lang->insertItem(0, m_choices.lang, m_choices.lang);
    lang->setCurrentIndex(lang->findData(m_choices.lang));
    // Connected after the entries are in and the current one is set: the first item added to an
    // empty combo box becomes current by itself, and a handler running then would overwrite the
    // starting language.
    connect(lang, &QComboBox::currentIndexChanged, this, [this, lang](int index) {
        const QString id = lang->itemData(index).toString();
        // An index of -1 has no data and reads as an empty id, which falls back to "jp".
        m_choices.lang = id.isEmpty() ? QStringLiteral("jp") : id;
    });
    column->addWidget(lang);

    column->addSpacing(4);
    auto *picks = new QWidget;
    auto *pickRow = new QHBoxLayout(picks);
    pickRow->setContentsMargins(0, 0, 0, 0);
    pickRow->setSpacing(8);
    QToolButton *all = flatButton(texts.all, QStringLiteral("dpr_print_all"));
    // Keeps what is already chosen in its place and appends the rest in box order: with boxes 1,
    // 2, 3 and only 3 ticked, the list becomes 3, 1, 2.
    connect(all, &QToolButton::clicked, this, [this] {
        for (const auto &[id, box] : std::as_const(m_boxes))
            if (!m_choices.departments.contains(id))
                m_choices.departments.append(id);
        sync();
    });
    pickRow->addWidget(all);
    QToolButton *none = flatButton(texts.none, QStringLiteral("dpr_print_none"));
    connect(none, &QToolButton::clicked, this, [this] {
        m_choices.departments.clear();
        sync();
    });
    pickRow->addWidget(none);
    pickRow->addStretch(1);
    column->addWidget(picks);
    for (const DprPrintDepartment &entry : page.departments) {
        const qint64 id = entry.id;
        auto *box = new QCheckBox(entry.name);
        box->setObjectName(QStringLiteral("dpr_print_dep_%1").arg(id));
        // `clicked` comes from the user and not from `setChecked`, so the ticks that `sync` sets
        // do not lead back into this handler.
        connect(box, &QCheckBox::clicked, this, [this, id](bool ticked) {
            if (ticked && !m_choices.departments.contains(id))
                m_choices.departments.append(id);
            if (!ticked)
                m_choices.departments.removeAll(id);
            sync();
        });
        m_boxes.append({id, box});
        column->addWidget(box);
    }
    auto *unallocated = new QCheckBox(texts.includeUnallocated);
    unallocated->setObjectName(QStringLiteral("dpr_print_unallocated"));
    // `sync` leaves this box alone, so `toggled` cannot loop here; the box and its choice both
    // start off.
    connect(unallocated, &QCheckBox::toggled, this,
            [this](bool ticked) { m_choices.includeUnallocated = ticked; });
    column->addSpacing(4);
    column->addWidget(unallocated);
    m_hint = kKitText(texts.selectDepartment, monthly_report_type::kPrintDialogHintBoldPx,
                      QFont::Bold, kDprError);
    m_hint->setObjectName(QStringLiteral("dpr_print_hint"));
    column->addWidget(m_hint);
    outer->addWidget(new KContentScroll(body), 1);

    auto *foot = new QWidget;
    auto *footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(20, 8, 20, 16);
    footRow->setSpacing(8);
    footRow->addStretch(1);
    auto *cancel = new KMrButton(texts.cancel, QIcon(), false, false);
    cancel->setObjectName(QStringLiteral("dpr_print_cancel"));
    connect(cancel, &QAbstractButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(false)); });
    footRow->addWidget(cancel);
    m_go = new KMrButton(texts.preview, QIcon(), true, false);
    m_go->setObjectName(QStringLiteral("dpr_print_go"));
    // The empty check repeats the rule of the disabled button, so the callback cannot receive an
    // empty list.
    connect(m_go, &QAbstractButton::clicked, this, [this] {
        if (m_choices.departments.isEmpty())
            return;
        // Must run before the close: closing lets `askPrint` go on, and that reads what the
        // callback stored.
        if (m_onPreview)
            m_onPreview(m_choices);
        KOverlayHost::close(this, QVariant(true));
    });
    footRow->addWidget(m_go);
    outer->addWidget(foot);
    // Comes last because it uses `m_hint` and `m_go`. The hint also has its parent by now; showing
    // a widget without one would open it as a window.
    sync();
}

// Carries the state one way, from the choices to the widgets, so every change of the departments
// has to be followed by a call. Boxes that share an id are ticked together.
void PrintDialog::sync()
{
    for (const auto &[id, box] : std::as_const(m_boxes))
        box->setChecked(m_choices.departments.contains(id));
    const bool empty = m_choices.departments.isEmpty();
    m_hint->setVisible(empty);
    m_go->setEnabled(!empty);
}

// `page` is taken by value because a coroutine can outlive its caller's arguments. `context` is
// used only before the first suspension, so it may go away while the dialog is open.
QCoro::Task<std::optional<PrintChoices>> askPrint(QWidget *context, DprPrintPage page)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    auto *dialog = new PrintDialog(page);
    // Shared between this coroutine and the callback stored in the dialog, so neither depends on
    // the other's lifetime. It stays empty until preview is pressed.
    auto picked = std::make_shared<std::optional<PrintChoices>>();
    dialog->setOnPreview([picked](const PrintChoices &choices) { *picked = choices; });
    KOverlayOptions options;
    options.objectName = QStringLiteral("dpr_print_dialog");
    options.maxWidth = 460;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // A dismissed dialog gives no value and cancel gives false; both end as no choices. True comes
    // from the preview handler, after the callback has filled `picked`.
    if (!result || !result->toBool())
        co_return std::nullopt;
    co_return *picked;
}

} // namespace dpr
