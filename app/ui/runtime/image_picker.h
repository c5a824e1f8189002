#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QTemporaryDir;
class QWidget;

/// Where a picked image comes from.
enum class KImageSource {
    Camera,  ///< a picture taken now (the file dialog stands in on a computer without camera)
    Library, ///< an image file the user already has
};

/// How a picked image is stored.
struct KImagePickOptions {
    /// The widest the stored image gets; a narrower picture is never enlarged.
    int maxWidth = 1600;
    /// JPEG quality, 0 to 100.
    int quality = 80;
    /// The highest the stored image gets (0: no limit); the picture keeps its aspect, so with
    /// both limits it fits into maxWidth × maxHeight.
    int maxHeight = 0;
    /// The camera source prefers a camera facing the user (a selfie) when the computer has one.
    bool frontCamera = false;
};

/// A picked image that cannot be used (unreadable, not a picture, not writable). `what()` is
/// the user-facing text in the session's language.
class KImagePickError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    [[nodiscard]] QString text() const { return QString::fromUtf8(what()); }
};

/// Lets a form take one picture or pick one image, and keeps it as a JPEG of bounded width in a
/// private temporary folder (owner-only) that is removed with the picker, so the form that owns
/// it leaves nothing behind when it closes.
///
/// The photo library is the program's file picker (`KFilePicker`, pictures only). The camera is
/// a full-window capture page over Qt Multimedia when the computer has a video input, else the
/// file picker stands in. Tests replace the camera with `setTestCamera` and inject the file
/// picker as usual.
///
/// Owned by its form (a QObject child); UI thread. `pick` completes once the user has chosen or
/// cancelled, without a nested event loop; the caller re-checks its own guard afterwards.
class KImagePicker final : public QObject {
    Q_OBJECT
public:
    /// A camera as tests see it: takes one picture over `host`, nothing when cancelled.
    using Capture = std::function<QCoro::Task<std::optional<QImage>>(QWidget *host)>;

    explicit KImagePicker(QObject *parent = nullptr);
    ~KImagePicker() override;

    /// Asks for one image from `source`; completes with the path of the stored JPEG, or nothing
    /// when the user cancelled. Throws `KImagePickError` when the image cannot be used.
    QCoro::Task<std::optional<QString>> pick(QWidget *host, KImageSource source,
                                             KImagePickOptions options = {});

    /// Asks the photo library for several images and keeps the first `limit` of them, each
    /// stored as by `pick` off the UI thread; completes with the stored JPEGs in the order
    /// chosen (none when cancelled). A file that is no readable picture is left out. Throws
    /// `KImagePickError` when the folder cannot be made.
    QCoro::Task<QStringList> pickSeveral(int limit, KImagePickOptions options = {});

    /// The private folder the images are stored in (created on the first pick; empty before).
    [[nodiscard]] QString folder() const;

    /// Whether the camera source takes a picture (a video input exists, or a test camera).
    [[nodiscard]] static bool hasCamera();
    /// Tests: replaces the platform camera. `present` false makes the camera source use the
    /// file picker; true uses `capture`. nullopt restores the platform camera.
    static void setTestCamera(std::optional<bool> present, Capture capture = {});

    /// Reads `source` (turned upright as its orientation tag says), scales it down to at most
    /// `options.maxWidth` pixels wide and writes it as JPEG into `folder`. Returns the new
    /// file's path; throws `KImagePickError`. Any thread.
    [[nodiscard]] static QString storeFile(const QString &source, const QString &folder,
                                           const KImagePickOptions &options);
    /// The same for a picture already in memory (a camera capture).
    [[nodiscard]] static QString storeImage(QImage image, const QString &folder,
                                            const KImagePickOptions &options);

private:
    QString ensureFolder();
    QCoro::Task<std::optional<QString>> chooseFile();
    static QCoro::Task<std::optional<QImage>> captureWithCamera(QWidget *host, bool frontCamera);

    std::unique_ptr<QTemporaryDir> m_dir;
};
