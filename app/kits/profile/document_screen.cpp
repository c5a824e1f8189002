/*
 * Keeps a fixed frame (app bar, scroll area, busy veil) made once in the constructor and builds
 * the form inside it anew through rebuild(). The line editors outlive every form and hold the
 * current field values: stored values, readings, picked dates and combo choices are all written
 * into them, and submit() reads them back. Whether sending is possible follows from canSubmit(),
 * so code that changes m_busy, m_sentSides or m_changed has to refresh the button or rebuild the
 * form. The coroutines may resume after the page is gone, which is why they test a QPointer guard
 * after each wait before touching a member.
 */
#include "kits/profile/document_screen.h"

#include "kits/profile/capture_screen.h"
#include "kits/profile/common_views.h"
#include "kits/profile/profile_palette.h"
#include "kits/profile/profile_type.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmar_profile_document {

// Key of the field that stays locked even when the document can be edited; its text comes from the
// stored values or from a reading, not from typing.
const QString kMasked = QStringLiteral("my_number_masked");

// Writes the form that pickDate() parses back with Qt::ISODate, for example 2031-04-09; an invalid
// date gives an empty string.
QString isoDate(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace velmar_profile_document

namespace velmar_profile {

DocumentScreen::DocumentScreen(ProfileCtx ctx, DocRecord doc, bool readOnly, QWidget *parent)
    : QWidget(parent), m_ctx(std::move(ctx)), m_doc(std::move(doc)), m_readOnly(readOnly)
{
    setObjectName(QStringLiteral("kp-document"));
    // A side the server already lists counts as sent, even with an empty path, so a document with
    // a stored front can be submitted without a new picture.
    for (const auto &[side, path] : m_doc.files) {
        Q_UNUSED(path);
        m_sentSides.insert(side);
    }
    // The editors live as long as the page; the form is rebuilt around them.
    for (const DocField &field : m_doc.fields) {
        // One editor per key: a repeated key keeps the first editor and appears once in m_order,
        // so it is submitted once.
        if (m_editors.contains(field.key))
            continue;
        auto *edit = new QLineEdit(this);
        edit->hide();
        edit->setText(profileMapValue(m_doc.values, field.key).value_or(QString()));
        // textEdited fires for typing but not for setText(), so filling in stored values does not
        // mark the page as changed. Code that calls setText() for a real change must set the flag
        // itself.
        connect(edit, &QLineEdit::textEdited, this, [this] { markChanged(); });
        m_editors.insert(field.key, edit);
        m_order.append(field.key);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KAppBar *bar = kPageBar(this, QStringLiteral("kp-document"));
    bar->setTitle(m_ctx.s().doc(m_doc.type));
    column->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("kp-document-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);

    // The overlay is in no layout, so that it can cover the app bar as well as the form; its
    // geometry has to be set by hand in resizeEvent() and setBusy().
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("kp-busy"));
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    // HexArgb keeps the veil's transparency (0.38 becomes the leading 61 of #61000000), which the
    // plain colour name would drop. The id selector keeps the card and label from taking the same
    // background.
    m_overlay->setStyleSheet(
        QStringLiteral("QWidget#kp-busy { background: %1; }").arg(kBusyVeil.name(QColor::HexArgb)));
    auto *overlayColumn = new QVBoxLayout(m_overlay);
    auto *card = new KPaintedBox(KTheme::kSurface, QColor(), 0, 12, m_overlay);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(16);
    cardColumn->addWidget(new KLoading(24, KTheme::kPrimary, card), 0, Qt::AlignHCenter);
    m_overlayText = kPlainLabel(QString(), card, KTheme::Type::Body);
    m_overlayText->setObjectName(QStringLiteral("kp-busy-text"));
    m_overlayText->setAlignment(Qt::AlignCenter);
    cardColumn->addWidget(m_overlayText);
    overlayColumn->addWidget(card, 0, Qt::AlignCenter);
    m_overlay->hide();
    // Comes last because the form needs the editors, the scroll area and the context to be in
    // place.
    rebuild();
}

DocumentScreen::~DocumentScreen() = default;

void DocumentScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tries again on each show until a handler has been installed, then never installs a second
    // one. The handler reads m_busy at the moment of the back action, so it needs no update when
    // work starts or ends.
    if (!m_guarded)
        m_guarded = kSetPageBackHandler(this, [this] { return m_busy.has_value(); });
}

void DocumentScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

// The front must have been sent, whatever other sides the document has. A document in review also
// needs a change: opened with its stored front it gives false, and after one typed character true.
// With any other status the stored front is enough.
bool DocumentScreen::canSubmit() const
{
    return !m_readOnly && !m_busy && m_sentSides.contains(QStringLiteral("front")) &&
           (m_changed || m_doc.status != ProfileStatus::InReview);
}

// The flag is never cleared, so typing the old value back still counts as a change. Only the
// button is refreshed, which leaves the form and the input focus alone.
void DocumentScreen::markChanged()
{
    m_changed = true;
    if (m_submit)
        m_submit->setEnabled(canSubmit());
}

// Work is marked by the presence of a text, so an empty string still counts as busy; only nullopt
// ends it. m_busy is set first because canSubmit() reads it below. The form is not rebuilt here,
// so tiles keep the cursor they were built with.
void DocumentScreen::setBusy(std::optional<QString> text)
{
    m_busy = std::move(text);
    m_overlayText->setText(m_busy.value_or(QString()));
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(m_busy.has_value());
    m_overlay->raise();
    if (m_submit)
        m_submit->setEnabled(canSubmit());
}

QWidget *DocumentScreen::sideTile(const QString &side, QWidget *parent)
{
    const ProfileStrings s = m_ctx.s();
    auto *tile = new Tile(1.586, 10, parent);
    tile->setObjectName(QStringLiteral("kp_side_") + side);
    const QString stored = profileMapValue(m_doc.files, side).value_or(QString());
    // The order of the cases matters: after a new capture m_doc.files still names the earlier
    // picture, so the local file has to win. The check mark is left for a side that counts as sent
    // but has an empty path.
    if (m_localSides.contains(side)) {
        tile->setContent(PrivateImage::local(m_localSides.value(side)));
    } else if (!stored.isEmpty()) {
        tile->setContent(new PrivateImage(m_ctx, stored));
    } else if (m_sentSides.contains(side)) {
        tile->setContent(placeholder(QStringLiteral("check_circle"), kApproved,
                                     s.t(QStringLiteral("st_in_review"))));
    } else {
        tile->setContent(placeholder(QStringLiteral("add_a_photo"), KTheme::kText,
                                     s.t(QStringLiteral("tap_to_add"))));
    }
    tile->setBadge(s.side(side));
    const bool tappable = !m_readOnly && !m_busy;
    tile->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The state is tested again on the tap, since the page can become busy after the tile was
    // built.
    tile->setOnTap([this, side] {
        if (!m_readOnly && !m_busy)
            capture(side);
    });
    return tile;
}

// Wraps the lasting editor of a field in a new box with label and help, or puts a combo box in
// front of it. The caller has to have taken the editor out of the old form first.
QWidget *DocumentScreen::fieldInput(const DocField &field, QWidget *parent)
{
    const ProfileStrings s = m_ctx.s();
    const bool locked = m_readOnly || field.key == velmar_profile_document::kMasked;
    QLineEdit *edit = m_editors.value(field.key);
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *label = kPlainLabel(s.field(field.key), box, KTheme::Type::Label);
    column->addWidget(label);

    // The first match wins: the masked number keeps its own explanation even after a reading, and
    // a date that was read shows the reading mark instead of the format hint.
    QString help;
    if (field.key == velmar_profile_document::kMasked)
        help = s.t(QStringLiteral("mynumber_masked"));
    else if (m_readKeys.contains(field.key))
        help = QStringLiteral("OCR");
    else if (field.kind == u"date")
        help = s.t(QStringLiteral("date_hint"));

    // A locked select, or one without options, falls through to the plain line editor, which can
    // show any stored text.
    if (field.kind == u"select" && !field.options.isEmpty() && !locked) {
        auto *combo = new QComboBox(box);
        combo->setObjectName(QStringLiteral("kp_doc_") + field.key);
        combo->addItems(field.options);
        // A stored text that is not among the options gives -1, which leaves the combo empty
        // instead of showing the first option as if it had been chosen.
        combo->setCurrentIndex(int(field.options.indexOf(edit->text())));
        combo->setMinimumHeight(44);
        // The editor stays hidden and takes over the choice, so submit() and later rebuilds need
        // not know about the combo. activated fires for the user's choice only, so the
        // setCurrentIndex() above marks nothing as changed.
        connect(combo, &QComboBox::activated, this, [this, edit, combo](int index) {
            edit->setText(index >= 0 ? combo->itemText(index) : QString());
            markChanged();
        });
        column->addWidget(combo);
    } else {
        edit->setParent(box);
        edit->setObjectName(QStringLiteral("kp_doc_") + field.key);
        edit->setReadOnly(locked);
        edit->setMinimumHeight(44);
        edit->setInputMethodHints(field.kind == u"date" ? Qt::ImhDate : Qt::ImhNone);
        // The editor comes back here on every rebuild with the icon of the last one; without this
        // step the calendar or lock icons would pile up.
        for (QAction *action : edit->actions())
            edit->removeAction(action);
        if (field.kind == u"date" && !locked) {
            QAction *calendar =
                edit->addAction(KIcons::named(QStringLiteral("calendar_today"), KTheme::kMuted),
                                QLineEdit::TrailingPosition);
            calendar->setObjectName(QStringLiteral("kp_doc_date_") + field.key);
            const QString key = field.key;
            connect(calendar, &QAction::triggered, this, [this, key] { pickDate(key); });
        } else if (locked) {
            edit->addAction(KIcons::named(QStringLiteral("lock"), KTheme::kMuted),
                            QLineEdit::TrailingPosition);
        }
        column->addWidget(edit);
        edit->show();
    }
    if (!help.isEmpty()) {
        auto *helpLabel = new KKitLabel(help, profile_type::kDocumentHelpLabelPx, QFont::Normal,
                                        KTheme::kHint, box);
        helpLabel->setWordWrap(true);
        helpLabel->setObjectName(QStringLiteral("kp_help_") + field.key);
        column->addWidget(helpLabel);
    }
    return box;
}

// Makes the whole form from the current members and swaps it in. It reads m_busy for the tiles and
// the button, so a caller that has finished its work must clear m_busy first.
void DocumentScreen::rebuild()
{
    const ProfileStrings s = m_ctx.s();
    // The editors leave the old form before it goes.
    for (QLineEdit *edit : std::as_const(m_editors)) {
        edit->hide();
        edit->setParent(this);
    }
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(page);
    content->setObjectName(QStringLiteral("kp-document-content"));
    content->setMaximumWidth(720);
    centre->addWidget(content);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(0);

    auto *head = new QWidget(content);
    auto *flow = new KFlowLayout(head, 8, 6);
    flow->addWidget(statusChip(m_doc.status, s, head));
    QLabel *need =
        kPlainLabel(s.t(m_doc.required ? QStringLiteral("required") : QStringLiteral("optional")),
                    head, KTheme::Type::Caption);
    flow->addWidget(need);
    list->addWidget(head);

    if (m_doc.status == ProfileStatus::Rejected && m_doc.reviewNote) {
        list->addSpacing(10);
        list->addWidget(
            notice(QStringLiteral("undo"), KTheme::kError,
                   s.t(QStringLiteral("review_note")) + QStringLiteral(": ") + *m_doc.reviewNote,
                   content));
    }
    // Both ends count: 0 and 30 days show the notice, 31 and -1 do not.
    if (m_doc.daysUntilExpiry && *m_doc.daysUntilExpiry >= 0 && *m_doc.daysUntilExpiry <= 30) {
        list->addSpacing(10);
        list->addWidget(
            notice(QStringLiteral("schedule"), kPending,
                   s.t(QStringLiteral("expiring"),
                       {{QStringLiteral("n"), QString::number(*m_doc.daysUntilExpiry)}}),
                   content));
    }
    if (m_doc.type == u"my_number_card") {
        list->addSpacing(10);
        list->addWidget(notice(QStringLiteral("privacy_tip"), kInReview,
                               s.t(QStringLiteral("guide_mynumber")), content));
    }
    list->addSpacing(14);
    QLabel *line =
        kPlainLabel(s.t(m_readOnly ? QStringLiteral("doc_files") : QStringLiteral("guide_card")),
                    content, KTheme::Type::Caption);
    list->addWidget(line);
    list->addSpacing(8);

    auto *sides = new QHBoxLayout;
    sides->setSpacing(10);
    for (const QString &side : m_doc.sides)
        sides->addWidget(sideTile(side, content), 1);
    list->addLayout(sides);

    if (m_note) {
        list->addSpacing(12);
        QWidget *box = notice(QStringLiteral("auto_awesome"), KTheme::kPrimary, *m_note, content);
        box->setObjectName(QStringLiteral("kp-reading-note"));
        list->addWidget(box);
    }
    list->addSpacing(16);
    for (const DocField &field : m_doc.fields) {
        list->addWidget(fieldInput(field, content));
        list->addSpacing(12);
    }
    // The old button goes away with the old form, and a read-only page gets no new one;
    // markChanged() and setBusy() rely on null to skip it.
    m_submit = nullptr;
    if (!m_readOnly) {
        m_submit = new QPushButton(KIcons::named(QStringLiteral("send"), KTheme::kOnPrimary),
                                   s.t(QStringLiteral("confirm_send")), content);
        m_submit->setObjectName(QStringLiteral("kp_doc_submit"));
        m_submit->setMinimumSize(64, 44);
        m_submit->setEnabled(canSubmit());
        connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
        list->addWidget(m_submit);
    }
    list->addSpacing(24);
    list->addStretch(1);

    // setWidget() would delete the previous form on the spot; taking it out first allows the
    // deletion to wait for the event loop.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    m_scroll->setWidget(page);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Takes a picture, uploads it and merges the reading into the editors. The side is passed by value
// because the tile that started the call is replaced by rebuild() before the coroutine ends.
QCoro::Task<void> DocumentScreen::capture(QString side)
{
    QPointer<DocumentScreen> guard(this);
    const ProfileStrings s = m_ctx.s();
    const bool myNumber = m_doc.type == u"my_number_card";
    const QString hint =
        myNumber ? s.t(QStringLiteral("guide_mynumber")) + u'\n' + s.t(QStringLiteral("guide_card"))
                 : s.t(QStringLiteral("guide_card"));
    const QString title = s.doc(m_doc.type) + QStringLiteral(" · ") + s.side(side);
    QCoro::Task<std::optional<QString>> capturing =
        CaptureScreen::open(this, m_ctx, CaptureGuide::Card, title, hint);
    const std::optional<QString> path = co_await std::move(capturing);
    // A cancelled capture ends here, before the page was ever made busy, so there is nothing to
    // undo.
    if (!guard || !path)
        co_return;
    setBusy(s.t(QStringLiteral("reading")));
    try {
        QCoro::Task<ProfileMap> reading = m_ctx.client.uploadDocument(m_doc.type, side, *path);
        const ProfileMap read = co_await std::move(reading);
        if (!guard)
            co_return;
        // Reached only after a successful upload; a failed one leaves the sent sides, the editors
        // and m_changed as they were.
        m_sentSides.insert(side);
        m_localSides.insert(side, *path);
        m_changed = true;
        for (const auto &[key, value] : read) {
            // Keys without an editor and empty readings are skipped, so a reading never blanks a
            // field.
            QLineEdit *edit = m_editors.value(key);
            if (!edit || value.isEmpty())
                continue;
            // The front is the document's main reading; the back only fills what is empty.
            if (!edit->text().isEmpty() && side != u"front")
                continue;
            // On a My Number card every value is masked, whatever its key: 1234 5678 9012 is shown
            // as eight circles and 9012.
            edit->setText(myNumber ? maskMyNumber(value) : value);
            m_readKeys.insert(key);
        }
        m_note = s.t(read.isEmpty() ? QStringLiteral("ocr_empty") : QStringLiteral("ocr_done"));
        for (const auto &[storedSide, storedPath] : m_doc.files) {
            Q_UNUSED(storedSide);
            PrivateImage::forget(storedPath);
        }
        // Cleared before the rebuild, or the new tiles would get the arrow cursor and keep it. The
        // veil itself is hidden by setBusy() at the end.
        m_busy.reset();
        rebuild();
    } catch (...) {
        if (!guard)
            co_return;
        showInfo(this, profileErrorText(std::current_exception(), s));
    }
    setBusy(std::nullopt);
}

QCoro::Task<void> DocumentScreen::submit()
{
    QPointer<DocumentScreen> guard(this);
    const ProfileStrings s = m_ctx.s();
    // Tested again here, so a second call while the first is under way ends without sending.
    if (!canSubmit())
        co_return;
    setBusy(s.t(QStringLiteral("uploading")));
    ProfileMap values;
    // m_order supplies the form's field order, which the hash of editors does not keep. Empty
    // fields are sent too, as empty texts.
    for (const QString &key : std::as_const(m_order))
        values.append({key, m_editors.value(key)->text().trimmed()});
    try {
        QCoro::Task<void> sending = m_ctx.client.confirmDocument(m_doc.type, values);
        co_await std::move(sending);
        if (!guard)
            co_return;
        showInfo(this, s.t(QStringLiteral("sent_review")));
        // The back handler answers true as long as m_busy is set, so it is cleared before the pop.
        // The veil stays visible until the page goes, and nothing touches the page after the pop.
        // Without a navigator the page stays open and setBusy() below lifts the veil.
        m_busy.reset();
        if (KNavigator *navigator = KNavigator::of(this)) {
            navigator->pop(QVariant(true));
            co_return;
        }
    } catch (...) {
        if (!guard)
            co_return;
        showInfo(this, profileErrorText(std::current_exception(), s));
    }
    setBusy(std::nullopt);
}

QCoro::Task<void> DocumentScreen::pickDate(QString key)
{
    QPointer<DocumentScreen> guard(this);
    QLineEdit *edit = m_editors.value(key);
    if (!edit || m_readOnly || m_busy)
        co_return;
    KDatePickerOptions options;
    // Empty text or an impossible date such as 2024-02-30 is invalid, and the picker then starts
    // at today.
    const QDate stored = QDate::fromString(edit->text().trimmed(), Qt::ISODate);
    options.initial = stored.isValid() ? stored : QDate::currentDate();
    options.minimum = QDate(1920, 1, 1);
    // The upper limit is 1 January twenty years ahead: any day in 2025 gives 2045-01-01.
    options.maximum = QDate(QDate::currentDate().year() + 20, 1, 1);
    options.objectName = QStringLiteral("kp-date");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!guard || !picked)
        co_return;
    if (QLineEdit *target = m_editors.value(key)) {
        target->setText(velmar_profile_document::isoDate(picked->date));
        // Needed because setText() does not emit textEdited.
        markChanged();
    }
}

} // namespace velmar_profile
