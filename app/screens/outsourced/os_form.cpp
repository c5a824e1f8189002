/*
 * Loads a form that the server describes as tabs of fields, shows it as text or as editors, and
 * posts the result back. load() parses the page, initValues() copies its values into m_values, and
 * render() builds a new widget tree from the members; changes of state are shown by building
 * again, not by patching widgets. Editors report through set(), which rebuilds, or setText(),
 * which does not, and save() sends what formFields() gathers. m_busy marks a running request,
 * m_dirty unsaved edits and m_closing a screen on its way out, so coroutines test their guard and
 * often m_closing after a wait before going on.
 */
#include "screens/outsourced/os_form.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/common/common.h"
#include "screens/outsourced/model/endpoints.h"
#include "screens/outsourced/model/outsourced_args.h"
#include "screens/outsourced/os_views.h"
#include "screens/outsourced/outsourced_palette.h"
#include "screens/outsourced/outsourced_type.h"
#include "ui/image/image.h"
#include "ui/kit/confirm.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace osform {

// Cuts the field list into runs of neighbours that belong together, keeping the server's order.
// Fields with the same non-empty pp form a numbered block; the others are joined by equal section
// and group. Only neighbours are joined: pp values a, a, "", b, a give five fields in four blocks,
// numbered 1, none, 2 and 3, so the second run of a gets a number of its own. An empty list gives
// no blocks.
QList<Block> blocks(const QList<OutsourcedField> &fields)
{
    QList<Block> out;
    int counter = 0;
    for (qsizetype i = 0; i < fields.size();) {
        const OutsourcedField &first = fields[i];
        Block block;
        block.pp = first.pp;
        block.section = first.section;
        block.sectionSub = first.sectionSub;
        block.group = first.group;
        // The counter moves only for blocks with a pp, so unnumbered sections in between leave no
        // hole in the numbering. tabBody() later tells the two kinds apart by number > 0.
        if (!block.pp.isEmpty())
            block.number = ++counter;
        qsizetype j = i;
        for (; j < fields.size(); ++j) {
            const OutsourcedField &f = fields[j];
            const QString &pp = f.pp;
            // An unnumbered block must also refuse fields that have a pp; otherwise a numbered
            // field with the same section and group would be swallowed by it.
            const bool same = block.number > 0 ? pp == block.pp
                                               : pp.isEmpty() && f.section == block.section &&
                                                     f.group == block.group;
            if (!same)
                break;
            block.fields.append(f);
        }
        out.append(std::move(block));
        // The first field matches its own block, so j is at least i + 1 here and the loop is sure
        // to end.
        i = j;
    }
    return out;
}

// Takes the part after the last dash: "tab-a-contact" gives "contact", an id without a dash is
// returned whole, and one that ends in a dash gives an empty string.
QString tabSuffix(const QString &id)
{
    const qsizetype dash = id.lastIndexOf(u'-');
    return dash < 0 ? id : id.mid(dash + 1);
}

// Judges by the address alone, without loading anything. The extension must stand at the end or
// right before a query: "a.JPG" and "a.png?v=2" match, "a.png.pdf" does not.
bool isImage(const QString &url)
{
    static const QRegularExpression image(QStringLiteral("\\.(jpe?g|png|gif|webp)(\\?|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return image.match(url).hasMatch();
}

// Keeps the entries that contain the typed text, ignoring case and outer blanks, in their given
// order and at most 40 of them. Blank input is contained in every string, so it gives the first
// 40.
QStringList suggestions(const QStringList &all, const QString &typed)
{
    const QString needle = typed.trimmed().toLower();
    QStringList out;
    for (const QString &s : all) {
        if (out.size() >= 40)
            break;
        if (s.toLower().contains(needle))
            out.append(s);
    }
    return out;
}

// Reads the time at the very start of the text and ignores what follows, so "8:30-17:00" gives
// 08:30. Text that does not start that way, such as "" or "8:5", and impossible times such as
// "25:00" fall back to 08:00, so the picker is handed a valid time in each case.
QTime timeStart(const QString &text)
{
    static const QRegularExpression start(QStringLiteral("^(\\d{1,2}):(\\d{2})"));
    const QRegularExpressionMatch m = start.match(text);
    if (m.hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt());
        if (time.isValid())
            return time;
    }
    return QTime(8, 0);
}

// Turns a stored value into read-only text by the field's kind. Choices show their option labels
// instead of the raw values, a date such as 2024-03-05 becomes 2024/03/05, and kinds not named
// here show their text unchanged.
QString display(const OutsourcedField &field, const QVariant &value, bool revealed)
{
    const QString &k = field.kind;
    // A list value has no single text, so it counts as empty for each kind but "checks", which
    // reads the list itself.
    const QString text = value.typeId() == QMetaType::QStringList ? QString() : value.toString();
    if (k == u"select" || k == u"radios")
        return field.optionLabel(text);
    if (k == u"checks") {
        QStringList labels;
        for (const QString &v : value.toStringList())
            labels.append(field.optionLabel(v));
        return value.typeId() == QMetaType::QStringList ? labels.join(QStringLiteral("・"))
                                                        : QString();
    }
    if (k == u"check")
        return text.isEmpty() ? QStringLiteral("—") : QStringLiteral("✓");
    // The mask has 12 dots whatever the length of the value, so it does not give the length away;
    // an empty password stays empty and so can be told from a set one.
    if (k == u"password")
        return text.isEmpty() ? QString() : revealed ? text : QString(12, QChar(0x2022));
    if (k == u"date")
        return QString(text).replace(u'-', u'/');
    return text;
}

} // namespace osform

namespace os_form {

// Compared with the width of the whole screen; from here on the heading stands beside its fields
// and the identity card lies in one row.
constexpr int kWide = 900;
// Compared with the grid's own width, not the screen's. Two columns therefore need a wide screen
// and a grid of at least 560 px, which matters because a numbered block gives 210 px plus a 20 px
// gap to its heading.
constexpr int kTwoColumns = 560;
constexpr int kGapX = 24;
constexpr int kGapY = 16;

// Bare declarations without a selector: the text editors take them as they are, while pickBox()
// wraps them in a rule of its own so that they do not reach the buttons inside the box.
QString inputStyle()
{
    return QStringLiteral("border:1px solid %1;border-radius:6px;padding:6px 8px;background:%2;"
                          "color:%3;")
        .arg(ospal::kInputLine.name(), ospal::kFace.name(), ospal::kInk.name());
}

QFrame *rule()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(ospal::kLine.name()));
    return line;
}

// Base of the object names of a field's widgets. A field called "phone" gives
// "os-form-field-phone", to which the builders add endings such as "-input", "-value" or "-eye".
QString key(const QString &name)
{
    return QStringLiteral("os-form-field-") + name;
}

/// A tab of the strip: the label (after an open-in-new mark for a panel), teal with a 3-px
/// underline when chosen, grey otherwise.
class TabButton final : public QAbstractButton {
public:
    // Being chosen is fixed for the life of the button and it never toggles itself: a click goes
    // to setTab(), and the render() that follows builds a new strip with the right tab marked.
    TabButton(const QString &label, bool panel, bool chosen, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_panel(panel), m_chosen(chosen)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
        setCheckable(false);
    }
    [[nodiscard]] bool isChosen() const { return m_chosen; }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured in the heavier weight even when the tab is not chosen, so the tabs keep their
        // width when the choice moves. A label 60 px wide gives 60 + 28 = 88, or 108 with the
        // panel mark; the 28 are the two 14 px side margins that paintEvent() leaves.
        QFont f = font();
        f.setWeight(QFont::DemiBold);
        const int w = QFontMetrics(f).horizontalAdvance(text()) + 28 + (m_panel ? 20 : 0);
        return {w, 44};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_chosen ? ospal::kTeal : ospal::kMuted;
        QFont f = font();
        f.setWeight(m_chosen ? QFont::DemiBold : QFont::Medium);
        p.setFont(f);
        // The lowest 3 px are kept out of the text area for the underline, so the label sits at
        // the same height whether or not the tab is chosen.
        QRect area = rect().adjusted(14, 0, -14, -3);
        if (m_panel) {
            KIcons::named(QStringLiteral("open_in_new"), ink)
                .paint(&p, QRect(area.left(), area.center().y() - 7, 14, 14));
            // 14 px of icon and 6 px of gap, the same 20 that sizeHint() adds for a panel.
            area.setLeft(area.left() + 20);
        }
        p.setPen(ink);
        p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text());
        if (m_chosen)
            p.fillRect(QRect(0, height() - 3, width(), 3), ospal::kTeal);
    }

private:
    bool m_panel;
    bool m_chosen;
};

/// A chip of a "radios" or "checks" field.
QPushButton *chip(const QString &label, bool selected)
{
    auto *button = new QPushButton(label.isEmpty() ? QStringLiteral("—") : label);
    // Checkable so that the style's :checked rule applies. A click flips the chip at once, but the
    // state that counts is in m_values, from which the next render() sets it again.
    button->setCheckable(true);
    button->setChecked(selected);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 12px;"
                       "background:%2;color:%3;}QPushButton:checked{background:%4;border-color:%5;"
                       "color:%5;font-weight:600;}")
            .arg(ospal::kInputLine.name(), ospal::kFace.name(), ospal::kInk.name(),
                 ospal::kTealSoft.name(), ospal::kTeal.name()));
    return button;
}

} // namespace os_form

OsFormGrid::OsFormGrid(bool twoColumns, QWidget *parent) : QWidget(parent), m_two(twoColumns)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The grid becomes the field's parent and so its owner. Fields are placed in the order they are
// added; nothing is positioned until the next resize.
void OsFormGrid::addField(QWidget *field, bool full)
{
    field->setParent(this);
    m_fields.append({field, full});
    updateGeometry();
}

int OsFormGrid::columnsAt(int width) const
{
    return m_two && width >= os_form::kTwoColumns ? 2 : 1;
}

// Does both the measuring and the placing, so the reported height and the real layout cannot drift
// apart; geometry is touched only when apply is set. Fields fill rows from left to right, and a
// row is as high as its tallest field. At 624 px in two columns half is (624 - 24) / 2 = 300 and
// the right column starts at 324. Heights 40 and 60 followed by a full field of 50 put that field
// at y = 76 and give 126 in all.
int OsFormGrid::place(int width, bool apply) const
{
    const int columns = columnsAt(width);
    const int half = (width - os_form::kGapX) / 2;
    int y = 0;
    int column = 0;
    int rowHeight = 0;
    for (const auto &[widget, full] : m_fields) {
        if (!widget)
            continue;
        const bool whole = columns == 1 || full;
        // A full field cannot share a row, so a row with only its left half filled is ended first
        // and its right half stays empty.
        if (whole && column > 0) {
            y += rowHeight + os_form::kGapY;
            column = 0;
            rowHeight = 0;
        }
        const int w = whole ? width : half;
        // Fields that wrap are asked for their height at the width they will really get; their
        // size hint alone could be too low or too high for it.
        const int h =
            widget->hasHeightForWidth() ? widget->heightForWidth(w) : widget->sizeHint().height();
        if (apply)
            widget->setGeometry(column == 0 ? 0 : half + os_form::kGapX, y, w, h);
        rowHeight = std::max(rowHeight, h);
        if (whole || column == 1) {
            y += rowHeight + os_form::kGapY;
            column = 0;
            rowHeight = 0;
        } else {
            column = 1;
        }
    }
    // The last row has not been added yet when it holds a left half only.
    if (column > 0)
        y += rowHeight + os_form::kGapY;
    // Each row added a gap below itself, so the last one is taken off again; without fields this
    // would be -16, hence the lower bound of 0.
    return std::max(0, y - os_form::kGapY);
}

int OsFormGrid::heightForWidth(int width) const
{
    return place(width, false);
}

// Measured at the current width, so that a layout asking again after updateGeometry() gets the
// height for the present number of columns. The floor of 320 gives a usable answer before the grid
// has been given a real width.
QSize OsFormGrid::sizeHint() const
{
    const int w = std::max(width(), 320);
    return {w, place(w, false)};
}

void OsFormGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(event->size().width(), true);
    // A new width can change the column count or the wrapping and with it the height. The layout
    // above is told only on a difference; once the height fits, no further request is made.
    if (heightForWidth(event->size().width()) != event->size().height())
        updateGeometry();
}

// A record below 1 means there is nothing to show yet, so the form starts in editing whatever the
// caller asked. This is only a wish until load() has seen the rights and may take it back.
OutsourcedFormScreen::OutsourcedFormScreen(qint64 record, bool startEditing, QWidget *parent)
    : KScreen(parent), m_record(record), m_editing(startEditing || record < 1)
{
    setObjectName(QStringLiteral("OutsourcedFormScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("os-form"), frame);
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_outsourced")));
    m_frame.bodyHost->setObjectName(QStringLiteral("os-form-body"));
    m_frame.loading->setObjectName(QStringLiteral("os-form-loading"));
}

OutsourcedFormScreen::~OutsourcedFormScreen() = default;

// Looks the text up in the loaded page; before the first page has arrived the key itself is
// returned.
QString OutsourcedFormScreen::t(const QString &key) const
{
    return m_data ? m_data->t(key) : key;
}

// Refuses until a page is loaded, so nothing that depends on a right can appear or start before
// the server has stated it.
bool OutsourcedFormScreen::can(std::string_view right) const
{
    // The size is passed along because a string_view need not end in a zero byte.
    return m_data && m_data->rights.value(QString::fromUtf8(right.data(), qsizetype(right.size())));
}

QList<OutsourcedTab> OutsourcedFormScreen::tabs() const
{
    return m_data ? m_data->tabs : QList<OutsourcedTab>();
}

bool OutsourcedFormScreen::isWide() const
{
    return width() >= os_form::kWide;
}

// Fetches the form and replaces values and page together. It runs for the first load and again for
// the reload after a save or a record action, and each run overwrites m_values, so edits that were
// not sent are lost when it gets through. The id is left out for a new record.
QCoro::Task<void> OutsourcedFormScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["op"] = "form";
    if (!isNew())
        query["id"] = kjson::jstr(QString::number(m_record));
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::outsourced::endpoints::kOutsourcedPage.url(), query);
    const kjson::Object answer = co_await std::move(pending);
    // The ticket is tested first: when it no longer holds, the answer is dropped and no member is
    // read. A screen that is closing must not be rebuilt either.
    if (!ticket || m_closing)
        co_return;
    OutsourcedFormPage page = OutsourcedFormPage::fromJson(answer);
    // Has to run before the page is moved into m_data, because the move leaves the local page's
    // tabs unspecified.
    initValues(page.tabs);
    m_data = std::move(page);
    // A reload keeps the open tab, unless the new page has fewer tabs: with m_tab at 4 and three
    // tabs left, the first one is shown.
    if (m_tab >= tabs().size())
        m_tab = 0;
    // Takes back the editing asked for in the constructor, or still on from before a reload, when
    // the page does not grant the right.
    if (!can(isNew() ? "create" : "edit"))
        m_editing = false;
    render();
}

// Resets the values to those of the given tabs and clears m_dirty. load() uses it for a fresh page
// and cancelEdit() to throw edits away. Fields without a name cannot be stored or sent, and file
// fields are not edited here, so neither gets an entry.
void OutsourcedFormScreen::initValues(const QList<OutsourcedTab> &tabs)
{
    m_values.clear();
    for (const OutsourcedTab &tab : tabs) {
        for (const OutsourcedField &f : tab.fields) {
            const QString &name = f.name;
            if (name.isEmpty() || f.kind == u"file")
                continue;
            // The type put into the variant matters later: formFields(), display() and chips()
            // recognise a list by its being a QStringList.
            if (f.isList)
                m_values.insert(name, f.values);
            else
                m_values.insert(name, f.value);
            // Text that was already in use by an editor must be reset too, since formFields()
            // prefers m_controls over m_values and would otherwise send the discarded text. Names
            // without an entry are left for controlText() to fill when first needed.
            if (m_controls.contains(name))
                m_controls.insert(name, f.value);
        }
    }
    m_dirty = false;
}

// Gathers what save() sends, from all tabs and not only the open one, read-only fields included.
// It starts from the page's hidden entries; a field of the same name replaces such an entry. Panel
// tabs are left out, as tabBody() offers no editor for them.
kjson::Object OutsourcedFormScreen::formFields() const
{
    kjson::Object out = m_data ? m_data->hidden : kjson::Object();
    for (const OutsourcedTab &tab : tabs()) {
        if (tab.panel)
            continue;
        for (const OutsourcedField &f : tab.fields) {
            const QString &name = f.name;
            const QString &k = f.kind;
            if (name.isEmpty() || k == u"file")
                continue;
            const QVariant v = m_values.value(name);
            const boost::json::string key = kjson::jstr(name);
            if (k == u"check") {
                // An unticked check is left out altogether, as in a web form, instead of being
                // sent empty; a hidden entry of the same name then remains.
                if (!v.toString().isEmpty())
                    out[key] = kjson::jstr(v.toString());
            } else if (v.typeId() == QMetaType::QStringList) {
                boost::json::array list;
                for (const QString &s : v.toStringList())
                    list.emplace_back(kjson::jstr(s));
                out[key] = std::move(list);
            } else {
                // The editor's text wins where one exists; selects, radios, dates and times have
                // none and send the stored value. Lists were handled above and go out as arrays,
                // an empty one as an empty array.
                out[key] =
                    kjson::jstr(m_controls.contains(name) ? m_controls.value(name) : v.toString());
            }
        }
    }
    return out;
}

// Gives an editor its starting text, copied from the stored value on first use. After that the
// entry outlives the widget, which is how typed text survives a render() or a change of tab.
QString OutsourcedFormScreen::controlText(const QString &name)
{
    if (!m_controls.contains(name))
        m_controls.insert(name, m_values.value(name).toString());
    return m_controls.value(name);
}

// Unsaved input is kept across tabs because it lives in the members and not in the widgets that
// are thrown away here. An index out of range or the open tab itself does nothing.
void OutsourcedFormScreen::setTab(int index)
{
    if (index < 0 || index >= tabs().size() || index == m_tab)
        return;
    m_tab = index;
    render();
}

// Checks the right again on its own, so a call before loading or without the right has no effect.
void OutsourcedFormScreen::startEditing()
{
    if (!m_data || m_editing || !can(isNew() ? "create" : "edit"))
        return;
    m_editing = true;
    render();
}

// For controls that are finished with one click, such as chips, selects and checks. The rebuild
// makes the new value visible; code that runs after this call must not count on the control that
// was clicked being in the form any more.
void OutsourcedFormScreen::set(const QString &name, const QVariant &value)
{
    m_values.insert(name, value);
    m_dirty = true;
    render();
}

// For text as it is typed. It deliberately does not rebuild: render() would replace the editor at
// each key and take focus and cursor with it. Both maps are written so that display and sending
// agree.
void OutsourcedFormScreen::setText(const QString &name, const QString &text)
{
    m_controls.insert(name, text);
    m_values.insert(name, text);
    m_dirty = true;
}

void OutsourcedFormScreen::toggleRevealed(const QString &name)
{
    // remove() reports whether the name was there, so one call both tests and hides; only a name
    // that was not revealed is inserted.
    if (!m_revealed.remove(name))
        m_revealed.insert(name);
    render();
}

// Sends the form and then shows the state the server holds. A call while another request runs or
// before loading ends at once. On success the form leaves editing and reloads; on an API error it
// stays in editing with the typed values, and the message appears both as a toast and in a box
// above the form.
QCoro::Task<void> OutsourcedFormScreen::save()
{
    if (m_busy || !m_data)
        co_return;
    // The screen may be destroyed while a request or a dialog is open, so each wait below is
    // followed by a look at this pointer before a member is used.
    QPointer<OutsourcedFormScreen> guard(this);
    // Set before the first wait, so that a second click finds it; the render() below also rebuilds
    // the buttons without their actions.
    m_busy = true;
    m_saveError.clear();
    render();
    kjson::Object body;
    body["action"] = isNew() ? "create" : "save";
    kjson::Object query;
    if (!isNew()) {
        // The id goes into the body as a number and into the query as text. A new record has
        // neither and is told apart by the action "create".
        body["id"] = m_record;
        query["id"] = kjson::jstr(QString::number(m_record));
    }
    body["fields"] = formFields();
    try {
        QCoro::Task<kjson::Object> posting =
            KApi::instance().post(area::outsourced::endpoints::kOutsourcedPage.url(),
                                  kjson::Value(std::move(body)), query);
        const kjson::Object reply = co_await std::move(posting);
        const OutsourcedActionAnswer answer = OutsourcedActionAnswer::fromJson(reply);
        // Tested before the toast, which already needs the screen.
        if (!guard || m_closing)
            co_return;
        if (!answer.message.trimmed().isEmpty())
            mdToast(this, answer.message);
        m_changed = true;
        const qint64 created = answer.id;
        // A created record gets a screen of its own, since this one was built for a record without
        // an id. m_closing is set before the replacement so that answers still on their way leave
        // this screen alone, and the true handed over reports the change.
        if (isNew() && created > 0) {
            if (KNavigator *navigator = KNavigator::of(this)) {
                m_closing = true;
                QWidget *form = kMakeScreen(OutsourcedFormArgs{created, false});
                kDetach(navigator->replace(form, {}, QVariant(true)),
                        QStringLiteral("showing a created worker"));
                co_return;
            }
        }
        // Left before the reload, so that the render() inside load() already draws the read-only
        // form. m_busy is cleared for the same reason: the buttons are built with their actions
        // again.
        m_editing = false;
        m_busy = false;
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
        render();
    } catch (const KApiError &error) {
        if (!guard || m_closing)
            co_return;
        // m_editing and m_dirty stay as they were, so the user can correct the input and save
        // again.
        m_busy = false;
        m_saveError = kFailureText(error);
        mdToast(this, m_saveError, true);
        render();
    }
    if (guard)
        m_busy = false;
}

// Drops the edits, asking first only when there are some. A new record has no saved state to go
// back to, so the screen closes; otherwise the values of the page already loaded are restored
// without a request.
QCoro::Task<void> OutsourcedFormScreen::cancelEdit()
{
    QPointer<OutsourcedFormScreen> guard(this);
    if (m_dirty) {
        QCoro::Task<bool> asking = osConfirm(
            this, t(QStringLiteral("cancel")), S::t(QStringLiteral("os_discard")),
            S::t(QStringLiteral("common_confirm")), S::t(QStringLiteral("common_cancel")));
        const bool confirmed = co_await std::move(asking);
        if (!guard || !confirmed)
            co_return;
    }
    if (isNew()) {
        m_dirty = false;
        close(QVariant(m_changed));
        co_return;
    }
    initValues(m_data ? m_data->tabs : QList<OutsourcedTab>());
    m_editing = false;
    m_saveError.clear();
    render();
}

// The way out for the back action. It asks only when editing has left unsaved changes, and a
// refusal leaves everything as it is. The result tells the opener whether something was saved
// meanwhile.
QCoro::Task<void> OutsourcedFormScreen::leave()
{
    QPointer<OutsourcedFormScreen> guard(this);
    if (m_editing && m_dirty) {
        QCoro::Task<bool> asking = osConfirm(
            this, t(QStringLiteral("cancel")), S::t(QStringLiteral("os_discard")),
            S::t(QStringLiteral("common_confirm")), S::t(QStringLiteral("common_cancel")));
        const bool confirmed = co_await std::move(asking);
        if (!guard || !confirmed)
            co_return;
        m_dirty = false;
    }
    close(QVariant(m_changed));
}

// Pops the screen at most once, however many paths ask for it. m_closing is set only when a
// navigator is found; without one the screen stays in use and must not ignore later answers.
void OutsourcedFormScreen::close(QVariant result)
{
    if (m_closing)
        return;
    if (KNavigator *navigator = KNavigator::of(this)) {
        m_closing = true;
        navigator->pop(std::move(result));
    }
}

// The back handler is tried again at each showing until it has been set, and then not set a second
// time. It runs leave(), so going back passes the same question about unsaved edits.
void OutsourcedFormScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    if (!m_backHandled)
        m_backHandled = kSetQueuedBack(
            this, [this] { kDetach(leave(), QStringLiteral("leaving a worker's form")); });
}

// Rebuilds only when the width crosses the 900 px limit, for example from 899 to 900; dragging
// from 950 to 1200 costs no rebuild. m_wideShown holds the side of the limit that the last
// render() was made for.
void OutsourcedFormScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_data && isWide() != m_wideShown)
        render();
}

// Builds the whole content anew from the members and swaps it in, so it may be called after any
// change of state. Without data it only shows the loading view. A widget inside the content must
// therefore not be kept across calls, while the bar and its assistant button live on.
void OutsourcedFormScreen::render()
{
    if (!m_data) {
        m_frame.showLoading();
        return;
    }
    const QString name = m_data->identity.name;
    if (isNew())
        m_frame.bar->setTitle(t(QStringLiteral("add_new")));
    else
        m_frame.bar->setTitle(name.isEmpty() ? S::t(QStringLiteral("mod_outsourced")) : name);
    // Made once, because the bar is not rebuilt; a second pass would add the button again. The
    // name is looked up on click, so it is the one of the latest page. The tooltip below is set on
    // each pass since the page's texts can change.
    if (!isNew() && !m_ai) {
        auto *ai = new QToolButton(m_frame.bar);
        ai->setObjectName(QStringLiteral("os-form-ai"));
        ai->setAutoRaise(true);
        ai->setIcon(KIcons::named(QStringLiteral("smart_toy"), ospal::kInk));
        ai->setIconSize(QSize(22, 22));
        connect(ai, &QToolButton::clicked, this, [this] {
            const QString label = m_data ? m_data->identity.name : QString();
            kDetach(showRecordAi(this, m_record, QStringLiteral("outsourced"), label),
                    QStringLiteral("opening the worker's assistant"));
        });
        m_frame.bar->addTrailing(ai);
        m_ai = ai;
    }
    if (m_ai)
        m_ai->setToolTip(t(QStringLiteral("ai_record_button_title")));

    // Recorded before the parts are built, because identityCard() reads it and resizeEvent()
    // compares against it.
    m_wideShown = isWide();
    // Read before the old content is taken out, so that the position can be handed to the new one;
    // the first time there is no content and it is 0.
    const int scrolled =
        m_frame.scroll->widget() ? m_frame.scroll->verticalScrollBar()->value() : 0;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("os-form-content"));
    auto *column = new QVBoxLayout(content);
    const int margin = m_wideShown ? 18 : 10;
    column->setContentsMargins(margin, margin, margin, 40);
    column->setSpacing(14);
    column->addWidget(identityCard());
    if (!m_saveError.isEmpty()) {
        QLabel *box =
            kKitText(m_saveError, outsourced_type::kOutsourcedFormScreenBoxMediumPx, QFont::Medium,
                     ospal::kSaveError.fg, QStringLiteral("os-form-save-error"));
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->setStyleSheet(QStringLiteral("background:%1;border-radius:8px;padding:10px;")
                               .arg(ospal::kSaveError.bg.name()));
        column->addWidget(box);
    }
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("os-form-card"));
    card->setStyleSheet(QStringLiteral("#os-form-card{background:%1;border:1px solid %2;"
                                       "border-radius:10px;}")
                            .arg(ospal::kFace.name(), ospal::kLine.name()));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(m_wideShown ? 20 : 12, 12, m_wideShown ? 20 : 12, 18);
    cardColumn->setSpacing(10);
    if (m_editing) {
        auto *badge =
            new QLabel(QStringLiteral("✎ ") + t(QStringLiteral("person_record_edit_mode")));
        badge->setObjectName(QStringLiteral("os-form-edit-badge"));
        badge->setTextFormat(Qt::PlainText);
        badge->setStyleSheet(
            QStringLiteral("background:%1;color:%2;border-radius:10px;padding:3px 10px;"
                           "font-weight:600;")
                .arg(ospal::kEditBadge.bg.name(), ospal::kEditBadge.fg.name()));
        cardColumn->addWidget(badge, 0, Qt::AlignLeft);
    }
    const QList<OutsourcedTab> all = tabs();
    cardColumn->addWidget(tabBar(all));
    // A page without tabs gives an empty tab, and the clamp keeps the index inside the list, so
    // the lookup cannot run past its end.
    const OutsourcedTab tab =
        all.isEmpty() ? OutsourcedTab() : all[std::clamp<qsizetype>(m_tab, 0, all.size() - 1)];
    cardColumn->addWidget(tabBody(tab, m_wideShown));
    column->addWidget(card);
    // Both buttons get an empty action while a request runs. cancelEdit() has no test of m_busy
    // itself, so this is what keeps these buttons from cancelling in the middle of a save.
    if (m_editing) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *cancel =
            new OsBtn(t(QStringLiteral("cancel")), QStringLiteral("close"),
                      m_busy ? OsBtn::Action() : OsBtn::Action([this] {
                          kDetach(cancelEdit(), QStringLiteral("cancelling a worker's edit"));
                      }),
                      true);
        cancel->setObjectName(QStringLiteral("os-form-cancel"));
        auto *saveButton = new OsBtn(t(QStringLiteral("save")), QStringLiteral("save"),
                                     m_busy ? OsBtn::Action() : OsBtn::Action([this] {
                                         kDetach(save(), QStringLiteral("saving a worker"));
                                     }),
                                     false);
        saveButton->setObjectName(QStringLiteral("os-form-save"));
        row->addWidget(cancel);
        row->addWidget(saveButton);
        column->addLayout(row);
    }
    column->addStretch(1);
    // setWidget() would delete the previous content at once, but render() is often called from a
    // click handler of a button inside that content. Taking it out first and using deleteLater()
    // keeps the button alive until its handler has returned.
    QWidget *old = m_frame.scroll->takeWidget();
    m_frame.scroll->setWidget(content);
    m_frame.scroll->verticalScrollBar()->setValue(scrolled);
    if (old)
        old->deleteLater();
    m_frame.body->setCurrentWidget(m_frame.scroll);
    loadCycle().setHasContent(true);
}

// Returns the page's web address for the key, or an empty string before loading. Callers hide the
// button concerned when the result is empty.
QString OutsourcedFormScreen::web(std::string_view key) const
{
    return m_data ? m_data->web.value(QString::fromUtf8(key.data(), qsizetype(key.size())))
                  : QString();
}

QString OutsourcedFormScreen::linkedUserText() const
{
    return t(m_data && m_data->identity.linkedUser ? QStringLiteral("open_linked_user")
                                                   : QStringLiteral("create_linked_user"));
}

// Pairs of value and label for the menu of further actions. The value is what chooseMenuEntry()
// receives, and the last two double as the action name sent to the server, so they cannot be
// renamed on their own.
QList<std::pair<QString, QString>> OutsourcedFormScreen::menuEntries() const
{
    QList<std::pair<QString, QString>> out{{QStringLiteral("linked"), linkedUserText()}};
    if (can("transfer"))
        out.append({QStringLiteral("transfer_to_staff"), t(QStringLiteral("transfer_to_staff"))});
    if (can("delete"))
        out.append({QStringLiteral("delete"), t(QStringLiteral("delete"))});
    return out;
}

// The linked user is handled on a web page and needs no request from here; each other value is
// passed on to action() as the verb.
void OutsourcedFormScreen::chooseMenuEntry(const QString &value)
{
    if (value == u"linked") {
        kOpenWeb(web("linked_user"));
        return;
    }
    kDetach(action(value), QStringLiteral("a worker's record action"));
}

// Runs a record action, asking first for the two verbs that take the record off this screen. The
// verb is taken by value because the coroutine goes on after the caller's string may be gone.
// After deletion or transfer the screen closes and reports a change; another verb reloads the form
// in place.
QCoro::Task<void> OutsourcedFormScreen::action(QString verb)
{
    QPointer<OutsourcedFormScreen> guard(this);
    const bool closing = verb == u"delete" || verb == u"transfer_to_staff";
    if (verb == u"delete") {
        QCoro::Task<bool> asking =
            osConfirm(this, t(QStringLiteral("delete")),
                      t(QStringLiteral("delete_confirm")) + QStringLiteral("\n\n") +
                          t(QStringLiteral("cannot_undo_action")),
                      t(QStringLiteral("delete")), t(QStringLiteral("cancel")), ospal::kRed,
                      KIcons::kWarning);
        const bool confirmed = co_await std::move(asking);
        if (!guard || !confirmed)
            co_return;
    } else if (verb == u"transfer_to_staff") {
        QCoro::Task<bool> asking = osConfirm(
            this, t(QStringLiteral("transfer_to_staff_confirm_title")),
            t(QStringLiteral("transfer_to_staff_confirm_body")),
            t(QStringLiteral("transfer_to_staff")), t(QStringLiteral("cancel")), ospal::kAmber);
        const bool confirmed = co_await std::move(asking);
        if (!guard || !confirmed)
            co_return;
    }
    // Set only after the question has been answered, so a refusal leaves the form untouched and
    // its buttons active.
    m_busy = true;
    render();
    try {
        kjson::Object answer;
        // Deletion goes out as a multipart form with the id among its fields; the other verbs use
        // a JSON body and repeat the id in the query.
        if (verb == u"delete") {
            KMultipartForm fields;
            fields.addField(QStringLiteral("action"), QStringLiteral("delete"));
            fields.addField(QStringLiteral("id"), QString::number(m_record));
            QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
                area::outsourced::endpoints::kOutsourcedPage.url(), std::move(fields));
            answer = co_await std::move(posting);
        } else {
            kjson::Object body;
            body["action"] = kjson::jstr(verb);
            body["id"] = m_record;
            kjson::Object query;
            query["id"] = kjson::jstr(QString::number(m_record));
            QCoro::Task<kjson::Object> posting =
                KApi::instance().post(area::outsourced::endpoints::kOutsourcedPage.url(),
                                      kjson::Value(std::move(body)), query);
            answer = co_await std::move(posting);
        }
        if (!guard || m_closing)
            co_return;
        const QString message = OutsourcedActionAnswer::fromJson(answer).message;
        if (!message.trimmed().isEmpty())
            mdToast(this, message);
        // No reload here: the record shown has just been deleted or moved, so the screen goes away
        // with a result of true.
        if (closing) {
            m_busy = false;
            close(QVariant(true));
            co_return;
        }
        m_changed = true;
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
    } catch (const KApiError &error) {
        if (guard && !m_closing)
            mdToast(this, kFailureText(error), true);
    }
    // Reached after an API error as well as after a reload, and in both cases the buttons need
    // their actions back.
    if (guard && !m_closing) {
        m_busy = false;
        render();
    }
}

// Shows the code with the name and the code to type by hand in a dialog. Without an overlay host
// or data it does nothing. The dialog's result is not used, so closing it in any way has the same
// effect.
QCoro::Task<void> OutsourcedFormScreen::showQr()
{
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_data)
        co_return;
    // A reference into m_data, which a reload replaces. It is used only while the dialog is being
    // built; do not read it after the wait below.
    const OutsourcedIdentity &identity = m_data->identity;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("os-qr-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(10);
    column->addWidget(kKitText(t(QStringLiteral("qr_identity")),
                               outsourced_type::kShowQrExtraBoldPx, QFont::ExtraBold, ospal::kInk,
                               QStringLiteral("os-qr-title")));
    auto *code = new QLabel;
    code->setObjectName(QStringLiteral("os-qr-code"));
    code->setPixmap(QPixmap::fromImage(kQrImage(identity.qrPayload, 220, KQrLevel::L, 10)));
    code->setFixedSize(220, 220);
    column->addWidget(code, 0, Qt::AlignHCenter);
    column->addWidget(kKitText(identity.name, outsourced_type::kShowQrBoldPx, QFont::Bold,
                               ospal::kInk, QStringLiteral("os-qr-name")),
                      0, Qt::AlignHCenter);
    column->addWidget(
        kKitText(t(QStringLiteral("qr_manual_code")) + QStringLiteral(": ") + identity.employeeCode,
                 outsourced_type::kShowQrNormalPx, QFont::Normal, ospal::kMuted,
                 QStringLiteral("os-qr-code-line")),
        0, Qt::AlignHCenter);
    auto *closeButton = new QPushButton(S::t(QStringLiteral("common_close")));
    closeButton->setObjectName(QStringLiteral("os-qr-close"));
    closeButton->setProperty("kind", QStringLiteral("text"));
    connect(closeButton, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, QVariant()); });
    column->addWidget(closeButton, 0, Qt::AlignRight);
    KOverlayOptions options;
    options.maxWidth = 360;
    options.objectName = QStringLiteral("os-qr-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    co_await std::move(shown);
}

// Builds the card at the top with photo, name and the buttons that fit the present state. It reads
// m_data without a test, so it may be called only once a page is loaded, as render() makes sure.
// On a wide screen the buttons stand beside the person, otherwise below.
QWidget *OutsourcedFormScreen::identityCard()
{
    const OutsourcedIdentity &identity = m_data->identity;
    QFrame *box = osAccentBox(ospal::kTeal, QStringLiteral("os-form-identity"));
    box->setStyleSheet(
        QStringLiteral("QFrame#os-form-identity { background: qlineargradient(x1:0, y1:0, x2:1, "
                       "y2:0, stop:0 %1, stop:1 %2); border: 1px solid %3; border-left: 4px solid "
                       "%4; border-radius: 12px; }")
            .arg(ospal::kFace.name(), ospal::kMint.name(), ospal::kLine.name(),
                 ospal::kTeal.name()));
    const bool wide = m_wideShown;
    auto *outer = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
    outer->setContentsMargins(18, 12, 12, 12);
    outer->setSpacing(12);
    auto *who = new QHBoxLayout;
    who->setSpacing(12);
    const QString photoUrl = identity.photo;
    const QString personIcon = isNew() ? QStringLiteral("person_add") : QStringLiteral("person");
    auto iconLabel = [&personIcon] {
        auto *icon = new QLabel;
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(KIcons::named(personIcon, ospal::kTeal).pixmap(28, 28));
        return icon;
    };
    QWidget *photo = nullptr;
    if (!photoUrl.isEmpty()) {
        KImage::Options o;
        o.url = photoUrl;
        o.width = 52;
        o.height = 52;
        o.radius = 10;
        o.background = ospal::kTealSoft;
        o.fallback = iconLabel();
        photo = new KImage(o);
    } else {
        photo = iconLabel();
        photo->setStyleSheet(
            QStringLiteral("background:%1;border-radius:10px;").arg(ospal::kTealSoft.name()));
    }
    photo->setObjectName(QStringLiteral("os-form-photo"));
    photo->setFixedSize(52, 52);
    who->addWidget(photo, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(kKitText(S::t(QStringLiteral("pp_credentials")),
                              outsourced_type::kIdentityCardDemiBoldPx, QFont::DemiBold,
                              ospal::kTeal));
    const QString name = isNew() ? t(QStringLiteral("add_new")) : identity.name;
    QLabel *nameLabel = kKitText(name, outsourced_type::kIdentityCardNameLabelBlackPx, QFont::Black,
                                 ospal::kInk, QStringLiteral("os-form-identity-name"));
    // Room for two lines of the name and 4 px more: with a line spacing of 20 that is 44 px. A
    // longer name is cut off and does not push the card open.
    nameLabel->setMaximumHeight(nameLabel->fontMetrics().lineSpacing() * 2 + 4);
    lines->addWidget(nameLabel);
    if (!isNew())
        lines->addWidget(kKitText(identity.employmentType + QStringLiteral("   ") +
                                      t(QStringLiteral("qr_manual_code")) + QStringLiteral("  ") +
                                      identity.employeeCode,
                                  outsourced_type::kIdentityCardNormalPx, QFont::Normal,
                                  ospal::kMuted, QStringLiteral("os-form-identity-meta")));
    who->addLayout(lines, 1);
    outer->addLayout(who, 1);

    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("os-form-identity-buttons"));
    auto *flow = new KFlowLayout(buttons, 7, 7);
    flow->setContentsMargins(0, 0, 0, 0);
    auto add = [flow](OsBtn *button, const QString &key) {
        button->setObjectName(key);
        flow->addWidget(button);
    };
    const bool busy = m_busy;
    if (!isNew() && !identity.qrPayload.isEmpty())
        add(new OsBtn(
                QStringLiteral("QR"), QStringLiteral("qr_code_2"),
                [this] { kDetach(showQr(), QStringLiteral("showing a worker's QR code")); }, true),
            QStringLiteral("os-form-qr"));
    const QString cardPrint = web("card_print");
    if (!cardPrint.isEmpty())
        add(new OsBtn(
                t(QStringLiteral("generate_card")), QStringLiteral("open_in_new"),
                [cardPrint] { kOpenWeb(cardPrint); }, true, ospal::kBlue),
            QStringLiteral("os-form-card-print"));
    if (!m_editing && !isNew() && can("edit"))
        add(new OsBtn(
                t(QStringLiteral("edit")), QStringLiteral("edit"), [this] { startEditing(); },
                false),
            QStringLiteral("os-form-edit"));
    if (m_editing) {
        add(new OsBtn(t(QStringLiteral("save")), QStringLiteral("save"),
                      busy ? OsBtn::Action() : OsBtn::Action([this] {
                          kDetach(save(), QStringLiteral("saving a worker"));
                      }),
                      false),
            QStringLiteral("os-form-id-save"));
        add(new OsBtn(t(QStringLiteral("cancel")), QStringLiteral("close"),
                      busy ? OsBtn::Action() : OsBtn::Action([this] {
                          kDetach(cancelEdit(), QStringLiteral("cancelling a worker's edit"));
                      }),
                      true),
            QStringLiteral("os-form-id-cancel"));
    }
    const QString businessCard = web("business_card");
    if (!businessCard.isEmpty())
        add(new OsBtn(
                t(QStringLiteral("business_card_generate")), QStringLiteral("contact_page"),
                [businessCard] { kOpenWeb(businessCard); }, true, ospal::kBlue),
            QStringLiteral("os-form-business-card"));
    const QString linked = web("linked_user");
    // Hidden during editing; for an existing record the same entry is then found in the menu of
    // further actions.
    if (!m_editing && !linked.isEmpty())
        add(new OsBtn(
                linkedUserText(), QStringLiteral("account_circle"), [linked] { kOpenWeb(linked); },
                true, ospal::kGreen),
            QStringLiteral("os-form-linked"));
    if (m_editing && !isNew()) {
        auto *more = new OsBtn(t(QStringLiteral("person_record_more_actions")),
                               QStringLiteral("more_vert"), {}, true, QColor(), true);
        more->setToolTip(more->text());
        // The menu is a child of this button, so a rebuild that removes the button takes an open
        // menu with it.
        QPointer<OsBtn> anchor(more);
        connect(more, &QAbstractButton::clicked, this, [this, anchor] {
            if (!anchor)
                return;
            auto *menu = new QMenu(anchor);
            menu->setObjectName(QStringLiteral("os-form-more-menu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->setStyleSheet(QStringLiteral("QMenu::item{min-height:40px;padding:4px 18px;}"));
            // The entries are worked out when the menu opens, so they follow the rights and texts
            // of the latest page.
            for (const auto &[value, label] : menuEntries()) {
                QAction *entry = menu->addAction(label);
                entry->setObjectName(QStringLiteral("os-form-more-") + value);
                if (value == u"delete")
                    entry->setIcon(KIcons::named(QStringLiteral("delete"), ospal::kRed));
                const QString chosen = value;
                connect(entry, &QAction::triggered, this,
                        [this, chosen] { chooseMenuEntry(chosen); });
            }
            menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
        });
        add(more, QStringLiteral("os-form-more"));
    }
    // With nothing to offer, the holder was never put into a layout and has no parent, so it has
    // to be deleted by hand.
    if (flow->count() > 0) {
        if (wide) {
            // Caps the buttons at half the screen, for example 500 px of 1000, so that many of
            // them wrap into more rows and leave the name its space.
            buttons->setMaximumWidth(std::max(320, width() / 2));
            flow->setAlignment(Qt::AlignRight);
        }
        outer->addWidget(buttons, wide ? 1 : 0);
    } else {
        delete buttons;
    }
    return box;
}

// Puts the tabs into a strip that scrolls sideways when they do not fit. Each button remembers its
// index, which holds because the strip is rebuilt with each new page.
QWidget *OutsourcedFormScreen::tabBar(const QList<OutsourcedTab> &all)
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto *button = new os_form::TabButton(all[i].label, all[i].panel, i == m_tab);
        button->setObjectName(QStringLiteral("os-form-tab-%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, i] { setTab(int(i)); });
        row->addWidget(button);
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("os-form-tabs"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(strip);
    // The 5 px more are for the 4 px scroll bar and the 1 px line below, both set in the style
    // sheet further down; tabs of 44 px give 49.
    scroll->setFixedHeight(strip->sizeHint().height() + 5);
    // Must come after setWidget(), which turns automatic background filling on for the widget it
    // is given; done earlier, the strip would hide the card's colour.
    strip->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea{background:transparent;border:none;border-bottom:1px solid %1;}"
                       "QScrollBar:horizontal{height:4px;background:transparent;}"
                       "QScrollBar::handle:horizontal{background:%1;border-radius:2px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{width:0;}")
            .arg(ospal::kLine.name()));
    return scroll;
}

// Builds the content of the open tab: title, description, then one part for each block that
// osform::blocks() finds. A panel tab ends early with a button to its web page, as its content is
// not shown here.
QWidget *OutsourcedFormScreen::tabBody(const OutsourcedTab &tab, bool wide)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("os-form-tab-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(14);
    auto *head = new QVBoxLayout;
    head->setSpacing(2);
    head->addWidget(kKitText(S::t(QStringLiteral("pp_record")), outsourced_type::kTabBodyDemiBoldPx,
                             QFont::DemiBold, ospal::kMuted));
    const QString &label = tab.label;
    head->addWidget(kKitText(label, outsourced_type::kTabBodyBoldPx, QFont::Bold, ospal::kInk,
                             QStringLiteral("os-form-tab-title")));
    const QString descKey = QStringLiteral("pp_desc_") + osform::tabSuffix(tab.id);
    const QString desc = S::t(descKey);
    // A result equal to the key counts as no description, and the line is left out. For a tab id
    // "tab-contact" the key is "pp_desc_contact".
    if (desc != descKey)
        head->addWidget(kKitText(desc, outsourced_type::kTabBodyNormalPx, QFont::Normal,
                                 ospal::kMuted, QStringLiteral("os-form-tab-desc")));
    column->addLayout(head);
    const QString webUrl = tab.webUrl;
    if (tab.panel) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("os-form-panel"));
        box->setStyleSheet(QStringLiteral("#os-form-panel{background:%1;border-radius:8px;}")
                               .arg(ospal::kCountBox.name()));
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(kKitText(S::t(QStringLiteral("os_panel_web")),
                                  outsourced_type::kTabBodyNormalPx, QFont::Normal, ospal::kInk));
        auto *open = new OsBtn(
            S::t(QStringLiteral("common_open_web")), QStringLiteral("open_in_new"),
            [webUrl] { kOpenWeb(webUrl); }, true, ospal::kBlue);
        open->setObjectName(QStringLiteral("os-form-panel-open"));
        inner->addWidget(open, 0, Qt::AlignLeft);
        column->addWidget(box);
        return body;
    }
    const QList<OutsourcedField> &fields = tab.fields;
    for (const osform::Block &block : osform::blocks(fields))
        column->addWidget(block.number > 0 ? ppBlock(block, wide)
                                           : sectionBlock(block, wide, label));
    const bool hasFile = std::any_of(fields.begin(), fields.end(),
                                     [](const OutsourcedField &f) { return f.kind == u"file"; });
    // File fields stay read-only even in editing, and formFields() does not send them, so the user
    // is pointed to the web page for uploads.
    if (m_editing && hasFile) {
        auto *notice = new QWidget;
        notice->setObjectName(QStringLiteral("os-form-file-notice"));
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(0, 0, 0, 0);
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::named(QStringLiteral("info"), ospal::kBlue).pixmap(18, 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(kKitText(S::t(QStringLiteral("os_file_upload_web")),
                                outsourced_type::kTabBodyNormalPx2, QFont::Normal, ospal::kMuted),
                       1);
        auto *open = new QPushButton(S::t(QStringLiteral("common_open_web")));
        open->setFlat(true);
        open->setCursor(Qt::PointingHandCursor);
        connect(open, &QPushButton::clicked, this, [webUrl] { kOpenWeb(webUrl); });
        row->addWidget(open);
        column->addWidget(notice);
    }
    return body;
}

// Lays out a numbered block, with its number, title and hint beside the fields on a wide screen
// and above them otherwise. The number is padded to two digits, so block 3 reads "03" and is named
// "os-form-pp-03".
QWidget *OutsourcedFormScreen::ppBlock(const osform::Block &block, bool wide)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("os-form-pp-%1").arg(block.number, 2, 10, QLatin1Char('0')));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(os_form::rule());
    auto *heading = new QWidget;
    auto *headColumn = new QVBoxLayout(heading);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(2);
    const QString titleKey = QStringLiteral("pp_") + block.pp;
    headColumn->addWidget(kKitText(QStringLiteral("%1").arg(block.number, 2, 10, QLatin1Char('0')),
                                   outsourced_type::kPpBlockBoldPx, QFont::Bold, ospal::kTeal,
                                   QStringLiteral("os-form-pp-number")));
    headColumn->addWidget(kKitText(S::t(titleKey), outsourced_type::kPpBlockDemiBoldPx,
                                   QFont::DemiBold, ospal::kInk,
                                   QStringLiteral("os-form-pp-title")));
    headColumn->addWidget(kKitText(S::t(titleKey + QStringLiteral("_hint")),
                                   outsourced_type::kPpBlockNormalPx, QFont::Normal, ospal::kMuted,
                                   QStringLiteral("os-form-pp-hint")));
    QWidget *fields = grid(block.fields, wide);
    if (wide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(20);
        // A fixed width makes the fields of all numbered blocks start on the same vertical line,
        // however long their titles are.
        heading->setFixedWidth(210);
        row->addWidget(heading, 0, Qt::AlignTop);
        row->addWidget(fields, 1);
        column->addLayout(row);
    } else {
        column->addWidget(heading);
        column->addWidget(fields);
    }
    return box;
}

// Lays out an unnumbered block: a framed card with a heading when it has a group, otherwise a
// plain part below a line.
QWidget *OutsourcedFormScreen::sectionBlock(const osform::Block &block, bool wide,
                                            const QString &tabLabel)
{
    auto *box = new QFrame;
    box->setObjectName(block.group.isEmpty() ? QStringLiteral("os-form-section")
                                             : QStringLiteral("os-form-group"));
    auto *column = new QVBoxLayout(box);
    column->setSpacing(10);
    if (block.group.isEmpty()) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(os_form::rule());
        // A section named like its tab would repeat the heading right above it, so the title is
        // dropped, and its subtitle with it.
        if (!block.section.isEmpty() && block.section != tabLabel) {
            column->addWidget(kKitText(block.section, outsourced_type::kSectionBlockDemiBoldPx,
                                       QFont::DemiBold, ospal::kInk,
                                       QStringLiteral("os-form-section-title")));
            if (!block.sectionSub.isEmpty())
                column->addWidget(kKitText(block.sectionSub, outsourced_type::kSectionBlockNormalPx,
                                           QFont::Normal, ospal::kMuted));
        }
    } else {
        box->setStyleSheet(QStringLiteral("#os-form-group{background:%1;border:1px solid %2;"
                                          "border-radius:10px;}")
                               .arg(ospal::kFace.name(), ospal::kLine.name()));
        column->setContentsMargins(14, 12, 14, 14);
        auto *head = new QHBoxLayout;
        auto *icon = new QLabel;
        icon->setPixmap(KIcons::named(QStringLiteral("badge"), ospal::kTeal).pixmap(18, 18));
        head->addWidget(icon);
        head->addWidget(kKitText(block.group, outsourced_type::kSectionBlockDemiBoldPx2,
                                 QFont::DemiBold, ospal::kInk,
                                 QStringLiteral("os-form-group-title")),
                        1);
        column->addLayout(head);
    }
    column->addWidget(grid(block.fields, wide));
    return box;
}

QWidget *OutsourcedFormScreen::grid(const QList<OutsourcedField> &fields, bool twoColumns)
{
    auto *g = new OsFormGrid(twoColumns);
    g->setObjectName(QStringLiteral("os-form-grid"));
    for (const OutsourcedField &f : fields) {
        const QString &k = f.kind;
        // Long texts and sets of chips need the width and take a whole row; the other kinds can
        // stand in pairs.
        g->addField(field(f), k == u"textarea" || k == u"checks");
    }
    return g;
}

// Stacks label, value and help text. A field without a label shows its name instead, so it can
// still be told apart.
QWidget *OutsourcedFormScreen::field(const OutsourcedField &f)
{
    auto *box = new QWidget;
    const QString &name = f.name;
    box->setObjectName(os_form::key(name));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QString &label = f.label;
    column->addWidget(kKitText(label.isEmpty() ? name : label, outsourced_type::kFieldDemiBoldPx,
                               QFont::DemiBold, ospal::kOutlineInk));
    // Decides for each field anew: in editing mode, read-only and file fields still go to
    // displayView(), so one form can mix text and editors.
    const bool editable = m_editing && !f.readonly && f.kind != u"file";
    column->addWidget(editable ? input(f) : displayView(f));
    const QString &help = f.help;
    if (!help.isEmpty())
        column->addWidget(
            kKitText(help, outsourced_type::kFieldNormalPx, QFont::Normal, ospal::kMuted));
    return box;
}

// Shows a field without an editor. Files become thumbnails or named buttons that open their
// address; other kinds become one line of selectable text made by osform::display().
QWidget *OutsourcedFormScreen::displayView(const OutsourcedField &f)
{
    const QString &name = f.name;
    const QString &k = f.kind;
    if (k == u"file") {
        const QList<OutsourcedFile> &files = f.files;
        if (files.isEmpty())
            return kKitText(S::t(QStringLiteral("os_file_none")),
                            outsourced_type::kDisplayViewNormalPx, QFont::Normal, ospal::kMuted,
                            os_form::key(name) + QStringLiteral("-none"));
        auto *wrap = new QWidget;
        auto *flow = new KFlowLayout(wrap, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const OutsourcedFile &file : files) {
            const QString url = file.url;
            auto *button = new QPushButton;
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QPushButton::clicked, this, [url] { kOpenWeb(url); });
            if (osform::isImage(url)) {
                button->setObjectName(os_form::key(name) + QStringLiteral("-thumb"));
                button->setFixedSize(120, 90);
                button->setFlat(true);
                auto *inner = new QVBoxLayout(button);
                inner->setContentsMargins(0, 0, 0, 0);
                KImage::Options o;
                o.url = url;
                o.width = 120;
                o.height = 90;
                o.radius = 8;
                o.background = ospal::kCountBox;
                auto *image = new KImage(o);
                // Lets the click through to the button below, which holds the action; the image
                // covers it completely and would otherwise receive the click itself.
                image->setAttribute(Qt::WA_TransparentForMouseEvents);
                inner->addWidget(image);
            } else {
                button->setObjectName(os_form::key(name) + QStringLiteral("-chip"));
                button->setText(file.name);
                button->setIcon(KIcons::named(QStringLiteral("attach_file"), ospal::kInk));
            }
            flow->addWidget(button);
        }
        return wrap;
    }
    auto *row = new QWidget;
    row->setMinimumHeight(34);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 4);
    QLabel *value = kKitText(osform::display(f, m_values.value(name), m_revealed.contains(name)),
                             outsourced_type::kDisplayViewNormalPx2, QFont::Normal, ospal::kInk,
                             os_form::key(name) + QStringLiteral("-value"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(value, 1);
    // An empty password has nothing to reveal and gets no eye button.
    if (k == u"password" && !m_values.value(name).toString().isEmpty()) {
        auto *eye = new QToolButton;
        eye->setObjectName(os_form::key(name) + QStringLiteral("-eye"));
        eye->setAutoRaise(true);
        eye->setIcon(KIcons::named(m_revealed.contains(name) ? QStringLiteral("visibility_off")
                                                             : QStringLiteral("visibility"),
                                   ospal::kMuted));
        connect(eye, &QToolButton::clicked, this, [this, name] { toggleRevealed(name); });
        line->addWidget(eye);
    }
    // The selector names this one widget so that the line is not drawn under the label and the
    // button inside it as well. The object name given next has to be the same string.
    row->setStyleSheet(QStringLiteral("QWidget#%1{border-bottom:1px solid %2;}")
                           .arg(os_form::key(name) + QStringLiteral("-row"), ospal::kLine.name()));
    row->setObjectName(os_form::key(name) + QStringLiteral("-row"));
    return row;
}

// Picks the editor for the field's kind and fills it from the stored state; an unknown kind ends
// up as a single-line text field. Signals are connected after filling, so building the form does
// not count as an edit.
QWidget *OutsourcedFormScreen::input(const OutsourcedField &f)
{
    const QString &name = f.name;
    const QString &k = f.kind;
    const QString stored = m_values.value(name).toString();
    if (k == u"select") {
        auto *combo = new QComboBox;
        combo->setObjectName(os_form::key(name) + QStringLiteral("-select"));
        const QList<OutsourcedOption> &options = f.options;
        // Whether an option carries the stored value. With options a and b and a stored x, an
        // entry x is put first and selected; without it the box would show a while x is still
        // stored.
        bool known = false;
        for (const OutsourcedOption &o : options)
            known = known || o.value == stored;
        // A stored value that no option has is shown as itself (and sent unchanged).
        if (!known && !options.isEmpty())
            combo->addItem(stored.isEmpty() ? QStringLiteral("—") : stored, stored);
        for (const OutsourcedOption &o : options)
            combo->addItem(o.label.isEmpty() ? QStringLiteral("—") : o.label, o.value);
        combo->setCurrentIndex(std::max(0, combo->findData(stored)));
        // activated() comes only from the user's choice, unlike a change of index made by code.
        // The value is taken from the item's data because the visible label can differ from it.
        connect(combo, &QComboBox::activated, this,
                [this, name, combo](int index) { set(name, combo->itemData(index).toString()); });
        return combo;
    }
    if (k == u"radios" || k == u"checks")
        return chips(f, k == u"checks");
    if (k == u"check") {
        auto *box = new QCheckBox;
        box->setObjectName(os_form::key(name) + QStringLiteral("-switch"));
        // A check is on when its value is not empty, whatever the value is. Ticking stores the
        // field's own on-value and unticking an empty string, which formFields() then leaves out.
        box->setChecked(!stored.isEmpty());
        const QString on = f.onValue;
        connect(box, &QCheckBox::clicked, this,
                [this, name, on](bool checked) { set(name, checked ? on : QString()); });
        return box;
    }
    if (k == u"date" || k == u"time")
        return pickBox(f, k == u"date");
    if (k == u"textarea") {
        auto *area = new QPlainTextEdit;
        area->setObjectName(os_form::key(name) + QStringLiteral("-input"));
        area->setPlainText(controlText(name));
        area->setPlaceholderText(f.placeholder);
        area->setStyleSheet(os_form::inputStyle());
        const int line = area->fontMetrics().lineSpacing();
        // The box grows between three and eight lines of text plus 20 px: a line spacing of 16
        // gives 68 to 148 px.
        area->setMinimumHeight(line * 3 + 20);
        area->setMaximumHeight(line * 8 + 20);
        // textChanged() also fires when code sets the text, so this must stay below
        // setPlainText(); connected earlier, opening the form would mark it as changed.
        connect(area, &QPlainTextEdit::textChanged, this,
                [this, name, area] { setText(name, area->toPlainText()); });
        return area;
    }
    return textInput(f, k);
}

// Builds the single-line editor, with an eye button for passwords or a menu when the field offers
// suggestions. A password returns before the suggestions are looked at, so it never shows them.
QWidget *OutsourcedFormScreen::textInput(const OutsourcedField &f, const QString &k)
{
    const QString name = f.name;
    auto *edit = new QLineEdit;
    edit->setObjectName(os_form::key(name) + QStringLiteral("-input"));
    edit->setText(controlText(name));
    edit->setPlaceholderText(f.placeholder);
    edit->setStyleSheet(os_form::inputStyle());
    const QString &mode = f.inputMode;
    if (k == u"number")
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    else if (k == u"email")
        edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    else if (k == u"tel")
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    else if (mode == u"decimal" || mode == u"numeric")
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Added to the hints chosen above, since each setInputMethodHints() call replaces the earlier
    // ones.
    edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhNoPredictiveText);
    // textEdited() reports typing only and stays silent when code calls setText() on the editor,
    // which the suggestion menu below has to make up for.
    connect(edit, &QLineEdit::textEdited, this,
            [this, name](const QString &value) { setText(name, value); });
    if (k == u"password") {
        const bool shown = m_revealed.contains(name);
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        QAction *eye = edit->addAction(
            KIcons::named(shown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                          ospal::kMuted),
            QLineEdit::TrailingPosition);
        eye->setObjectName(os_form::key(name) + QStringLiteral("-eye"));
        // The rebuild swaps the editor for one with the other echo mode; the typed text is kept
        // because controlText() returns it from m_controls.
        connect(eye, &QAction::triggered, this, [this, name] { toggleRevealed(name); });
        return edit;
    }
    const QStringList offered = f.suggestions;
    if (!offered.isEmpty()) {
        QAction *more =
            edit->addAction(KIcons::named(QStringLiteral("arrow_drop_down"), ospal::kMuted),
                            QLineEdit::TrailingPosition);
        more->setObjectName(os_form::key(name) + QStringLiteral("-suggest"));
        QPointer<QLineEdit> guard(edit);
        connect(more, &QAction::triggered, this, [this, name, offered, guard] {
            if (!guard)
                return;
            auto *menu = new QMenu(guard);
            menu->setObjectName(os_form::key(name) + QStringLiteral("-suggestions"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // Filtered by what the editor holds at the moment of the click, so typing a few
            // letters first shortens the list.
            for (const QString &s : osform::suggestions(offered, guard->text()))
                menu->addAction(s, this, [this, name, s, guard] {
                    if (guard)
                        guard->setText(s);
                    // Needed in addition to filling the editor: setText() on a QLineEdit does not
                    // emit textEdited(), so the choice would be seen but not stored.
                    setText(name, s);
                });
            menu->popup(guard->mapToGlobal(QPoint(0, guard->height())));
        });
    }
    return edit;
}

// Shows a date or time as a flat button that opens the picker. Only the face of a date uses
// slashes; the stored form keeps its dashes, which the picker's starting value is read from.
QWidget *OutsourcedFormScreen::pickBox(const OutsourcedField &f, bool date)
{
    const QString name = f.name;
    const QString stored = m_values.value(name).toString();
    auto *box = new QFrame;
    box->setObjectName(os_form::key(name) + QStringLiteral("-box"));
    // Uses the name set just before, so the order of these two lines matters; the selector keeps
    // border and padding off the buttons within.
    box->setStyleSheet(QStringLiteral("#%1{%2}").arg(box->objectName(), os_form::inputStyle()));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 4, 2);
    auto *open = new QPushButton(date ? QString(stored).replace(u'-', u'/') : stored);
    open->setObjectName(os_form::key(name) + QStringLiteral("-pick"));
    open->setFlat(true);
    open->setCursor(Qt::PointingHandCursor);
    open->setStyleSheet(QStringLiteral("text-align:left;border:none;padding:6px 0;color:%1;")
                            .arg(ospal::kInk.name()));
    open->setMinimumHeight(30);
    row->addWidget(open, 1);
    auto *end = new QToolButton;
    end->setAutoRaise(true);
    // The button at the end has two roles: with a value it clears the field, without one it is an
    // icon that opens the picker like the field itself. Each change goes through set(), so the
    // rebuild switches the role.
    if (!stored.isEmpty()) {
        end->setObjectName(os_form::key(name) + QStringLiteral("-clear"));
        end->setIcon(KIcons::named(QStringLiteral("close"), ospal::kMuted));
        connect(end, &QToolButton::clicked, this, [this, name] { set(name, QString()); });
    } else {
        end->setObjectName(os_form::key(name) + QStringLiteral("-icon"));
        end->setIcon(KIcons::named(
            date ? QStringLiteral("calendar_today") : QStringLiteral("schedule"), ospal::kMuted));
    }
    row->addWidget(end);
    QPointer<OutsourcedFormScreen> self(this);
    auto pick = [self, name, stored, date]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        if (date) {
            KDatePickerOptions options;
            // An empty or differently written value gives an invalid date here. The result goes
            // back in the same yyyy-MM-dd form, so that it can be read again next time.
            options.initial = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
            options.minimum = QDate(1900, 1, 1);
            options.maximum = QDate(2100, 1, 1);
            QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(self, options);
            const std::optional<KDatePick> picked = co_await std::move(picking);
            if (self && picked)
                self->set(name, picked->date.toString(QStringLiteral("yyyy-MM-dd")));
        } else {
            // Starts at the time the stored text begins with, or at 08:00. The pick is stored with
            // two digits each, for example 09:05; a cancelled picker leaves the value alone.
            QCoro::Task<std::optional<QTime>> picking = kPickTime(self, osform::timeStart(stored));
            const std::optional<QTime> picked = co_await std::move(picking);
            if (self && picked)
                self->set(name, picked->toString(QStringLiteral("HH:mm")));
        }
    };
    connect(open, &QPushButton::clicked, this,
            [pick] { kDetach(pick(), QStringLiteral("picking a worker's date or time")); });
    if (stored.isEmpty())
        connect(end, &QToolButton::clicked, this,
                [pick] { kDetach(pick(), QStringLiteral("picking a worker's date or time")); });
    return box;
}

// Offers the options as chips, of which one or several can be on. The state shown comes from
// m_values at each build; a click computes the new value and lets set() rebuild the chips.
QWidget *OutsourcedFormScreen::chips(const OutsourcedField &f, bool multiple)
{
    const QString name = f.name;
    const QVariant stored = m_values.value(name);
    const QList<OutsourcedOption> options = f.options;
    // A value that is not a list counts as nothing chosen when several are allowed.
    const QStringList chosen =
        stored.typeId() == QMetaType::QStringList ? stored.toStringList() : QStringList();
    auto *wrap = new QWidget;
    wrap->setObjectName(os_form::key(name) + QStringLiteral("-chips"));
    auto *flow = new KFlowLayout(wrap, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString value = options[i].value;
        const bool selected = multiple ? chosen.contains(value) : stored.toString() == value;
        QPushButton *button = os_form::chip(options[i].label, selected);
        button->setObjectName(os_form::key(name) + QStringLiteral("-chip-%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, name, value, multiple, options] {
            // For a single choice the clicked value simply replaces the old one. Clicking the
            // chosen chip flips it off for a moment, but the rebuild turns it on again, so a
            // choice cannot be undone this way.
            if (!multiple) {
                set(name, value);
                return;
            }
            // Read at the time of the click and not taken from the value captured at build time,
            // so the latest state is the one that is changed.
            QVariant now = m_values.value(name);
            QStringList set_ =
                now.typeId() == QMetaType::QStringList ? now.toStringList() : QStringList();
            // removeAll() returns how many entries it took out; 0 means the value was off and is
            // now added.
            if (!set_.removeAll(value))
                set_.append(value);
            // Puts the values back into the order of the options, whatever the order of clicking.
            // With options a, b, c and c already on, a click on a gives c, a here and a, c after
            // sorting. Each value appears once, and values that no option carries drop out.
            QStringList ordered;
            for (const OutsourcedOption &o : options) {
                if (set_.contains(o.value) && !ordered.contains(o.value))
                    ordered.append(o.value);
            }
            set(name, ordered);
        });
        flow->addWidget(button);
    }
    return wrap;
}
