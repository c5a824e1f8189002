#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <functional>

class KActionButton;
class KLoading;
class KMediaStudioState;
class QComboBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

/// The print-media studio (route "media_studio"; the route's `template`, `size`, `pair`,
/// `second` and `lang` start it): a header with the model count and the document language
/// ("media-language-<lang>"), the library tree of the server's models ("media-model-<key>"),
/// the server's PDF preview of the current choice and the inspector with the settings of the
/// selected model's family (catalog models, library documents, cards), its preview, print,
/// reset and card buttons. Every text but the loading title is the page's. Changes mark the
/// preview stale until it is rendered again; printing renders first when needed and opens
/// `KPdfPreviewPage`.
///
/// The panels are laid out by the body's width (three side by side above 1260, the inspector
/// below the other two above 850, else stacked) at the window's height less 180, within 420
/// to 1100. Only the newest load shows; a failed first load shows the failed-load pane, a
/// failed reload keeps the page. Owned by its navigator page; UI thread.
class MediaStudioScreen final : public KScreen {
    Q_OBJECT
public:
    enum class Layout { Wide, Middle, Stacked };

    explicit MediaStudioScreen(kjson::Object args = {}, QWidget *parent = nullptr);
    ~MediaStudioScreen() override;

    [[nodiscard]] KMediaStudioState &state() const { return *m_state; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] Layout layout() const { return m_layout; }

    [[nodiscard]] static Layout layoutOf(int bodyWidth);
    [[nodiscard]] static int panelHeight(int windowHeight);
    /// The widest a preview page may be for each pixel of panel height less 32.
    [[nodiscard]] static double pageRatio(bool a5Pair, bool card);

    /// Prints the choice as `output` ("pdf", or "sheet" for a sheet of cards): renders it when
    /// the output is not "pdf" or the preview is stale, else takes the shown PDF; opens the
    /// print page over the studio and completes when it closes (at once when there is
    /// nothing to print).
    QCoro::Task<void> print(QString output = QStringLiteral("pdf"));
    /// Opens the studio's web page for calibrating the card printer.
    void webCard();
    /// Starts a render of the current choice.
    void previewNow();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    [[nodiscard]] QWidget *buildHeader();
    [[nodiscard]] QWidget *buildLibrary(bool ownScroll);
    void renderTree();
    [[nodiscard]] QWidget *buildPreview();
    void refreshPreview();
    [[nodiscard]] QWidget *buildInspector(bool ownScroll);
    void renderInspector();
    void refreshButtons();
    void onLeaf(const QString &key);
    /// Runs `update` as a change of the choice and shows the inspector anew.
    void changeShown(const std::function<void()> &update);

    // Inspector parts (media_studio_settings_panel.cpp).
    void addCatalogSettings(QVBoxLayout *column);
    void addDocSettings(QVBoxLayout *column);
    void addCardSettings(QVBoxLayout *column);
    [[nodiscard]] QWidget *sizePicker();
    [[nodiscard]] QWidget *textField(const QString &key, const QString &label, int maxLength,
                                     int minLines);
    [[nodiscard]] QWidget *numberField(const QString &key, const QString &label);
    [[nodiscard]] QWidget *selectBox(const QString &id, const QString &label, const QString &value,
                                     const QList<std::pair<QString, QString>> &options,
                                     std::function<void(const QString &)> onChange);
    KActionButton *button(const QString &label, const QString &icon, std::function<void()> action,
                          const QString &id, bool primary = false);

    // The page's text tables.
    [[nodiscard]] QString c(std::string_view key) const;
    [[nodiscard]] QString b(std::string_view key) const;
    [[nodiscard]] QString cl(std::string_view key) const;
    [[nodiscard]] QString l(std::string_view key) const;
    [[nodiscard]] QString cal(std::string_view key) const;

    KScreenFrame m_frame;
    KMediaStudioState *m_state;
    Layout m_layout = Layout::Stacked;
    int m_panelHeight = 0;
    QPointer<QWidget> m_treeHost;
    QPointer<QWidget> m_inspectorHost;
    QPointer<QWidget> m_previewPanel;
    QPointer<QLabel> m_previewTitle;
    QPointer<KLoading> m_previewBar;
    QPointer<KActionButton> m_staleButton;
    QPointer<QWidget> m_previewBody;
    QPointer<QWidget> m_previewContent;
    QPointer<QWidget> m_updateButton;
    QList<QPointer<QWidget>> m_busyButtons;
};
