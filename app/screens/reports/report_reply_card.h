#pragma once

#include "screens/reports/model/report_card.h"
#include "ui/theme/brightness.h"
#include "viewers/viewer_item.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

/// The viewer items of a card's media: names default to "image.png" / "video.mp4" and get
/// ".png" / ".mp4" when their extension is not one the viewer reads; pictures carry the
/// bearer only to the workspace's own host.
[[nodiscard]] QList<KViewerItem> reportCardViewerItems(const QList<ReportCardMedia> &media);

/// A structured reply inside a report message: the coloured state header, one chip per
/// language version, the chosen version's summary, changes, test steps, open points, undo
/// instructions, a gallery of screenshots and videos and the collapsible technical note, then
/// `actions` (taken over) under a line. Fallback texts in `lang`; section headings from the
/// version's own `labels` first. Loads nothing itself; media open through `openMedia`.
/// Owned by its conversation; UI thread.
class ReportReplyCard final : public QWidget {
    Q_OBJECT
public:
    /// Opens a card's media list at a position; replaceable (tests). The default pushes the
    /// file viewer with `reportCardViewerItems`.
    using OpenMedia =
        std::function<void(QWidget *context, QList<ReportCardMedia> media, int index)>;
    static void setOpenMedia(OpenMedia open);
    static void openMedia(QWidget *context, QList<ReportCardMedia> media, int index);

    ReportReplyCard(ReportCard card, QString lang, QWidget *actions = nullptr,
                    KBrightness brightness = KBrightness::light, QWidget *parent = nullptr);

    /// New card data (the conversation was reloaded): the chosen version stays while the card
    /// still has it.
    void setCard(ReportCard card);
    /// Shows another version (no effect for a code no tab has).
    void selectTab(const QString &code);
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] bool undoOpen() const { return m_undoOpen; }
    [[nodiscard]] bool technicalOpen() const { return m_technicalOpen; }
    void toggleUndo();
    void toggleTechnical();

    /// The gallery's columns for a width: 4 from 560, 3 from 300, else 2.
    [[nodiscard]] static int galleryColumns(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    [[nodiscard]] QString initialTab() const;
    [[nodiscard]] const ReportCardTab &activeTab() const;
    [[nodiscard]] QString label(const QString &name) const;
    QWidget *section(const QString &name, QWidget *content, const QColor &accent);
    QWidget *list(const QStringList &items, bool numbered, const QColor &marker);
    QWidget *collapsible(const QString &name, const QString &icon, bool open, QWidget *content,
                         std::function<void()> onToggle);

    ReportCard m_card;
    QString m_lang;
    QString m_tab;
    bool m_undoOpen = false;
    bool m_technicalOpen = false;
    bool m_dark = false;
    QPointer<QWidget> m_actions;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
};
