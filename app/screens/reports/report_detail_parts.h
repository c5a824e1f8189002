#pragma once

#include "ui/kit/tappable.h"

#include "core/json.h"
#include "screens/reports/model/report_detail_page.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

class QPushButton;

/// Small views the report detail page is made of. UI thread.

/// A link as underlined blue text on at most two lines, cut with "…"; a tap emits `clicked`.
class RdetLinkLabel final : public KTappable {
    Q_OBJECT
public:
    explicit RdetLinkLabel(QString url, QWidget *parent = nullptr);

    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QStringList lines(int width) const;
    QString m_url;
};

/// A rounded box drawn in a fill and a border colour (painted: a long conversation of boxes
/// stays cheap to build, which style sheets are not).
class RdetBox final : public QWidget {
    Q_OBJECT
public:
    RdetBox(const QString &key, QColor fill, QColor border, int radius = 12,
            QWidget *parent = nullptr);

    [[nodiscard]] QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};

/// A box of the page: `RdetBox` as a plain widget pointer.
[[nodiscard]] inline QWidget *rdetBox(const QString &key, const QColor &fill, const QColor &border)
{
    return new RdetBox(key, fill, border);
}

/// A thin grey line between rows.
[[nodiscard]] QWidget *rdetDivider();

/// A push button of the page: filled in `colour` (white text) or outlined in it, at least
/// `minHeight` high. `label` is plain text.
[[nodiscard]] QPushButton *rdetButton(const QString &label, const QString &icon,
                                      const QColor &colour, bool filled, const QString &key,
                                      int minHeight = 40);

class KReaderTranslationToggle;
class RAvatar;

/// One comment of the conversation, painted as a single widget: the bubble, the author's
/// initial (or photo), name and time, and the word-wrapped text, laid out once per width. Only
/// the translation switch (when the text has an original) and the attachments (`files`, taken
/// over) are child widgets. The text is not selectable: a right click, or the copy key while the
/// comment has focus, copies it. objectName "report-detail-comment". UI thread.
class RdetComment final : public QWidget {
    Q_OBJECT
public:
    RdetComment(const ReportDetailEntry &item, QWidget *files, QWidget *parent = nullptr);
    ~RdetComment() override;

    /// The text as shown now (the translation or the original).
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool showOriginal() const { return m_showOriginal; }
    [[nodiscard]] KReaderTranslationToggle *toggle() const { return m_toggle; }
    [[nodiscard]] QWidget *files() const { return m_files; }
    /// Puts the shown text on the clipboard.
    void copyText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Text;
    void setShowOriginal(bool showOriginal);
    void refreshFonts();
    void place();
    [[nodiscard]] int headHeight() const;

    kjson::Object m_item;
    bool m_hasText;
    bool m_mine;
    bool m_showOriginal = false;
    QString m_name;
    QString m_at;
    QString m_initial;
    std::unique_ptr<Text> m_text;
    QFont m_nameFont;
    QFont m_atFont;
    QFont m_initialFont;
    RAvatar *m_avatar = nullptr;
    KReaderTranslationToggle *m_toggle = nullptr;
    QWidget *m_files = nullptr;
};

/// A status change of the conversation, painted as one widget: a tinted box with the swap icon,
/// who changed it, an arrow, the new status (word-wrapped, in its colour) and the time.
/// objectName "report-detail-status-event". UI thread.
class RdetStatusEvent final : public QWidget {
    Q_OBJECT
public:
    explicit RdetStatusEvent(const ReportDetailEntry &item, QWidget *parent = nullptr);
    ~RdetStatusEvent() override;

    [[nodiscard]] QString actor() const { return m_actor; }
    [[nodiscard]] QString status() const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Text;
    void refreshFonts();
    /// The status text's room in a row `width` wide.
    [[nodiscard]] int statusRoom(int width) const;

    QColor m_colour;
    QString m_actor;
    QString m_at;
    std::unique_ptr<Text> m_status;
    QFont m_boldFont;
    QFont m_plainFont;
    QFont m_atFont;
};
