/*
 * Runs the form that creates or edits one gas cylinder. Each load copies the server's answer into
 * the input fields and the chosen keys, then builds the content around them; the chips write
 * straight into those members, and saving reads them back into a multipart request. An id below 1
 * means a new cylinder throughout. Picking a photo, reading its thumbnail and saving are
 * coroutines that may outlive the screen, so each checks that it still exists after waiting.
 */
#include "screens/field_pages/gas_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFileInfo>
#include <QFuture>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace area::field_pages {

namespace gas_form {

constexpr int kThumb = 64;
constexpr qreal kThumbRadius = 10;

/// The picture at `path` cropped to fill a `side` square with rounded corners; null when it
/// does not read. Any thread.
QImage roundedThumb(const QString &path, int side)
{
    QImageReader reader(path);
    // Applies the orientation stored in the picture, so a phone photo stands upright; it must be
    // set before the read.
    reader.setAutoTransform(true);
    const QImage read = reader.read();
    if (read.isNull())
        return {};
    // The shorter side is fitted and the longer one overflows: 400 by 300 at a side of 64 becomes
    // 85 by 64, then is drawn from x = -10 so both ends are cropped.
    const QImage scaled =
        read.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the clip are never drawn
    // over.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), kThumbRadius, kThumbRadius);
    painter.setClipPath(clip);
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return out;
}

QString fileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned;
    // "a/b.jpg" gives "b.jpg".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace gas_form

namespace gf = gas_form;

// Builds the load's parameters: id 7 gives view "edit" with cylinder_id 7, while 0 gives view
// "new" and no id.
kjson::Object gasFormQuery(qint64 id)
{
    kjson::Object query;
    query["view"] = id < 1 ? "new" : "edit";
    if (id > 0)
        query["cylinder_id"] = id;
    return query;
}

GasFormScreen::GasFormScreen(qint64 id, QWidget *parent)
    : FieldPage(QStringLiteral("gas-form"),
                S::t(id < 1 ? QStringLiteral("gas_new") : QStringLiteral("gas_edit")),
                area::field_pages::endpoints::kGasPage.url(), gasFormQuery(id), parent),
      m_id(id)
{
    setObjectName(QStringLiteral("gas-form-screen"));
    // The fields live as long as the form: each load's content takes them in.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("gas-form-code"));
    m_code->setPlaceholderText(S::t(QStringLiteral("gas_code")));
    m_code->setAccessibleName(S::t(QStringLiteral("gas_code")));
    // Hidden until buildPage places it; as a bare child of the screen it would otherwise appear
    // outside any layout.
    m_code->hide();
    m_capacityOther = new QLineEdit(this);
    m_capacityOther->setObjectName(QStringLiteral("gas-form-capacity-other"));
    m_capacityOther->setAccessibleName(S::t(QStringLiteral("gas_capacity")) +
                                       QStringLiteral(" · ") + S::t(QStringLiteral("gas_other")));
    m_capacityOther->hide();
    m_supplierOther = new QLineEdit(this);
    m_supplierOther->setObjectName(QStringLiteral("gas-form-supplier-other"));
    m_supplierOther->setAccessibleName(S::t(QStringLiteral("gas_supplier")) +
                                       QStringLiteral(" · ") + S::t(QStringLiteral("gas_other")));
    m_supplierOther->hide();
}

// Fills the fields and chosen keys from the answer. It must run before buildPage, which reads
// m_page without checking it.
void GasFormScreen::readPage(const kjson::Object &answer)
{
    m_page = GasFormPage::fromJson(answer);
    // A new cylinder takes just the suggested code; the chosen type, capacity, supplier and status
    // keep the values they had.
    if (!m_page->cylinder) {
        m_code->setText(m_page->suggestCode);
        return;
    }
    const GasFormCylinder &cylinder = *m_page->cylinder;
    m_code->setText(cylinder.code);
    m_gasType = cylinder.gasType;
    m_status = cylinder.status;
    // A cylinder without a status starts as "full", so one is set even if the user touches no
    // status chip.
    if (m_status.isEmpty())
        m_status = QStringLiteral("full");
    // Maps a stored text to a chip. A text missing from the list selects the kOther chip and goes
    // into its field, so saving does not lose it: an unlisted capacity "47 L" gives kOther as the
    // key and "47 L" as the typed text. An empty text selects nothing.
    const auto choose = [](const QString &text, const QList<GasChoice> &listed, QString *chosen,
                           QLineEdit *other) {
        if (!text.isEmpty() && !GasFormPage::lists(listed, text)) {
            *chosen = QString::fromLatin1(kOther);
            other->setText(text);
        } else {
            *chosen = text;
        }
    };
    choose(cylinder.capacity, m_page->capacities, &m_capacity, m_capacityOther);
    choose(cylinder.supplier, m_page->suppliers, &m_supplier, m_supplierOther);
}

QWidget *GasFormScreen::buildPage()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("gas-form"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(0);
    auto *codeCaption =
        new KKitLabel(S::t(QStringLiteral("gas_code")), field_pages_type::kGasFormCodeCaptionPx,
                      QFont::DemiBold, KTone::kSlate700);
    column->addWidget(codeCaption);
    column->addSpacing(4);
    // Takes the field over from its former parent. setParent hides a widget, so the show below is
    // needed.
    m_code->setParent(content);
    m_code->show();
    column->addWidget(m_code);
    column->addSpacing(14);

    // The chips get the address of the member and change it on each click, so the choice outlives
    // this content and save finds it there.
    column->addWidget(chips(QStringLiteral("gas-form-type"), S::t(QStringLiteral("gas_type")),
                            m_page->gasTypes, &m_gasType, nullptr));
    column->addWidget(chips(QStringLiteral("gas-form-capacity"),
                            S::t(QStringLiteral("gas_capacity")), m_page->capacities, &m_capacity,
                            m_capacityOther));
    column->addWidget(chips(QStringLiteral("gas-form-supplier"),
                            S::t(QStringLiteral("gas_supplier")), m_page->suppliers, &m_supplier,
                            m_supplierOther));
    column->addWidget(chips(QStringLiteral("gas-form-status"), S::t(QStringLiteral("gas_status")),
                            m_page->statuses, &m_status, nullptr));

    // This holder stays in place while setPhoto swaps the row inside it, so a new photo does not
    // rebuild the form or disturb what was typed.
    auto *photoHost = new QWidget;
    photoHost->setObjectName(QStringLiteral("gas-form-photo-row"));
    auto *photoLayout = new QVBoxLayout(photoHost);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    m_photoHost = photoHost;
    photoLayout->addWidget(photoRow());
    column->addWidget(photoHost);
    column->addSpacing(20);

    auto *save = new QPushButton(KIcons::named(QStringLiteral("save"), Qt::white),
                                 S::t(QStringLiteral("v18_save")));
    save->setObjectName(QStringLiteral("gas-form-save"));
    save->setProperty("kind", QStringLiteral("filled"));
    save->setMinimumHeight(46);
    connect(save, &QPushButton::clicked, this,
            [this] { kDetach(this->save(), QStringLiteral("saving a gas cylinder")); });
    m_save = save;
    column->addWidget(save);
    column->addStretch(1);
    // A rebuild during a save creates a fresh, enabled button; this passes the current state on
    // and must follow the assignment of m_save.
    setBusy(m_busy);
    return content;
}

// Builds a titled group of chips of which at most the one matching `*chosen` is checked. `chosen`
// must outlive the returned box; a non-null `other` adds a further chip and shows that field while
// it is selected.
QWidget *GasFormScreen::chips(const QString &name, const QString &caption,
                              const QList<GasChoice> &choices, QString *chosen, QLineEdit *other)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(6);
    auto *title =
        new KKitLabel(caption, field_pages_type::kGasFormTitlePx, QFont::Bold, KTone::kSlate900);
    column->addWidget(title);
    auto *wrap = new QWidget;
    auto *flow = new KFlowLayout(wrap, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // Pairs each chip with the key it stands for; the handlers below keep their own copies.
    QList<std::pair<QPushButton *, QString>> all;
    const auto add = [&](const QString &key, const QString &label, const QString &chipName) {
        auto *chip = new QPushButton(label);
        chip->setObjectName(chipName);
        chip->setProperty("kRole", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setAccessibleName(caption + QStringLiteral(": ") + label);
        flow->addWidget(chip);
        all.append({chip, key});
    };
    for (int i = 0; i < choices.size(); ++i)
        add(choices.at(i).key, choices.at(i).label, name + QStringLiteral("-%1").arg(i));
    if (other)
        add(QString::fromLatin1(kOther), S::t(QStringLiteral("gas_other")),
            name + QStringLiteral("-other"));
    column->addWidget(wrap);
    if (other) {
        // Moves the long-lived field into this group; its visibility is settled by the paint call
        // at the end.
        other->setParent(box);
        column->addWidget(other);
    }
    // Captures by value, since the click handlers run long after this function has returned;
    // `chosen` still points at the screen's member.
    const auto paint = [all, chosen, other] {
        // Sets every chip, not just the clicked one: a checkable button toggles itself, so a
        // second click on the selected chip would otherwise leave it unchecked.
        for (const auto &[chip, key] : all)
            chip->setChecked(*chosen == key);
        if (other)
            other->setVisible(*chosen == QLatin1String(kOther));
    };
    for (const auto &[chip, key] : all) {
        // With the box as context, the connection ends when the box is destroyed.
        connect(chip, &QPushButton::clicked, box, [chosen, key, paint] {
            *chosen = key;
            paint();
        });
    }
    // Shows the initial choice; it comes after the field has its new parent, because setParent
    // would hide it again.
    paint();
    return box;
}

// Builds the row from m_photo and m_thumb as they are now. It does not update itself, so setPhoto
// replaces it.
QWidget *GasFormScreen::photoRow()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (m_photo) {
        auto *thumb = new QLabel;
        thumb->setObjectName(QStringLiteral("gas-form-thumb"));
        thumb->setFixedSize(gf::kThumb, gf::kThumb);
        thumb->setAlignment(Qt::AlignCenter);
        // A null thumbnail means the picture is still being read or could not be read; both show a
        // half-size icon.
        if (m_thumb.isNull())
            thumb->setPixmap(KIcons::named(QStringLiteral("image"), KTone::kSlate400)
                                 .pixmap(gf::kThumb / 2, gf::kThumb / 2));
        else
            thumb->setPixmap(QPixmap::fromImage(m_thumb));
        line->addWidget(thumb);
    }
    const QString text = m_photo ? gf::fileName(*m_photo) : S::t(QStringLiteral("gas_photo"));
    auto *button =
        new QPushButton(KIcons::named(QStringLiteral("add_a_photo"), KTone::kBlue600), QString());
    button->setObjectName(QStringLiteral("gas-form-photo"));
    button->setProperty("kind", QStringLiteral("outlined"));
    button->setAccessibleName(text);
    button->setMinimumHeight(44);
    button->setMinimumWidth(0);
    // The text may be a long file name. Ignoring its width lets the row's stretch size the button
    // instead of the name widening the page.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setText(text);
    button->setProperty("gas-full-text", text);
    connect(button, &QPushButton::clicked, this,
            [this] { kDetach(pickPhoto(), QStringLiteral("choosing a gas cylinder photo")); });
    line->addWidget(button, 1);
    return row;
}

QCoro::Task<void> GasFormScreen::pickPhoto()
{
    // The screen may be destroyed while the picker is open; the pointer then turns null and the
    // member access below is skipped.
    QPointer<GasFormScreen> self(this);
    QCoro::Task<std::optional<QString>> picking = v18pickPhoto(QPointer<QWidget>(this));
    const std::optional<QString> picked = co_await std::move(picking);
    // Leaving the picker without a choice keeps the earlier photo.
    if (!self || !picked)
        co_return;
    setPhoto(*picked);
}

// Records the photo, swaps the row at once to show its name, then starts reading the thumbnail.
void GasFormScreen::setPhoto(const QString &path)
{
    m_photo = path;
    // Drops the former thumbnail, so the new name is not shown beside the old picture while
    // reading goes on.
    m_thumb = QImage();
    // Before the first build there is no row to replace; photoRow picks the photo up later.
    if (m_photoHost) {
        auto *layout = m_photoHost->layout();
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                // Out of the page at once: the row's new button is the page's only one.
                old->hide();
                old->setParent(nullptr);
                old->deleteLater();
            }
            // takeAt hands the item over to the caller. Deleting it does not delete the widget,
            // which is dealt with above.
            delete item;
        }
        // Reads m_photo and m_thumb, so both must be set by now.
        layout->addWidget(photoRow());
    }
    kDetach(showThumb(path), QStringLiteral("reading a gas cylinder photo"));
}

// `path` is taken by value, so the coroutine's own copy survives the wait and can be compared
// afterwards.
QCoro::Task<void> GasFormScreen::showThumb(QString path)
{
    QPointer<GasFormScreen> self(this);
    // The picture is read and scaled off the UI thread.
    QFuture<QImage> reading =
        QtConcurrent::run([path] { return gf::roundedThumb(path, gf::kThumb); });
    const QImage thumb = co_await reading;
    // Drops a late answer: if A is picked and then B, the reading of A may end last, but m_photo
    // is B by then and A's picture is discarded.
    if (!self || !m_photo || *m_photo != path || !m_photoHost)
        co_return;
    // Kept for later rebuilds of the row; a null result is stored too, and the icon stays.
    m_thumb = thumb;
    if (auto *label = m_photoHost->findChild<QLabel *>(QStringLiteral("gas-form-thumb"))) {
        if (!thumb.isNull())
            label->setPixmap(QPixmap::fromImage(thumb));
    }
}

// Keeps the flag apart from the button, since there may be no button yet; buildPage applies it to
// the one it makes.
void GasFormScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_save)
        m_save->setEnabled(!busy);
}

QCoro::Task<void> GasFormScreen::save()
{
    // Ignores a click while a save is running and before the first answer has been read.
    if (m_busy || !m_page)
        co_return;
    QPointer<GasFormScreen> self(this);
    // Set before the first wait, so a second click cannot start another request.
    setBusy(true);
    KMultipartForm form;
    form.addField(QStringLiteral("action"),
                  m_id < 1 ? QStringLiteral("create_cylinder") : QStringLiteral("update_cylinder"));
    if (m_id > 0)
        form.addField(QStringLiteral("cylinder_id"), QString::number(m_id));
    // All values are copied into the form before the wait, so typing during the upload does not
    // change what is sent.
    form.addField(QStringLiteral("cylinder_code"), m_code->text().trimmed());
    form.addField(QStringLiteral("gas_type"), m_gasType);
    // With the extra chip selected this is kOther itself, and the typed value travels in
    // capacity_other. That field is sent in either case, so it may hold text left from an earlier
    // choice; the supplier pair works alike.
    form.addField(QStringLiteral("capacity_label"), m_capacity);
    form.addField(QStringLiteral("capacity_other"), m_capacityOther->text().trimmed());
    form.addField(QStringLiteral("supplier_name"), m_supplier);
    form.addField(QStringLiteral("supplier_other"), m_supplierOther->text().trimmed());
    form.addField(QStringLiteral("status"), m_status);
    // Without a newly picked photo the request has no photo part.
    if (m_photo)
        v18file(form, QStringLiteral("photo"), *m_photo);
    QCoro::Task<kjson::Object> sending = KApi::instance().postMultipart(
        area::field_pages::endpoints::kGasPage.url(), std::move(form));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(sending));
    // The screen may have been closed during the upload; nothing of it may be touched then.
    if (!self)
        co_return;
    if (answer.ok()) {
        // The message comes before the pop, while this screen is still in place to serve as its
        // context.
        v18snack(this, S::t(QStringLiteral("v18_saved")));
        setBusy(false);
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop(QVariant(true));
        co_return;
    }
    // On failure the page stays open with its entries, and the button is enabled again for another
    // try.
    v18snack(this, v18err(answer.failure()), false);
    setBusy(false);
}

} // namespace area::field_pages
