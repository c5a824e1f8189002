/*
 * Builds the edit form of one attendance record from a description fetched from the server, and
 * posts the edited values back. The constructor draws the loading state, load() fills m_data and
 * m_values, and render() then builds the whole form through buildField(). A save also goes through
 * render(), which throws the inputs away and makes new ones, so the edits live in m_values and
 * m_texts and not in the widgets. The inputs write into those two maps as the user changes them,
 * and outgoing() reads only the maps, laid over the record's hidden members.
 */
#include "screens/attendance_admin/edit_record_page.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/confirm.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace edit_record_page {

} // namespace edit_record_page

namespace erp = edit_record_page;

AttendanceEditRecordPage::AttendanceEditRecordPage(qint64 recordId,
                                                   std::shared_ptr<const KAttManage> meta,
                                                   QWidget *parent)
    : KScreen(parent), m_recordId(recordId), m_meta(std::move(meta))
{
    // The order matters: render() writes to m_frame.bar, so the frame must exist first. With
    // m_data still empty this first call only sets the title and shows the loading state.
    setObjectName(QStringLiteral("AttendanceEditRecordPage"));
    m_frame = kScreenFrame(this, QStringLiteral("attendance-edit"));
    render();
}

QString AttendanceEditRecordPage::t(const QString &key) const
{
    // A text the record answer gives as empty counts as absent and falls through to the meta.
    // Before the load every key goes to the meta.
    const QString own = m_data ? m_data->texts.value(key) : QString();
    return own.isEmpty() ? m_meta->t(key) : own;
}

QString AttendanceEditRecordPage::titleText() const
{
    // Until the record is there, the bar shows the meta's "edit" text; afterwards "title" is
    // looked up in the record's texts first.
    return m_data ? t(QStringLiteral("title")) : m_meta->t(QStringLiteral("edit"));
}

QList<EditRecordField> AttendanceEditRecordPage::fields() const
{
    return m_data ? m_data->fields : QList<EditRecordField>();
}

QCoro::Task<void> AttendanceEditRecordPage::load(KLoadTicket ticket)
{
    // The answer is awaited without kAttempt, so unlike in save() a failure is not handled here
    // and ends this coroutine before m_data changes.
    kjson::Object query;
    query["op"] = "record";
    query["id"] = m_recordId;
    const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(query));
    kjson::Object answer = co_await std::move(request);
    if (!ticket)
        co_return;
    // The ticket was checked just above, after the wait and before any member is written, so an
    // outdated load leaves the page as it is.
    m_data = EditRecordPage::fromJson(answer);
    for (const EditRecordField &field : m_data->fields)
        m_values.insert(field.name, field.value);
    render();
}

kjson::Object AttendanceEditRecordPage::outgoing() const
{
    // Starts from a copy of the hidden members, so they travel back with the fields; the loop then
    // writes the fields over them.
    kjson::Object out = m_data ? m_data->hidden : kjson::Object();
    for (const EditRecordField &field : fields()) {
        const QString &name = field.name;
        // The test is contains(), not "is empty", because an emptied text is a real edit. With
        // "Late" loaded and the input cleared, m_texts holds "" and "" goes out; falling back on
        // empty would send "Late" again. Choices, times and dates have no entry in m_texts and
        // come from m_values.
        const QString value = m_texts.contains(name) ? m_texts.value(name) : m_values.value(name);
        // A field named like a hidden member takes its place.
        out[name.toStdString()] = kjson::jstr(value);
    }
    return out;
}

QCoro::Task<void> AttendanceEditRecordPage::save()
{
    // A second call during a running save, or one before the record has loaded, ends here without
    // a request.
    if (m_saving || !m_data)
        co_return;
    // The page can be destroyed while the request is under way, for instance after a cancel. The
    // guard turns null then, and no member may be touched after the wait until it has been
    // checked.
    QPointer<AttendanceEditRecordPage> guard(this);
    m_saving = true;
    m_saveError.clear();
    // Rebuilds the form with the save button disabled and the earlier error box gone. Typed values
    // survive because buildField() fills the new inputs from m_texts and m_values.
    render();
    kjson::Object body;
    body["action"] = "edit_record";
    body["id"] = m_recordId;
    // The fields are taken once, here: the body holds the values as they stand when the request is
    // made.
    body["fields"] = outgoing();
    const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().post(url, kjson::Value(body));
    // kAttempt hands a failure back as an outcome instead of letting it leave the coroutine, so
    // m_saving is reset on both paths.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!guard)
        co_return;
    m_saving = false;
    if (answer) {
        mdToast(this, kjson::str(*answer, "message"));
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop(QVariant(true));
        co_return;
    }
    // The page stays open after a failure. Rendering again shows the message, enables the save
    // button, since m_saving is false by now, and keeps what was typed.
    m_saveError = kFailureText(answer.failure());
    render();
}

void AttendanceEditRecordPage::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_data) {
        m_frame.showLoading();
        return;
    }
    // The entries point at inputs of the previous build; buildField() enters the new ones under
    // the same names.
    m_editors.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("attendance-edit-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(4);
    KKitLabel *name =
        kKitText(m_data->name, attendance_admin_type::kAttendanceEditRecordPageNameExtraBoldPx,
                 QFont::ExtraBold, aapal::kInk);
    name->setObjectName(QStringLiteral("attendance-edit-name"));
    column->addWidget(name);
    // The slashes are for display only, such as 2024-05-01 shown as 2024/05/01. replace() works in
    // place, so it runs on a copy and the record keeps its own date.
    column->addWidget(kKitText(QString(m_data->date).replace(u'-', u'/'),
                               attendance_admin_type::kAttendanceEditRecordPageBoldPx, QFont::Bold,
                               aapal::kMuted));
    if (!m_saveError.isEmpty()) {
        column->addSpacing(10);
        KKitLabel *box =
            kKitText(m_saveError, attendance_admin_type::kAttendanceEditRecordPageBoxDemiBoldPx,
                     QFont::DemiBold, aapal::kSaveError.fg);
        box->setObjectName(QStringLiteral("attendance-edit-error"));
        box->setProperty("fill", aapal::kSaveError.bg);
        box->setStyleSheet(QStringLiteral("QLabel#attendance-edit-error { background: %1; "
                                          "border-radius: 6px; padding: 10px 12px; }")
                               .arg(aapal::kSaveError.bg.name()));
        column->addWidget(box);
    }
    for (const EditRecordField &field : m_data->fields)
        column->addWidget(buildField(field));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 14, 0, 0);
    buttons->setSpacing(8);
    auto *web = new QPushButton(KIcons::named(QStringLiteral("open_in_new"), aapal::kPrimary),
                                S::t(QStringLiteral("common_open_web")));
    web->setObjectName(QStringLiteral("attendance-edit-web"));
    web->setProperty("kind", QStringLiteral("text"));
    web->setMinimumHeight(44);
    // The handler captures a copy of the address and so does not depend on m_data when the button
    // is clicked.
    const QString webUrl = m_data->web;
    connect(web, &QPushButton::clicked, this, [webUrl] { kOpenWeb(webUrl); });
    buttons->addWidget(web);
    buttons->addStretch(1);
    QPushButton *cancel = attmanage::textButton(t(QStringLiteral("cancel")));
    cancel->setObjectName(QStringLiteral("attendance-edit-cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop(QVariant(false));
    });
    buttons->addWidget(cancel);
    QPushButton *save = attmanage::fillButton(t(QStringLiteral("save")),
                                              KIcons::named(QStringLiteral("save"), aapal::kOnFill),
                                              aapal::kPrimary);
    save->setObjectName(QStringLiteral("attendance-edit-save"));
    // Takes effect only through a rebuild, which is why save() calls render() after changing
    // m_saving.
    save->setEnabled(!m_saving);
    connect(save, &QPushButton::clicked, this,
            [this] { kDetach(this->save(), QStringLiteral("saving an attendance record")); });
    m_save = save;
    buttons->addWidget(save);
    column->addLayout(buttons);
    column->addStretch(1);
    m_frame.showContent(content);
}

QWidget *AttendanceEditRecordPage::buildField(const EditRecordField &field)
{
    // Held by value because the handlers below capture it and run long after this call; it is also
    // the key into m_values, m_texts and m_editors.
    const QString name = field.name;
    const QString &kind = field.kind;
    const bool readOnly = field.readOnly;
    QString caption = field.label;
    if (caption.isEmpty())
        caption = name;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("attendance-edit-field-") + name);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(attmanage::sectionLabel(caption));
    QWidget *editor = nullptr;
    if (kind == u"select") {
        auto *box = new QComboBox;
        const QString current = m_values.value(name);
        // Stays -1 if no option matches. With duplicate values the first wins: for options a, b, b
        // and the value b, the chosen index is 1.
        int chosen = -1;
        for (const EditRecordOption &option : field.options) {
            const QString &shown = option.label;
            box->addItem(shown.isEmpty() ? QStringLiteral("—") : shown, option.value);
            if (option.value == current && chosen < 0)
                chosen = box->count() - 1;
        }
        // A value no option has shows no option: saving untouched still sends it.
        box->setCurrentIndex(chosen);
        box->setEnabled(!readOnly);
        box->setMinimumHeight(40);
        // activated fires only for a choice made by the user, not for setCurrentIndex(), so an
        // unmatched value stays in m_values until someone picks an option.
        connect(box, &QComboBox::activated, this, [this, box, name](int index) {
            m_values.insert(name, box->itemData(index).toString());
        });
        editor = box;
    } else if (kind == u"time" || kind == u"date") {
        // The server decides about read-only days and times; the box stays editable.
        AttPickField *pick = kind == u"time" ? static_cast<AttPickField *>(new AttTimeField)
                                             : static_cast<AttPickField *>(new AttDateField);
        // Set before the connection is made, so filling the box does not write back into m_values.
        pick->setValue(m_values.value(name));
        connect(pick, &AttPickField::changed, this,
                [this, name](const QString &value) { m_values.insert(name, value); });
        editor = pick;
    } else if (kind == u"textarea") {
        // Text typed before a rebuild wins; the loaded value is used only while m_texts has no
        // entry for this name.
        auto *area = new QPlainTextEdit(m_texts.value(name, m_values.value(name)));
        area->setReadOnly(readOnly);
        area->setTabChangesFocus(true);
        const int line = area->fontMetrics().lineSpacing();
        // Between three and six lines of text plus 18 pixels: with a line spacing of 20 that is 78
        // to 138.
        area->setMinimumHeight(line * 3 + 18);
        area->setMaximumHeight(line * 6 + 18);
        // From here on outgoing() takes this field from m_texts, even if it is never touched, and
        // so sends the text as the input holds it.
        m_texts.insert(name, area->toPlainText());
        connect(area, &QPlainTextEdit::textChanged, this,
                [this, area, name] { m_texts.insert(name, area->toPlainText()); });
        editor = area;
    } else {
        // Takes "number" and each kind not handled above, so a field of an unknown kind still gets
        // a plain text input.
        auto *line = new QLineEdit(m_texts.value(name, m_values.value(name)));
        line->setPlaceholderText(field.placeholder);
        line->setReadOnly(readOnly);
        line->setMinimumHeight(40);
        if (kind == u"number")
            line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_texts.insert(name, line->text());
        connect(line, &QLineEdit::textChanged, this,
                [this, name](const QString &value) { m_texts.insert(name, value); });
        editor = line;
    }
    editor->setObjectName(QStringLiteral("attendance-edit-") + name);
    editor->setAccessibleName(caption);
    m_editors.insert(name, editor);
    column->addWidget(editor);
    const QString &help = field.help;
    if (!help.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(kKitText(help, attendance_admin_type::kBuildFieldNormalPx, QFont::Normal,
                                   aapal::kMuted));
    }
    return host;
}
