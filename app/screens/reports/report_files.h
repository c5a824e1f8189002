#pragma once

#include "core/json.h"
#include "core/multipart_form.h"
#include "core/picked_file.h"
#include "screens/reports/model/report_attachment.h"
#include "ui/kit/picked_files.h"
#include "ui/kit/tappable.h"
#include "viewers/viewer_item.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KLucide;
class KTappable;
class QToolButton;

/// Files of reports: the rows of the files a report already has on the server, and the opening
/// of a report's file or message attachment in the document viewer (the picking and the strip of
/// picked files are ui/kit/picked_files.h). Views and functions of the UI thread.

/// One file a report has on the server: its icon, name, size line and an eye. A tap opens it in the
/// viewer when it can be opened; otherwise the row takes no taps.
class RFileRow final : public KTappable {
    Q_OBJECT
public:
    explicit RFileRow(ReportAttachment file, QWidget *parent = nullptr);

    [[nodiscard]] const QString &name() const { return m_name; }
    /// `fmtSize` of a numeric `size`, else `size` as text; "" shows no line.
    [[nodiscard]] const QString &sizeLine() const { return m_size; }
    [[nodiscard]] bool opens() const { return m_opens; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QStringList nameLines(int width) const;
    [[nodiscard]] QFont nameFont() const;
    [[nodiscard]] QFont sizeFont() const;

    ReportAttachment m_file;
    QString m_name;
    QString m_size;
    bool m_opens = false;
};

/// The name of an attachment's PDF rendition: the name without its extension, then ".pdf".
[[nodiscard]] QString reportPdfName(const QString &name);

/// The viewer items of an attachment: its PDF rendition first when it has one, then the file
/// itself. Bytes come from the native addresses before the web ones; the bearer goes only to
/// the workspace's own host.
[[nodiscard]] QList<KViewerItem> reportAttachmentItems(const ReportAttachment &attachment);

/// Opens an attachment in the document viewer on the program's root navigator, its PDF
/// rendition first; nothing when it has no address. Returns at once.
void openReportAttachment(QWidget *context, const ReportAttachment &attachment);
/// Makes `tap` open `attachment` when tapped, when it can be opened; else it does not react.
void reportAttachmentTap(KTappable *tap, ReportAttachment attachment);
