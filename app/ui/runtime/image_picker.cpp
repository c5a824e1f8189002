/*
 * Turns a camera picture or chosen files into JPEGs in the picker's own temporary folder. `pick`
 * gets either an image from the capture page or a path from the file dialog, then `storeImage` or
 * `storeFile` does the slow work in a worker thread; `pickSeveral` does the same for a list of
 * files. The folder is made on the UI thread before the worker starts, and the worker gets copies
 * of the values it needs, not the picker. The picker may be destroyed during a wait, so both
 * coroutines check a guard after each one before they touch a member.
 */
#include "ui/runtime/image_picker.h"

#include "core/file_picker.h"
#include "l10n/s.h"
#include "ui/modules/media_port.h"
#include "ui/modules/module_loader.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

// `present` overrides the answer of `hasCamera`, and `capture` replaces the capture page. With
// `present` true and no `capture`, `pick` still opens the real page.
struct ImagePickerTestCamera {
    std::optional<bool> present;
    KImagePicker::Capture capture;
};

ImagePickerTestCamera &imagePickerTestCamera()
{
    static ImagePickerTestCamera camera;
    return camera;
}

// The text is looked up when the error is made, and `toStdString` gives UTF-8, which is what
// `KImagePickError::text` reads back.
KImagePickError imagePickFailure(const char *key)
{
    return KImagePickError(S::t(QString::fromLatin1(key)).toStdString());
}

/// The capture page: the camera's live picture over the whole window, "Take picture" and
/// "Cancel". Closes its overlay with true once a picture was taken (kept in `taken`).
class ImagePickerCameraPage final : public QWidget {
public:
    ImagePickerCameraPage(std::shared_ptr<QImage> taken, bool frontCamera,
                          QWidget *parent = nullptr)
        : QWidget(parent), m_taken(std::move(taken))
    {
        setObjectName(QStringLiteral("image-picker-camera"));
        setAutoFillBackground(true);
        QPalette dark = palette();
        dark.setColor(QPalette::Window, Qt::black);
        setPalette(dark);

        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                   KTheme::kSpaceL);
        column->setSpacing(KTheme::kSpaceM);
        KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
        // Without the media module a plain widget takes the preview's place, so the layout and the
        // failure note work the same way.
        QWidget *preview = media ? media->cameraPreview() : new QWidget;
        preview->setObjectName(QStringLiteral("image-picker-preview"));
        column->addWidget(preview, 1);
        m_note = new QLabel;
        m_note->setTextFormat(Qt::PlainText);
        m_note->setAlignment(Qt::AlignCenter);
        m_note->setStyleSheet(QStringLiteral("color: white;"));
        m_note->hide();
        column->addWidget(m_note);

        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceM);
        row->addStretch(1);
        auto *cancel = new QPushButton(S::t(QStringLiteral("image_pick_cancel")));
        cancel->setObjectName(QStringLiteral("image-picker-cancel"));
        connect(cancel, &QPushButton::clicked, this,
                [this] { KOverlayHost::close(this, std::nullopt); });
        row->addWidget(cancel);
        m_shoot = new QPushButton(KIcons::named(QStringLiteral("photo_camera"), Qt::white),
                                  S::t(QStringLiteral("image_pick_take")));
        m_shoot->setObjectName(QStringLiteral("image-picker-take"));
        // Stays off until the camera reports that it is ready, so no click can ask for a picture
        // before that.
        m_shoot->setEnabled(false);
        row->addWidget(m_shoot);
        row->addStretch(1);
        column->addLayout(row);

        KCameraPort::Events events;
        events.readyForCapture = [this](bool ready) { m_shoot->setEnabled(ready); };
        // The picture is stored before the overlay closes, because `captureWithCamera` reads
        // `m_taken` once it hears of the closing.
        events.captured = [this](const QImage &image) {
            *m_taken = image;
            KOverlayHost::close(this, QVariant(true));
        };
        events.error = [this](const QString &) { fail(); };
        if (media)
            m_camera = media->camera(
                this, frontCamera ? KCameraPort::Facing::Front : KCameraPort::Facing::Any, preview,
                true, std::move(events));
        connect(m_shoot, &QPushButton::clicked, this, [this] {
            // Turned off at once so that a double click asks for one picture; the next ready
            // report turns it on again.
            m_shoot->setEnabled(false);
            if (m_camera)
                m_camera->capture();
        });
        // Started last, when the buttons, the note and the event handlers are all in place.
        if (m_camera)
            m_camera->start();
        else
            QTimer::singleShot(0, this, [this] { fail(); });
    }

    // The port silences the camera before it stops it: a stop may report an error.
    ~ImagePickerCameraPage() override = default;

private:
    // Leaves the page open with the note showing, so the user reads why there is no picture and
    // leaves with "Cancel".
    void fail()
    {
        m_note->setText(S::t(QStringLiteral("image_pick_camera_failed")));
        m_note->show();
        m_shoot->setEnabled(false);
    }

    // Shared with the waiting `captureWithCamera`, so the picture outlives this page.
    std::shared_ptr<QImage> m_taken;
    // Destroyed before the base class deletes the child widgets, so the preview handed to the port
    // still exists while the port goes.
    std::unique_ptr<KCameraPort> m_camera;
    QPushButton *m_shoot = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace

KImagePicker::KImagePicker(QObject *parent) : QObject(parent) {}

KImagePicker::~KImagePicker() = default;

QString KImagePicker::folder() const
{
    // Also empty when the folder could not be created.
    return m_dir && m_dir->isValid() ? m_dir->path() : QString();
}

QString KImagePicker::ensureFolder()
{
    // The folder is made once and shared by all picks of this picker. A failed attempt is kept
    // too: `m_dir` is then set but not valid, and each later call throws again.
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                QStringLiteral("/brisel-photo-XXXXXX"));
        if (m_dir->isValid())
            QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!m_dir->isValid())
        throw imagePickFailure("image_pick_unwritable");
    return m_dir->path();
}

bool KImagePicker::hasCamera()
{
    const ImagePickerTestCamera &test = imagePickerTestCamera();
    // A test's answer comes first, so the media module is not loaded for it.
    if (test.present)
        return *test.present;
    KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
    return media && media->videoInputCount() > 0;
}

void KImagePicker::setTestCamera(std::optional<bool> present, Capture capture)
{
    // Both values are replaced together: a call without `capture` also drops the one set before.
    imagePickerTestCamera() = {present, std::move(capture)};
}

QCoro::Task<std::optional<QString>> KImagePicker::pick(QWidget *host, KImageSource source,
                                                       KImagePickOptions options)
{
    // This coroutine can outlive the picker. The guard turns null when the picker is destroyed,
    // and the frame's own locals stay usable.
    QPointer<KImagePicker> guard(this);
    QString file;    // a chosen file, or
    QImage captured; // a picture taken
    if (source == KImageSource::Camera && hasCamera()) {
        // A copy held in this frame, so the function being awaited survives a `setTestCamera` call
        // made during the wait.
        const Capture capture = imagePickerTestCamera().capture;
        QCoro::Task<std::optional<QImage>> taking =
            capture ? capture(host) : captureWithCamera(host, options.frontCamera);
        std::optional<QImage> taken = co_await std::move(taking);
        if (!guard || !taken)
            co_return std::nullopt;
        captured = std::move(*taken);
    } else {
        QCoro::Task<std::optional<QString>> choosing = chooseFile();
        const std::optional<QString> chosen = co_await std::move(choosing);
        if (!guard || !chosen)
            co_return std::nullopt;
        file = *chosen;
    }
    // Runs here and not in the worker, as it changes `m_dir`. If it throws, the error reaches
    // whoever awaits `pick`.
    const QString folder = ensureFolder();
    // Read, scaled and written in a worker, as `pickSeveral` does: a huge picture never stops
    // the UI.
    QFuture<std::pair<QString, QString>> storing =
        QtConcurrent::run([file, captured, folder, options] {
            // The failure travels back as a value: a path with an empty text on success, an empty
            // path with the user's text on failure. The UI side turns the latter into an exception
            // again.
            try {
                const QString path = file.isEmpty() ? storeImage(captured, folder, options)
                                                    : storeFile(file, folder, options);
                return std::pair<QString, QString>(path, QString());
            } catch (const KImagePickError &error) {
                return std::pair<QString, QString>(QString(), error.text());
            }
        });
    const std::pair<QString, QString> stored = co_await storing;
    if (!guard) {
        // The picker (and its folder) went while the worker stored: no copy stays behind.
        if (!stored.first.isEmpty())
            QFile::remove(stored.first);
        // `rmdir` removes only an empty folder, so a file that another pick has yet to clear up is
        // not lost here.
        QDir().rmdir(folder);
        co_return std::nullopt;
    }
    if (stored.first.isEmpty())
        throw KImagePickError(stored.second.toStdString());
    co_return std::optional<QString>(stored.first);
}

QCoro::Task<QStringList> KImagePicker::pickSeveral(int limit, KImagePickOptions options)
{
    QPointer<KImagePicker> guard(this);
    // Nothing could be kept, so the dialog is not shown at all.
    if (limit <= 0)
        co_return QStringList();
    KPickOptions asked;
    asked.kind = KPickOptions::Kind::Images;
    asked.multiple = true;
    asked.title = S::t(QStringLiteral("image_pick_title"));
    QCoro::Task<KPickResult> asking = KFilePicker::pick(std::move(asked));
    const KPickResult result = co_await std::move(asking);
    if (!guard || result.files.isEmpty())
        co_return QStringList();
    // Cut before anything is read, so a file left out later is not replaced. With a limit of 3 and
    // five files chosen, an unreadable second file leaves two pictures, the first and the third.
    const QStringList chosen = result.files.mid(0, limit);
    const QString folder = ensureFolder();
    QFuture<QStringList> storing = QtConcurrent::run([chosen, folder, options] {
        QStringList stored;
        // One file after another in a single worker, which keeps the order of the choice.
        for (const QString &source : chosen) {
            try {
                stored.append(storeFile(source, folder, options));
            } catch (const KImagePickError &) {
                // Not a picture this build reads: left out, as a cancelled choice would be.
            }
        }
        return stored;
    });
    QStringList stored = co_await storing;
    if (!guard) {
        // The picker (and its folder) went while the worker stored: no copy stays behind.
        for (const QString &path : std::as_const(stored))
            QFile::remove(path);
        QDir().rmdir(folder);
        co_return QStringList();
    }
    co_return stored;
}

// Touches no member, so it needs no guard of its own; `pick` checks after awaiting it.
QCoro::Task<std::optional<QString>> KImagePicker::chooseFile()
{
    KPickOptions options;
    options.kind = KPickOptions::Kind::Images;
    options.title = S::t(QStringLiteral("image_pick_title"));
    QCoro::Task<KPickResult> asking = KFilePicker::pick(std::move(options));
    const KPickResult result = co_await std::move(asking);
    if (result.files.isEmpty())
        co_return std::nullopt;
    co_return std::optional<QString>(result.files.first());
}

QCoro::Task<std::optional<QImage>> KImagePicker::captureWithCamera(QWidget *host, bool frontCamera)
{
    // Without a host widget or an overlay host over it there is nowhere to show the page, and the
    // result is the same as a cancel.
    KOverlayHost *overlays = host ? KOverlayHost::of(host) : nullptr;
    if (!overlays)
        co_return std::nullopt;
    auto taken = std::make_shared<QImage>();
    KOverlayOptions options;
    options.objectName = QStringLiteral("image-picker-camera-surface");
    options.barrierDismissible = false;
    QCoro::Task<std::optional<QVariant>> shown =
        overlays->showFullWindow(new ImagePickerCameraPage(taken, frontCamera), std::move(options));
    const std::optional<QVariant> closed = co_await std::move(shown);
    // "Cancel" closes the overlay without a value. The image is checked as well, so a null picture
    // is never passed on as taken.
    if (!closed || taken->isNull())
        co_return std::nullopt;
    co_return std::optional<QImage>(*taken);
}

QString KImagePicker::storeFile(const QString &source, const QString &folder,
                                const KImagePickOptions &options)
{
    QImageReader reader(source);
    reader.setAutoTransform(true);
    // A small file may claim a huge canvas: past this many pixels (as the program's other
    // pictures) nothing is decoded.
    constexpr qint64 kMaxPixels = 100'000'000;
    // Asked of the reader before decoding. The product is formed in 64 bits: 50,000 × 50,000 is
    // 2,500,000,000, which would overflow an `int`. That picture is refused, while 12,000 × 8,000,
    // or 96,000,000 pixels, goes on. Turning the picture upright later swaps the sides but keeps
    // the count.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        throw imagePickFailure("image_pick_unreadable");
    QImage image = reader.read();
    if (image.isNull())
        throw imagePickFailure("image_pick_unreadable");
    return storeImage(std::move(image), folder, options);
}

QString KImagePicker::storeImage(QImage image, const QString &folder,
                                 const KImagePickOptions &options)
{
    if (image.isNull())
        throw imagePickFailure("image_pick_unreadable");
    // Width first, then height, each step keeping the aspect and only ever shrinking. With limits
    // of 1600 × 900, a 4000 × 3000 picture becomes 1600 × 1200 and then 1200 × 900. The second
    // step makes the width smaller still, so the first limit holds. A limit of 0 or less is
    // skipped.
    if (options.maxWidth > 0 && image.width() > options.maxWidth)
        image = image.scaledToWidth(options.maxWidth, Qt::SmoothTransformation);
    if (options.maxHeight > 0 && image.height() > options.maxHeight)
        image = image.scaledToHeight(options.maxHeight, Qt::SmoothTransformation);
    // JPEG has no transparency: a transparent picture lies on white, not on black.
    if (image.hasAlphaChannel()) {
        // Done after scaling, so only the pixels that are kept get painted.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        // The painter must let go of `flat` before the image is moved away.
        painter.end();
        image = std::move(flat);
    }
    // The random part keeps names apart when several pictures are stored within one millisecond.
    const QString path =
        folder + QStringLiteral("/photo-") + QString::number(QDateTime::currentMSecsSinceEpoch()) +
        u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".jpg");
    // Writes to a temporary file that takes the final name only in `commit`. When the encoder or
    // the commit fails, the throw below leaves no half-written picture under `path`.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw imagePickFailure("image_pick_unwritable");
    QImageWriter writer(&file, "jpeg");
    // Out-of-range values are pulled to the nearest end: 120 becomes 100 and -5 becomes 0.
    writer.setQuality(std::clamp(options.quality, 0, 100));
    if (!writer.write(image) || !file.commit())
        throw imagePickFailure("image_pick_unwritable");
    return path;
}
