/*
 * Shows and edits a profile: load() fetches it, keeps it in m_profile and calls rebuild(), which
 * makes a whole new page of status header, personal fields, consent, photos and documents. The
 * line editors live in m_editors and outlast each page, so their text survives a rebuild. Saving,
 * postal lookup, date picking, photo capture and document viewing are coroutines that hold a
 * QPointer to the screen and test it after a co_await before touching members. m_busy keeps a save
 * or a photo tap from starting while a save or an upload runs, and setBusy() passes it on to the
 * widgets of the current page.
 */
#include "kits/profile/profile.h"

#include "kits/profile/capture_screen.h"
#include "kits/profile/common_views.h"
#include "kits/profile/document_screen.h"
#include "kits/profile/profile_palette.h"
#include "kits/profile/profile_type.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmar_profile_screen {

using velmar_profile::kTileLine;

/// A document's row in a bordered card; a click or Enter opens it.
class DocTile final : public QWidget {
public:
    DocTile(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        // Strong focus lets Tab and clicks reach the tile; without it keyPressEvent() would not be
        // called and the card could be opened by pointer only.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

protected:
    // Draws the card by hand. The border turns thicker and takes the primary colour while the tile
    // has focus; QWidget's own focus handlers already repaint a widget that accepts focus, so none
    // are overridden here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hasFocus() ? KTheme::kPrimary : kTileLine, hasFocus() ? 2 : 1));
        painter.setBrush(KTheme::kSurface);
        // The half-pixel inset puts a 1 px line on whole pixels and keeps it inside the widget: a
        // 100 px wide tile is drawn from 0.5 to 99.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release and only inside the tile, so a user can press, drag off and
        // let go without opening anything.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return is the main key and Enter the one on the keypad; Space works as on a button.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_Space) &&
            m_onTap) {
            m_onTap();
            return;
        }
        // Other keys go to the base class, which ignores them so that they travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

/// Opens the birth date picker on a click into the field (which takes no typing).
class ClickFilter final : public QObject {
public:
    // The parent is meant to be the watched field, so that the filter is deleted with it. Qt drops
    // a deleted filter from the object it was installed on.
    ClickFilter(std::function<void()> onClick, QObject *parent)
        : QObject(parent), m_onClick(std::move(onClick))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the release is handled and swallowed; a press and all other events still reach the
        // field, which can therefore take focus as usual.
        if (event->type() == QEvent::MouseButtonRelease && m_onClick) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new KKitLabel(text, KTheme::spec(KTheme::Type::TitleSmall).px, QFont::Bold,
                                KTheme::kText, parent);
    label->setWordWrap(true);
    label->setContentsMargins(4, 20, 4, 8);
    return label;
}

// Picks the one line under a document's title; the first match wins. An expiry date outranks a
// review note: a rejected document with 12 days left shows the "expiring" text with n = 12. With
// 31 days left, or a negative count, that case is passed over and the note is shown if there is
// one. The last line is the fallback for a document with nothing to report.
QString docSubtitle(const DocRecord &doc, const ProfileStrings &s)
{
    if (doc.status == ProfileStatus::Expired && doc.expiresOn)
        return s.t(QStringLiteral("expired_on"), {{QStringLiteral("d"), *doc.expiresOn}});
    if (doc.daysUntilExpiry && *doc.daysUntilExpiry >= 0 && *doc.daysUntilExpiry <= 30)
        return s.t(QStringLiteral("expiring"),
                   {{QStringLiteral("n"), QString::number(*doc.daysUntilExpiry)}});
    if (doc.status == ProfileStatus::Rejected && doc.reviewNote)
        return s.t(QStringLiteral("review_note")) + QStringLiteral(": ") + *doc.reviewNote;
    return s.t(doc.required ? QStringLiteral("required") : QStringLiteral("optional"));
}

// Writes the form that pickBirthDate() reads back with Qt::ISODate, whatever the user's locale: 3
// May 1990 becomes 1990-05-03.
QString isoDate(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

constexpr int kPageWidth = 720;

} // namespace velmar_profile_screen

// Widgets the screen needs beyond its constructor, kept out of the header. picker stays null when
// the caller supplied a picker of its own. saveSpinner is a child of the save button, so it is
// valid only as long as the page that holds that button.
struct VelmarProfileScreen::Frame {
    KScreenFrame frame;
    KImagePicker *picker = nullptr;
    KLoading *saveSpinner = nullptr;
};

VelmarProfileScreen::VelmarProfileScreen(VelmarProfileClient client, const QString &lang,
                                         ProfilePicker picker, const QString &title,
                                         QWidget *parent)
    : KScreen(parent), m_ctx{std::move(client), lang, std::move(picker)}, m_title(title),
      m_frame(std::make_unique<Frame>())
{
    setObjectName(QStringLiteral("velmar-profile"));
    // An empty picker means the caller has no preference, so a default is built on a KImagePicker
    // owned by the screen. This has to happen before a capture screen is opened, since that gets
    // m_ctx as it then stands.
    if (!m_ctx.picker) {
        m_frame->picker = new KImagePicker(this);
        m_ctx.picker = velmarProfileDefaultPicker(m_frame->picker);
    }
    m_frame->frame = kScreenFrame(this, QStringLiteral("kp-profile"));
    m_frame->frame.bar->setTitle(m_title);
    // The pull gesture's counterpart for a pointer: F5, Ctrl+R and this button.
    auto *reloadButton = new QToolButton(m_frame->frame.bar);
    reloadButton->setObjectName(QStringLiteral("kp-reload"));
    reloadButton->setIcon(KIcons::named(QStringLiteral("refresh"), KTheme::kText));
    reloadButton->setAutoRaise(true);
    // Tooltips render text that looks like markup as rich text, so the translated string is
    // escaped first.
    reloadButton->setToolTip(m_ctx.s().t(QStringLiteral("retry")).toHtmlEscaped());
    connect(reloadButton, &QToolButton::clicked, this, [this] { reload(); });
    m_frame->frame.bar->addTrailing(reloadButton);
    // A failed reload leaves the shown profile as it is.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Frame
// type.
VelmarProfileScreen::~VelmarProfileScreen() = default;

QString VelmarProfileScreen::failureText(std::exception_ptr error) const
{
    return profileErrorText(error, m_ctx.s());
}

KErrorPane::Options VelmarProfileScreen::failurePaneOptions() const
{
    KErrorPane::Options options;
    options.failureText = true;
    options.retryText = m_ctx.s().t(QStringLiteral("retry"));
    return options;
}

// Returns the editor for a field key, creating it on first use. The reference into the hash lets
// the new pointer be stored without a second lookup; operator[] has already inserted a null entry.
// A new editor is a hidden child of the screen until rebuild() places it on a page.
QLineEdit *VelmarProfileScreen::editor(const QString &key)
{
    QLineEdit *&edit = m_editors[key];
    if (!edit) {
        edit = new QLineEdit(this);
        edit->hide();
    }
    return edit;
}

// Fetches the profile and replaces what is shown. Nothing is caught here, and no member changes
// before the reply has arrived, so a failed request leaves the current profile, editors and page
// untouched.
QCoro::Task<void> VelmarProfileScreen::load(KLoadTicket ticket)
{
    QCoro::Task<ProfileData> loading = m_ctx.client.load();
    ProfileData profile = co_await std::move(loading);
    // A ticket that no longer holds means the result is not wanted. It is tested before members
    // are touched, in the place where the other coroutines test their QPointer.
    if (!ticket)
        co_return;
    // Images held from before are dropped ahead of rebuild(), which creates the image widgets
    // anew.
    PrivateImage::clear();
    m_consent = profile.consented;
    // The loaded values overwrite the editors, including typing that was not saved. A field
    // without a stored value becomes empty. rebuild() does not set any text, so this must be done
    // here.
    for (const PersonalField &field : profile.schema)
        editor(field.key)->setText(
            profileMapValue(profile.personal, field.key).value_or(QString()));
    m_profile = std::move(profile);
    rebuild();
    loadCycle().setHasContent(true);
}

void VelmarProfileScreen::info(const QString &text)
{
    velmar_profile::showInfo(this, text);
}

// Records the busy state and applies it to the widgets of the current page. It may be called with
// no save button present, as on a read-only profile, and rebuild() calls it again because new
// widgets start out in the idle state.
void VelmarProfileScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_save) {
        m_save->setEnabled(!busy);
        // The icon is taken away while busy so that the spinner can stand in its place at the left
        // of the button.
        m_save->setIcon(busy ? QIcon() : KIcons::named(QStringLiteral("save"), KTheme::kOnPrimary));
        if (m_frame->saveSpinner) {
            m_frame->saveSpinner->setVisible(busy);
            // Centres the 18 px spinner vertically using the button's present height: at 44 px it
            // sits at y = 13.
            m_frame->saveSpinner->move(14, (m_save->height() - 18) / 2);
        }
    }
    // The arrow cursor matches the tap handler, which ignores taps while the screen is busy or
    // read-only. QPointer entries turn null when a tile is destroyed, hence the test.
    for (const QPointer<QWidget> &tile : std::as_const(m_photoTiles)) {
        if (tile)
            tile->setCursor(busy || readOnly() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
}

// Builds the entire page from m_profile, m_editors, m_consent and m_localPhotos. It makes no
// request and changes no profile data, so it can be run whenever one of these has changed.
// Sections whose lists are empty are left out.
void VelmarProfileScreen::rebuild()
{
    using namespace velmar_profile;
    if (!m_profile)
        return;
    // A reference into m_profile, good only during this call. Handlers that run later must copy
    // what they need from it.
    const ProfileData &p = *m_profile;
    const ProfileStrings s = m_ctx.s();
    const bool locked = readOnly();
    // The editors are moved back to the screen before the old page is replaced. Qt deletes
    // children with their parent, so an editor left on that page would go with it and m_editors
    // would hold a dangling pointer.
    for (QLineEdit *edit : std::as_const(m_editors)) {
        edit->hide();
        edit->setParent(this);
    }
    // These belonged to the previous page; clearing them keeps setBusy() from working on widgets
    // that are being replaced.
    m_photoTiles.clear();
    m_frame->saveSpinner = nullptr;

    // Wide windows keep the page at a readable width, centred.
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(page);
    content->setObjectName(QStringLiteral("kp-profile-content"));
    content->setMaximumWidth(velmar_profile_screen::kPageWidth);
    centre->addWidget(content);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(16, 12, 16, 32);
    list->setSpacing(0);

    // Header: status and what is left.
    const QColor tone = statusColor(p.status);
    auto *header = new KPaintedBox(alpha(tone, 0.08), QColor(), 0, 12, content);
    header->setObjectName(QStringLiteral("kp-header"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 14, 14, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(iconLabel(statusIcon(p.status), tone, 30, header), 0, Qt::AlignVCenter);
    auto *headerText = new QVBoxLayout;
    headerText->setSpacing(2);
    auto *statusLabel = new KKitLabel(s.status(p.status), profile_type::kProfileStatusLabelPx,
                                      QFont::Bold, tone, header);
    statusLabel->setObjectName(QStringLiteral("kp-header-status"));
    headerText->addWidget(statusLabel);
    // Three wordings, because one missing item has its own sentence without a number: 0 missing
    // gives "complete", 1 gives "missing_one", and 3 gives "missing_count" with n = 3.
    QString completion;
    if (p.missing.isEmpty())
        completion = s.t(QStringLiteral("complete"));
    else if (p.missing.size() == 1)
        completion = s.t(QStringLiteral("missing_one"));
    else
        completion = s.t(QStringLiteral("missing_count"),
                         {{QStringLiteral("n"), QString::number(p.missing.size())}});
    QLabel *completionLabel = kPlainLabel(completion, header, KTheme::Type::Caption);
    completionLabel->setObjectName(QStringLiteral("kp-header-completion"));
    headerText->addWidget(completionLabel);
    headerRow->addLayout(headerText, 1);
    list->addWidget(header);

    // For this source a note explains the profile: when locked, the purpose sent with it or else a
    // general read-only text; when editable, the text about the source.
    if (p.source == u"brisel") {
        QString note;
        if (locked)
            note = p.purpose.value_or(s.t(QStringLiteral("read_only")));
        else
            note = s.t(QStringLiteral("source_brisel"));
        list->addSpacing(10);
        QLabel *noteLabel = kPlainLabel(note, content, KTheme::Type::Caption);
        noteLabel->setObjectName(QStringLiteral("kp-source-note"));
        list->addWidget(noteLabel);
    }

    if (!p.schema.isEmpty()) {
        list->addWidget(
            velmar_profile_screen::sectionTitle(s.t(QStringLiteral("sec_personal")), content));
        for (const PersonalField &field : p.schema) {
            // A field is locked by the whole profile or by its own flag. Locked fields get the
            // lock icon and lose the asterisk, as the user cannot fill them in.
            const bool fieldLocked = locked || !field.editable;
            const bool birth = field.key == u"birth_date";
            const bool postal = field.key == u"postal_code";
            QString labelText = s.field(field.key);
            if (field.required && !fieldLocked)
                labelText += QStringLiteral(" *");
            QLabel *label = kPlainLabel(labelText, content, KTheme::Type::Label);
            label->setObjectName(QStringLiteral("kp_label_") + field.key);
            list->addWidget(label);
            list->addSpacing(4);
            QLineEdit *edit = editor(field.key);
            edit->setParent(content);
            edit->setObjectName(QStringLiteral("kp_f_") + field.key);
            edit->setAccessibleName(labelText);
            edit->setMinimumHeight(44);
            // The birth date is closed to typing even when it may be changed; its value comes from
            // the picker, which keeps the text in one format.
            edit->setReadOnly(fieldLocked || birth);
            // The editor is reused, so the filter from the last rebuild is still attached. Without
            // this line filters would pile up, and a field that has become locked since then would
            // still open the picker. On a field with no filter, findChild() gives null and the
            // delete does nothing.
            delete edit->findChild<QObject *>(QStringLiteral("kp-birth-filter"),
                                              Qt::FindDirectChildrenOnly);
            // Takes off the icons of the last rebuild, or each pass would add one more. actions()
            // returns a list of its own, so removing from the editor does not disturb the loop.
            for (QAction *action : edit->actions())
                edit->removeAction(action);
            // The hints steer an on-screen keyboard only and do not reject other characters;
            // postalLookup() tests the code itself.
            if (field.key == u"phone" || field.key == u"emergency_phone")
                edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
            else if (postal)
                edit->setInputMethodHints(Qt::ImhDigitsOnly);
            else
                edit->setInputMethodHints(Qt::ImhNone);
            // At most one trailing icon is added: a lock takes precedence, then the postal search,
            // then the calendar.
            if (fieldLocked) {
                edit->addAction(KIcons::named(QStringLiteral("lock"), KTheme::kMuted),
                                QLineEdit::TrailingPosition);
            } else if (postal) {
                QAction *search =
                    edit->addAction(KIcons::named(QStringLiteral("search"), KTheme::kPrimary),
                                    QLineEdit::TrailingPosition);
                search->setObjectName(QStringLiteral("kp_postal"));
                search->setToolTip(s.t(QStringLiteral("postal_search")));
                connect(search, &QAction::triggered, this, [this] { postalLookup(); });
            } else if (birth) {
                QAction *calendar = edit->addAction(
                    KIcons::named(QStringLiteral("calendar_today"), KTheme::kPrimary),
                    QLineEdit::TrailingPosition);
                calendar->setObjectName(QStringLiteral("kp_birth_pick"));
                connect(calendar, &QAction::triggered, this, [this] { pickBirthDate(); });
                // Owned by the editor and given a fixed name, which is how the next rebuild finds
                // and deletes it.
                auto *filter =
                    new velmar_profile_screen::ClickFilter([this] { pickBirthDate(); }, edit);
                filter->setObjectName(QStringLiteral("kp-birth-filter"));
                edit->installEventFilter(filter);
            }
            list->addWidget(edit);
            edit->show();
            if (postal && !fieldLocked) {
                auto *hint =
                    new KKitLabel(s.t(QStringLiteral("postal_hint")), profile_type::kProfileHintPx,
                                  QFont::Normal, KTheme::kHint, content);
                hint->setWordWrap(true);
                hint->setObjectName(QStringLiteral("kp_postal_hint"));
                list->addSpacing(4);
                list->addWidget(hint);
            }
            list->addSpacing(12);
        }
        // The old button went with the old page. The pointer is set again only for an editable
        // profile, and setBusy() takes null to mean that there is no button.
        m_save = nullptr;
        if (!locked) {
            auto *consent = new KPaintedBox(alpha(kContainer, 0.5), QColor(), 0, 12, content);
            consent->setObjectName(QStringLiteral("kp-consent-card"));
            auto *consentColumn = new QVBoxLayout(consent);
            consentColumn->setContentsMargins(12, 12, 12, 12);
            consentColumn->setSpacing(8);
            QLabel *purpose =
                kPlainLabel(p.purpose.value_or(s.t(QStringLiteral("purpose_default"))), consent,
                            KTheme::Type::Caption);
            purpose->setObjectName(QStringLiteral("kp-purpose"));
            consentColumn->addWidget(purpose);
            auto *box = new QCheckBox(s.t(QStringLiteral("consent")), consent);
            box->setObjectName(QStringLiteral("kp_consent"));
            // Restores the tick from m_consent, so a choice made before a rebuild is kept. The
            // signal is connected afterwards and reports only later changes.
            box->setChecked(m_consent);
            // Consent that is already stored cannot be withdrawn here, so the box is shown ticked
            // or not but does not react.
            box->setEnabled(!p.consented);
            connect(box, &QCheckBox::toggled, this, [this](bool on) { m_consent = on; });
            consentColumn->addWidget(box);
            list->addWidget(consent);
            list->addSpacing(12);
            m_save = new QPushButton(KIcons::named(QStringLiteral("save"), KTheme::kOnPrimary),
                                     s.t(QStringLiteral("save")), content);
            m_save->setObjectName(QStringLiteral("kp_save"));
            m_save->setMinimumSize(64, 44);
            // A child of the button, so it moves and is destroyed with it; setBusy() shows and
            // places it.
            m_frame->saveSpinner = new KLoading(18, KTheme::kOnPrimary, m_save);
            m_frame->saveSpinner->hide();
            connect(m_save, &QPushButton::clicked, this, [this] { save(); });
            list->addWidget(m_save);
        }
    } else {
        m_save = nullptr;
    }

    if (!p.photos.isEmpty()) {
        list->addWidget(
            velmar_profile_screen::sectionTitle(s.t(QStringLiteral("sec_photos")), content));
        auto *rowBox = new QWidget(content);
        rowBox->setMaximumWidth(420);
        auto *row = new QHBoxLayout(rowBox);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        for (const PhotoRecord &photo : p.photos) {
            auto *cell = new QVBoxLayout;
            cell->setSpacing(6);
            auto *tile = new Tile(photo.kind == u"face" ? 0.8 : 0.6, 12, rowBox);
            tile->setObjectName(QStringLiteral("kp_photo_") + photo.kind);
            // A picture uploaded from this screen comes first, then the stored one by its address,
            // then a placeholder. The local file thus shows at once after an upload, without a
            // download.
            if (m_localPhotos.contains(photo.kind)) {
                tile->setContent(PrivateImage::local(m_localPhotos.value(photo.kind)));
            } else if (photo.url) {
                tile->setContent(new PrivateImage(m_ctx, *photo.url));
            } else {
                tile->setContent(placeholder(
                    photo.kind == u"face" ? QStringLiteral("face")
                                          : QStringLiteral("accessibility_new"),
                    KTheme::kMuted,
                    s.t(locked ? QStringLiteral("no_photo") : QStringLiteral("tap_to_add")), 36));
            }
            // Copied because photo refers into m_profile, which a later load or save replaces
            // while the tile may still be waiting for a tap.
            const QString kind = photo.kind;
            // The conditions are tested at the time of the tap, since m_busy can change after the
            // page was built.
            tile->setOnTap([this, kind] {
                if (!readOnly() && !m_busy)
                    capturePhoto(kind);
            });
            m_photoTiles.append(tile);
            cell->addWidget(tile);
            QLabel *caption = kPlainLabel(s.photo(photo.kind) +
                                              (photo.required ? QStringLiteral(" *") : QString()),
                                          rowBox, KTheme::Type::Caption);
            caption->setAlignment(Qt::AlignHCenter);
            cell->addWidget(caption);
            row->addLayout(cell, 1);
        }
        list->addWidget(rowBox, 0, Qt::AlignHCenter);
        rowBox->setMinimumWidth(0);
        rowBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    if (!p.documents.isEmpty()) {
        list->addWidget(
            velmar_profile_screen::sectionTitle(s.t(QStringLiteral("sec_docs")), content));
        for (const DocRecord &doc : p.documents) {
            // The lambda holds its own copy of the record, independent of the list in m_profile.
            auto *tile =
                new velmar_profile_screen::DocTile([this, doc] { openDocument(doc); }, content);
            tile->setObjectName(QStringLiteral("kp_doc_") + doc.type);
            auto *row = new QHBoxLayout(tile);
            row->setContentsMargins(16, 10, 12, 10);
            row->setSpacing(16);
            row->addWidget(iconLabel(statusIcon(doc.status), statusColor(doc.status), 24, tile));
            auto *text = new QVBoxLayout;
            text->setSpacing(2);
            QLabel *title = kPlainLabel(s.doc(doc.type), tile, KTheme::Type::BodyStrong);
            text->addWidget(title);
            QLabel *subtitle = kPlainLabel(velmar_profile_screen::docSubtitle(doc, s), tile,
                                           KTheme::Type::Caption);
            subtitle->setObjectName(QStringLiteral("kp_doc_sub_") + doc.type);
            // Limits the subtitle to about two lines, so that a long review note does not stretch
            // the card: a line spacing of 16 gives 34 px.
            subtitle->setMaximumHeight(2 * subtitle->fontMetrics().lineSpacing() + 2);
            text->addWidget(subtitle);
            row->addLayout(text, 1);
            row->addWidget(statusChip(doc.status, s, tile), 0, Qt::AlignVCenter);
            list->addWidget(tile);
            list->addSpacing(10);
        }
    }
    list->addStretch(1);
    m_frame->frame.showContent(page);
    // rebuild() also runs in the middle of a save or an upload; this carries the busy state over
    // to the new button and tiles.
    setBusy(m_busy);
}

// Sends the editable fields and then shows the profile that comes back. On failure m_profile and
// the editors stay as they are, so the user can try again with the same text.
QCoro::Task<void> VelmarProfileScreen::save()
{
    QPointer<VelmarProfileScreen> guard(this);
    const ProfileStrings s = m_ctx.s();
    // m_busy stops a second click from starting another save while the first is waiting.
    if (!m_profile || m_busy)
        co_return;
    if (!m_consent) {
        info(s.t(QStringLiteral("consent_needed")));
        co_return;
    }
    setBusy(true);
    ProfileMap personal;
    // Only editable fields are sent, trimmed at both ends. An emptied field goes out as an empty
    // string and is not left out.
    for (const PersonalField &field : m_profile->schema) {
        if (field.editable)
            personal.append({field.key, editor(field.key)->text().trimmed()});
    }
    try {
        QCoro::Task<ProfileData> saving = m_ctx.client.save(personal);
        ProfileData saved = co_await std::move(saving);
        if (!guard)
            co_return;
        // The reply is authoritative: the editors take its values, which may differ from what was
        // typed.
        for (const PersonalField &field : saved.schema) {
            if (m_editors.contains(field.key))
                m_editors.value(field.key)->setText(
                    profileMapValue(saved.personal, field.key).value_or(QString()));
        }
        // Covers editors whose field is no longer in the returned schema. They stay in m_editors,
        // so old text would otherwise come back if the field did.
        for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
            if (!profileMapValue(saved.personal, it.key()))
                it.value()->setText(QString());
        }
        m_profile = std::move(saved);
        rebuild();
        info(s.t(QStringLiteral("saved")));
    } catch (...) {
        if (!guard)
            co_return;
        info(profileErrorText(std::current_exception(), s));
    }
    // Reached after success and failure alike. The returns above it happen only when the screen is
    // gone and there is nothing left to reset.
    setBusy(false);
}

// Turns the postal code into an address: checks the code, asks the client, lets the user choose if
// there are several results and writes the choice into the address field. Each early return leaves
// the address unchanged.
QCoro::Task<void> VelmarProfileScreen::postalLookup()
{
    QPointer<VelmarProfileScreen> guard(this);
    const ProfileStrings s = m_ctx.s();
    const QString raw = m_editors.contains(QStringLiteral("postal_code"))
                            ? m_editors.value(QStringLiteral("postal_code"))->text()
                            : QString();
    // A malformed code ends here with the hint text and costs no request.
    if (!normalizePostal(raw)) {
        info(s.t(QStringLiteral("postal_hint")));
        co_return;
    }
    try {
        QCoro::Task<QList<ProfileMap>> asking = m_ctx.client.postal(raw);
        const QList<ProfileMap> results = co_await std::move(asking);
        if (!guard)
            co_return;
        if (results.isEmpty()) {
            info(s.t(QStringLiteral("postal_none")));
            co_return;
        }
        QStringList texts;
        // Joins the parts without separators; a part missing from a result counts as empty. The
        // strings keep the order of the results.
        for (const ProfileMap &result : results) {
            texts.append(profileMapValue(result, QStringLiteral("pref")).value_or(QString()) +
                         profileMapValue(result, QStringLiteral("city")).value_or(QString()) +
                         profileMapValue(result, QStringLiteral("town")).value_or(QString()));
        }
        // A single result is used directly; the dialog appears only from two upwards.
        QString choice = texts.first();
        if (texts.size() > 1) {
            KOverlayHost *overlays = KOverlayHost::of(this);
            if (!overlays)
                co_return;
            auto *dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("kp-postal-pick"));
            auto *column = new QVBoxLayout(dialog);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(4);
            column->addWidget(
                kPlainLabel(s.t(QStringLiteral("postal_pick")), dialog, KTheme::Type::TitleSmall));
            for (qsizetype i = 0; i < texts.size(); ++i) {
                auto *button = new QPushButton(texts.at(i), dialog);
                button->setProperty("kind", QStringLiteral("text"));
                button->setObjectName(QStringLiteral("kp_postal_choice_") + QString::number(i));
                button->setMinimumHeight(44);
                const QString text = texts.at(i);
                // The dialog is the connection's context, so the handler ends with it. The text is
                // captured by value because the lambda runs after this loop has moved on.
                connect(button, &QPushButton::clicked, dialog,
                        [dialog, text] { KOverlayHost::close(dialog, QVariant(text)); });
                column->addWidget(button);
            }
            QCoro::Task<std::optional<QVariant>> shown = overlays->showDialog(dialog);
            const std::optional<QVariant> picked = co_await std::move(shown);
            // No value or one that is not a string means that nothing was picked.
            if (!guard || !picked || picked->typeId() != QMetaType::QString)
                co_return;
            choice = picked->toString();
        }
        // Thrown into the catch below, so the user sees an error message in the same way as for a
        // failed request.
        if (!m_editors.contains(QStringLiteral("address")))
            throw VelmarProfileShapeError("profile: no address field");
        QLineEdit *address = m_editors.value(QStringLiteral("address"));
        const QString current = address->text();
        // Keeps what the user has typed after the same area. With choice "AB", "AB 1-2" has the
        // rest " 1-2" and stays as it is, while "CD 5" is replaced by "AB".
        const QString rest = current.startsWith(choice) ? current.mid(choice.size()) : QString();
        address->setText(choice + rest);
    } catch (...) {
        if (!guard)
            co_return;
        info(profileErrorText(std::current_exception(), s));
    }
}

// Opens the picker from the calendar icon or a click into the field, and writes the chosen day
// into the editor only. It reaches the server with the next save().
QCoro::Task<void> VelmarProfileScreen::pickBirthDate()
{
    QPointer<VelmarProfileScreen> guard(this);
    if (readOnly() || !m_editors.contains(QStringLiteral("birth_date")))
        co_return;
    QLineEdit *edit = m_editors.value(QStringLiteral("birth_date"));
    KDatePickerOptions options;
    const QDate stored = QDate::fromString(edit->text().trimmed(), Qt::ISODate);
    // An empty or unreadable text starts the picker at a fixed date; the upper limit of today
    // rules out a birth date in the future.
    options.initial = stored.isValid() ? stored : QDate(1990, 1, 1);
    options.minimum = QDate(1920, 1, 1);
    options.maximum = QDate::currentDate();
    options.yearFirst = true;
    options.objectName = QStringLiteral("kp-birth");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!guard || !picked)
        co_return;
    m_editors.value(QStringLiteral("birth_date"))
        ->setText(velmar_profile_screen::isoDate(picked->date));
}

// Runs capture, upload, local preview and reload in that order. kind is taken by value because it
// is needed again after the coroutine has been suspended.
QCoro::Task<void> VelmarProfileScreen::capturePhoto(QString kind)
{
    QPointer<VelmarProfileScreen> guard(this);
    const ProfileStrings s = m_ctx.s();
    const bool face = kind == u"face";
    QCoro::Task<std::optional<QString>> capturing = velmar_profile::CaptureScreen::open(
        this, m_ctx, face ? velmar_profile::CaptureGuide::Face : velmar_profile::CaptureGuide::Body,
        s.photo(kind), s.t(face ? QStringLiteral("guide_face") : QStringLiteral("guide_body")));
    const std::optional<QString> path = co_await std::move(capturing);
    // No path means that the capture gave no picture; the screen was not yet marked busy, so there
    // is nothing to undo.
    if (!guard || !path)
        co_return;
    setBusy(true);
    try {
        QCoro::Task<void> sending = m_ctx.client.uploadPhoto(kind, *path);
        co_await std::move(sending);
        if (!guard)
            co_return;
        // Stored only once the upload has succeeded, so a refused picture never replaces the one
        // on show. The rebuild displays it at once, and the reload then brings the status and
        // missing items up to date.
        m_localPhotos.insert(kind, *path);
        rebuild();
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
    } catch (...) {
        if (!guard)
            co_return;
        info(profileErrorText(std::current_exception(), s));
    }
    setBusy(false);
}

// Opens the document's own screen and waits for its result. Whether that screen is read-only is
// fixed at the moment of opening.
QCoro::Task<void> VelmarProfileScreen::openDocument(DocRecord doc)
{
    QPointer<VelmarProfileScreen> guard(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    auto *page = new velmar_profile::DocumentScreen(m_ctx, std::move(doc), readOnly());
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    if (!guard)
        co_return;
    // Only a boolean true asks for a reload; an empty result or another type counts as no change.
    if (result.typeId() == QMetaType::Bool && result.toBool())
        reload();
}
