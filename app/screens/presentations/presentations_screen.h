#pragma once

#include "core/json.h"
#include "screens/presentations/model/presentations_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

class QGridLayout;
class QPushButton;

/// The decks the workspace offers, as a grid of cards (3 columns from 1300 pixels, 2 from 760,
/// else 1; 300 pixels tall): a picture area (the deck's colours, its preview, its title), the
/// subtitle, and "Full screen (TV)" and "Open", which push the deck player in kiosk mode or in
/// a window. The bar's PT, JP and EN buttons switch the screen's language (not stored). The
/// list comes from `PresentationStore`: a stored copy shows under an offline banner with a
/// retry; each card shows the progress of saving its deck for offline use while it runs.
/// F5 / Ctrl+R, pulling past the top and the retry buttons reload; the newest load wins.
/// Owned by its navigator page; UI thread.
class PresentationsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit PresentationsScreen(QWidget *parent = nullptr);
    ~PresentationsScreen() override;

    /// The text `key` in the screen's language, else English, else the key.
    [[nodiscard]] QString t(const QString &key) const;
    /// "pt", "jp" and "en" stay; any other code is "en".
    [[nodiscard]] static QString normal(const QString &lang);
    /// A text value in `lang`: an object's entry for it, else "en", "pt", "jp"; a plain
    /// value's text; none the empty text.
    [[nodiscard]] static QString tr(const kjson::Value *value, const QString &lang);
    /// Columns of the grid at `width`.
    [[nodiscard]] static int columnsFor(int width);

    [[nodiscard]] const QString &lang() const { return m_lang; }
    void setLang(const QString &lang);
    [[nodiscard]] const QList<DxDeckSummary> &decks() const { return m_decks; }
    [[nodiscard]] bool offlineCopy() const { return m_offlineCopy; }
    [[nodiscard]] const QString &error() const { return m_error; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayGrid();
    [[nodiscard]] QWidget *card(const DxDeckSummary &deck);
    void open(const QString &slug, bool kiosk);

    KScreenFrame m_frame;
    QString m_lang;
    QList<DxDeckSummary> m_decks;
    bool m_offlineCopy = false;
    QString m_error;
    QList<QPushButton *> m_langButtons;
    QPointer<QWidget> m_gridHost;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_cards;
    int m_columns = 0;
};
