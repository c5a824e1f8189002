#pragma once

#include "core/json.h"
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

/// Readers of reply-card maps. None of them fails on a value of another kind.
namespace rcard {
/// A list's trimmed, non-empty texts, or a single text as a one-element list.
[[nodiscard]] QStringList texts(const kjson::Value *value);
/// A colour written as 6 (red, green, blue) or 8 (alpha first) hexadecimal digits, with or
/// without "#"; `fallback` for any other text.
[[nodiscard]] QColor hexColor(const QString &text, const QColor &fallback);
} // namespace rcard

/// The card of a message when it carries one with at least one tab map; else nothing.
[[nodiscard]] std::optional<kjson::Object> reportCardOf(const kjson::Object &message);
/// The attachment numbers (at least 1) that a card's media duplicate; none without a card.
[[nodiscard]] QSet<qint64> reportCardMediaIds(const kjson::Object *card);
/// The message's attachments that its card does not already show, in their order.
[[nodiscard]] QList<kjson::Object> reportCardOtherAttachments(const kjson::Object &message);
/// The viewer items of a card's media: names default to "image.png" / "video.mp4" and get
/// ".png" / ".mp4" when their extension is not one the viewer reads; pictures carry the
/// bearer only to the workspace's own host.
[[nodiscard]] QList<KViewerItem> reportCardViewerItems(const QList<kjson::Object> &media);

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
    using OpenMedia = std::function<void(QWidget *context, QList<kjson::Object> media, int index)>;
    static void setOpenMedia(OpenMedia open);
    static void openMedia(QWidget *context, QList<kjson::Object> media, int index);

    ReportReplyCard(kjson::Object card, QString lang, QWidget *actions = nullptr,
                    KBrightness brightness = KBrightness::light, QWidget *parent = nullptr);

    /// New card data (the conversation was reloaded): the chosen version stays while the card
    /// still has it.
    void setCard(kjson::Object card);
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
    [[nodiscard]] kjson::Object activeTab() const;
    [[nodiscard]] QString label(const QString &name) const;
    [[nodiscard]] QString captionFor(const kjson::Object &item) const;
    QWidget *section(const QString &name, QWidget *content, const QColor &accent);
    QWidget *list(const QStringList &items, bool numbered, const QColor &marker);
    QWidget *collapsible(const QString &name, const QString &icon, bool open, QWidget *content,
                         std::function<void()> onToggle);

    kjson::Object m_card;
    QString m_lang;
    QString m_tab;
    bool m_undoOpen = false;
    bool m_technicalOpen = false;
    bool m_dark = false;
    QPointer<QWidget> m_actions;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
};
