// The studio's inspector: the settings of the selected model's family and its buttons.
#include "core/detach.h"
#include "nav/nav.h"
#include "screens/media_studio/media_studio_palette.h"
#include "screens/media_studio/media_studio_screen.h"
#include "screens/media_studio/media_studio_state.h"
#include "screens/media_studio/media_studio_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

namespace media_studio_inspector {

using namespace media_studio;

// `text` cut to `max` UTF-16 units, never between the two halves of a surrogate pair.
QString cut(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    int end = max;
    // With a limit of 3, a text of two letters and an emoji has four units; the third is the
    // emoji's first half, so the cut moves back to 2 and drops the whole emoji. The test for 0
    // keeps at() from index -1.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// A field under its small label.
QWidget *labelled(const QString &label, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(kKitText(label, media_studio_type::kFieldLabelPx, QFont::Normal, kHint));
    column->addWidget(field);
    return box;
}

} // namespace media_studio_inspector

// Makes a button in the studio's style without entering it in m_busyButtons; a caller whose button
// must rest during a render adds it there.
KActionButton *MediaStudioScreen::button(const QString &label, const QString &icon,
                                         std::function<void()> action, const QString &id,
                                         bool primary)
{
    // The icon is coloured when it is made, so code that changes the icon later has to pass the
    // colour again, as refreshButtons() does.
    const QColor ink = primary ? kCssColor(KCSS_WHITE) : media_studio::kBlue;
    auto *made =
        new KActionButton(KHeroAction{label, KIcons::named(icon, ink), std::move(action),
                                      primary ? KActionKind::Primary : KActionKind::Outline});
    made->setObjectName(id);
    made->setAccessibleName(label);
    made->setMinimumHeight(40);
    return made;
}

QWidget *MediaStudioScreen::selectBox(const QString &id, const QString &label, const QString &value,
                                      const QList<std::pair<QString, QString>> &options,
                                      std::function<void(const QString &)> onChange)
{
    using namespace media_studio_inspector;
    auto *combo = new QComboBox;
    // The name carries the chosen key, such as "media-paper-custom_a4", and is renewed at each
    // choice.
    combo->setObjectName(id + QLatin1Char('-') + value);
    combo->setAccessibleName(label);
    // Sizes the box by eight characters instead of its longest entry, so a long model name cannot
    // widen the panel; the tooltip gives the full text.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    // An empty list shows nothing, and a value that matches no key shows the first entry. Neither
    // calls `onChange`.
    int shown = options.isEmpty() ? -1 : 0;
    for (const auto &[key, text] : options) {
        combo->addItem(text, key);
        combo->setItemData(combo->count() - 1, text, Qt::ToolTipRole);
        if (key == value)
            shown = combo->count() - 1;
    }
    combo->setCurrentIndex(shown);
    // activated() comes from the user's choice only, so setting the index above does not count as
    // a change. It also fires when the same entry is picked again.
    connect(combo, &QComboBox::activated, combo,
            [combo, id, onChange = std::move(onChange)](int index) {
                const QString key = combo->itemData(index).toString();
                // The box is renamed before the callback runs, because `onChange` may rebuild the
                // panel that holds this box.
                combo->setObjectName(id + QLatin1Char('-') + key);
                onChange(key);
            });
    return labelled(label, combo);
}

QWidget *MediaStudioScreen::sizePicker()
{
    using namespace media_studio_inspector;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("media-sizes"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QPointer<MediaStudioScreen> self(this);
    for (const QString &size : {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5")}) {
        const bool chosen = m_state->size() == size;
        auto *chip = new KChipButton(size, chosen ? kSizeChipChosen : kSizeChip);
        if (chosen)
            chip->setChipIcon(KIcons::named(QStringLiteral("check"), kBlue));
        chip->setObjectName(QStringLiteral("media-size-") + size);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chip->setCursor(Qt::PointingHandCursor);
        // A size changes more than the preview: the inspector is rebuilt so that the check mark
        // moves and the pair option comes or goes with A5.
        connect(chip, &KChipButton::clicked, this, [self, size] {
            if (self)
                self->changeShown([state = &self->state(), size] { state->setSize(size); });
        });
        line->addWidget(chip);
    }
    line->addStretch(1);
    return row;
}

QWidget *MediaStudioScreen::textField(const QString &key, const QString &label, int maxLength,
                                      int minLines)
{
    using namespace media_studio_inspector;
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(QStringLiteral("media-field-") + key);
    edit->setAccessibleName(label);
    edit->setTabChangesFocus(true);
    // Filled before the signal is connected, so showing the stored text does not count as an edit.
    edit->setPlainText(m_state->field(key));
    // Applies the style now; otherwise the line height below could be measured with a font the
    // field will not use.
    edit->ensurePolished();
    const int line = QFontMetrics(edit->font()).lineSpacing();
    // The input style's padding (border included) and the document's own margin.
    const int frame = 2 * KTheme::kInputPadding + int(2 * edit->document()->documentMargin()) + 2;
    // The field starts at `minLines` and may grow by two. With a line of 16 pixels, a frame of 30
    // and `minLines` 3, it runs from 3 * 16 + 30 = 78 to 5 * 16 + 30 = 110.
    const int lowest = minLines * line + frame;
    const int highest = (minLines + 2) * line + frame;
    edit->setFixedHeight(lowest);
    KMediaStudioState *state = m_state;
    connect(edit, &QPlainTextEdit::textChanged, edit,
            [edit, state, key, maxLength, lowest, highest, line, frame] {
                // The limit is applied here because QPlainTextEdit has no maximum length of its
                // own.
                const QString typed = edit->toPlainText();
                const QString kept = cut(typed, maxLength);
                if (kept != typed) {
                    // Typed or pasted text past the limit is cut; the cursor stays at the end.
                    const QSignalBlocker quiet(edit);
                    // With the signals blocked, this does not call the handler a second time from
                    // within itself.
                    edit->setPlainText(kept);
                    edit->moveCursor(QTextCursor::End);
                }
                // The document of a QPlainTextEdit gives its height in lines, not pixels, so it is
                // multiplied by the line height. Four lines in the example above make 94 pixels;
                // more than five stay at 110 and scroll.
                const int lines = int(edit->document()->size().height());
                edit->setFixedHeight(std::clamp(lines * line + frame, lowest, highest));
                // Goes straight to the state and not through changeShown(), which would rebuild
                // the inspector and destroy the field being typed in.
                state->change([state, key, kept] { state->setField(key, kept); });
            });
    return labelled(label, edit);
}

QWidget *MediaStudioScreen::numberField(const QString &key, const QString &label)
{
    using namespace media_studio_inspector;
    auto *edit = new QLineEdit(m_state->field(key));
    edit->setObjectName(QStringLiteral("media-number-") + key);
    edit->setAccessibleName(label);
    // The texts go as typed; the hint asks the platform for a numeric keyboard only.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    KMediaStudioState *state = m_state;
    // textEdited() reports the user's typing only. The text is stored unchecked, so the state may
    // hold an empty or half-typed number.
    connect(edit, &QLineEdit::textEdited, edit, [state, key](const QString &text) {
        state->change([state, key, text] { state->setField(key, text); });
    });
    return labelled(label, edit);
}

// For changes that alter which settings are shown or how they look. The state is changed first,
// since the rebuild reads it. Fields whose change leaves the rest of the panel alone call the
// state's change() directly and keep their focus.
void MediaStudioScreen::changeShown(const std::function<void()> &update)
{
    m_state->change(update);
    renderInspector();
}

QWidget *MediaStudioScreen::buildInspector(bool ownScroll)
{
    // The host stays while its content is replaced, so later rebuilds leave the card, its header
    // and the scroll area alone. It must exist before renderInspector(), which returns at once
    // without it.
    m_inspectorHost = new QWidget;
    m_inspectorHost->setObjectName(QStringLiteral("media-inspector-body"));
    auto *column = new QVBoxLayout(m_inspectorHost);
    column->setContentsMargins(0, 0, 0, 0);
    renderInspector();
    QWidget *body = m_inspectorHost;
    // Used when the card has a fixed height; without the scroll area the card is as tall as its
    // settings need.
    if (ownScroll) {
        auto *area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(m_inspectorHost);
        area->viewport()->setAutoFillBackground(false);
        // Comes after setWidget(), which turns the filling on, so that the card's ground stays
        // visible behind the settings.
        m_inspectorHost->setAutoFillBackground(false);
        body = area;
    }
    QFrame *card = kFramedBox(QStringLiteral("media-inspector"), media_studio::kPanel.bg,
                              media_studio::kPanel.line, 10);
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    QFrame *head = kFramedBox(QStringLiteral("media-inspector-head"), media_studio::kPanelHead,
                              media_studio::kPanelHead, 9);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(12, 9, 12, 9);
    row->addWidget(
        kKitText(c("settings"), media_studio_type::kPanelTitlePx, QFont::Bold, media_studio::kInk));
    outer->addWidget(head);
    outer->addWidget(body, 1);
    return card;
}

// Builds the settings anew from the state: a part for the model's family, then the buttons. Needed
// whenever the fields must show values they did not get from the user, since a field reads the
// state only when it is made.
void MediaStudioScreen::renderInspector()
{
    using namespace media_studio_inspector;
    if (!m_inspectorHost || !m_state->page())
        return;
    // Drops the buttons of the content about to be replaced, and entries already null, before the
    // new ones are added. Without it the list would grow with each rebuild.
    m_busyButtons.removeIf(
        [this](const QPointer<QWidget> &w) { return !w || m_inspectorHost->isAncestorOf(w); });
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("media-inspector-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    const KMediaStudioState &s = *m_state;
    const MediaStudioModel model = s.model();
    // A card is tested for first, here and below, so the heading and the settings always agree on
    // the family.
    const QString heading = s.isCard() ? b("type") : s.isDoc() ? model.typeLabel : c("editor");
    column->addWidget(kKitText(heading, media_studio_type::kSectionHeadingPx, QFont::Bold, kInk));
    if (s.isCard())
        addCardSettings(column);
    else if (s.isDoc())
        addDocSettings(column);
    else
        addCatalogSettings(column);

    QPointer<MediaStudioScreen> self(this);
    KActionButton *update = button(
        c("preview"), s.stale() ? QStringLiteral("refresh") : QStringLiteral("check_circle"),
        [self] {
            if (self)
                self->previewNow();
        },
        QStringLiteral("media-preview-update"));
    // From now on refreshButtons() works on this button and no longer on the one in the old
    // content.
    m_updateButton = update;
    column->addWidget(update);
    // Cards bring their own two print buttons, for a single card and for a sheet.
    if (!s.isCard()) {
        KActionButton *print = button(
            c("print"), QStringLiteral("print"),
            [self] {
                if (self)
                    kDetach(self->print(), QStringLiteral("printing a print-media model"));
            },
            QStringLiteral("media-print"), true);
        m_busyButtons << print;
        column->addWidget(print);
    }
    column->addWidget(kKitText(c("print_tip"), media_studio_type::kNotePx, QFont::Normal, kHint));
    column->addStretch(1);

    // The cast relies on the QVBoxLayout that buildInspector() gave the host.
    auto *outer = static_cast<QVBoxLayout *>(m_inspectorHost->layout());
    kClearLayout(outer);
    outer->addWidget(content);
    // New buttons start enabled, so a rebuild during a render has to disable them at once.
    refreshButtons();
}

void MediaStudioScreen::addCatalogSettings(QVBoxLayout *column)
{
    using namespace media_studio_inspector;
    const KMediaStudioState &s = *m_state;
    QPointer<MediaStudioScreen> self(this);
    column->addWidget(kKitText(c("editor_hint"), media_studio_type::kHintPx, QFont::Normal, kHint));
    column->addWidget(sizePicker());
    // The pair applies to A5 alone; picking another size rebuilds the panel without this block.
    if (s.size() == u"A5") {
        auto *pair = new QCheckBox(c("a5_pair"));
        pair->setObjectName(QStringLiteral("media-pair"));
        pair->setChecked(s.pair());
        // Connected after setChecked(), so showing the stored value is not taken for a click.
        // Switching rebuilds the panel, because the box for the second model depends on it.
        connect(pair, &QCheckBox::toggled, this, [self](bool on) {
            if (self)
                self->changeShown([state = &self->state(), on] { state->setPair(on); });
        });
        column->addWidget(pair);
        KKitLabel *hint =
            kKitText(c("a5_pair_hint"), media_studio_type::kNotePx, QFont::Normal, kHint);
        hint->setContentsMargins(24, 0, 0, 0);
        column->addWidget(hint);
        if (s.pair()) {
            QList<std::pair<QString, QString>> options;
            // The list has every catalog model, the one being edited included, so a page can carry
            // the same model twice.
            for (const MediaStudioModel &model : s.catalog())
                options.append({model.key, model.fullName()});
            // Nothing else in the panel depends on the second model, so the state is changed
            // without a rebuild.
            column->addWidget(
                selectBox(QStringLiteral("media-second"), c("second_model"), s.second(), options,
                          [self](const QString &key) {
                              if (self)
                                  self->m_state->change(
                                      [state = &self->state(), key] { state->setSecond(key); });
                          }));
        }
    }
    // Models of the telephone family get no reference field.
    if (s.model().family != u"telephone")
        column->addWidget(textField(QStringLiteral("reference"), c("field_reference"), 100, 1));
    // The last two numbers are the limit in UTF-16 units and the least number of lines: the title
    // takes 90 units and grows from three lines to five.
    column->addWidget(textField(QStringLiteral("title"), c("field_title"), 90, 3));
    column->addWidget(textField(QStringLiteral("tagline"), c("field_tagline"), 180, 3));
    column->addWidget(textField(QStringLiteral("cta"), c("field_cta"), 140, 2));
    auto *date = new QCheckBox(c("date"));
    date->setObjectName(QStringLiteral("media-date"));
    date->setChecked(s.date());
    connect(date, &QCheckBox::toggled, this, [self](bool on) {
        if (self)
            self->m_state->change([state = &self->state(), on] { state->setDate(on); });
    });
    column->addWidget(date);
    column->addWidget(button(
        c("reset"), QStringLiteral("restart_alt"),
        [self] {
            if (!self)
                return;
            // The state is reset first. The rebuild then puts the restored values into the fields,
            // and the preview is rendered at once instead of being left stale.
            self->m_state->reset();
            self->renderInspector();
            self->previewNow();
        },
        QStringLiteral("media-reset")));
}

// A library document has its size as the only setting; the rest is information about it and a link
// to its page.
void MediaStudioScreen::addDocSettings(QVBoxLayout *column)
{
    using namespace media_studio_inspector;
    const KMediaStudioState &s = *m_state;
    const MediaStudioModel model = s.model();
    column->addWidget(
        kKitText(model.fullName(), media_studio_type::kModelNamePx, QFont::Bold, kInk));
    column->addWidget(kKitText(model.hint, media_studio_type::kHintPx, QFont::Normal, kHint));
    column->addWidget(sizePicker());
    // Shows the page count beside the chosen size; the size stays right because the picker
    // rebuilds the panel.
    KKitLabel *pages =
        kKitText(l("pages") + QStringLiteral(": ") + model.pages + QStringLiteral(" · ") + s.size(),
                 media_studio_type::kHintPx, QFont::Normal, kInk);
    pages->setObjectName(QStringLiteral("media-doc-pages"));
    column->addWidget(pages);
    column->addWidget(kKitText(l("source") + QStringLiteral(": ") + model.source,
                               media_studio_type::kHintPx, QFont::Normal, kInk));
    const QString &synced = model.synced;
    if (!synced.isEmpty())
        column->addWidget(kKitText(l("synced") + QStringLiteral(": ") + synced,
                                   media_studio_type::kHintPx, QFont::Normal, kInk));
    if (model.langNote)
        column->addWidget(
            kKitText(l("lang_note"), media_studio_type::kHintPx, QFont::Normal, kInk));
    column->addWidget(kKitText(l("sync_hint"), media_studio_type::kNotePx, QFont::Normal, kHint));
    const QString &site = model.siteUrl;
    // Without an address there is no button. The handler copies the address, as `site` refers into
    // a local model that is gone when the click comes, and needs no screen pointer because it uses
    // nothing of the screen.
    if (!site.isEmpty())
        column->addWidget(button(
            l("open") + QStringLiteral(" ↗"), QStringLiteral("open_in_new"),
            [site] {
                KOpenParams params;
                params.webUrl = site;
                kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
                        QStringLiteral("opening a library document's page"));
            },
            QStringLiteral("media-doc-open")));
}

void MediaStudioScreen::addCardSettings(QVBoxLayout *column)
{
    using namespace media_studio_inspector;
    const KMediaStudioState &s = *m_state;
    const MediaStudioModel model = s.model();
    QPointer<MediaStudioScreen> self(this);
    column->addWidget(kKitText(model.name, media_studio_type::kModelNamePx, QFont::Bold, kInk));
    // Empty parts are left out before joining, so a card without a role reads "person · email" and
    // not with two separators in a row.
    QStringList who;
    for (const QString &part : {model.person, model.role, model.email})
        if (!part.isEmpty())
            who << part;
    column->addWidget(
        kKitText(who.join(QStringLiteral(" · ")), media_studio_type::kHintPx, QFont::Normal, kInk));
    column->addWidget(kKitText(model.company ? b("source_company") : b("source"),
                               media_studio_type::kNotePx, QFont::Normal, kHint));
    const QList<std::pair<QString, QString>> &papers = s.page()->papers;
    // Goes through changeShown(), because the grid of measures below appears and disappears with
    // the paper.
    column->addWidget(selectBox(QStringLiteral("media-paper"), cl("paper_model"), s.paper(), papers,
                                [self](const QString &key) {
                                    if (self)
                                        self->changeShown([state = &self->state(), key] {
                                            state->setPaper(key);
                                        });
                                }));
    if (s.paper() == u"custom_a4") {
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("media-grid"));
        auto *cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(8);
        // The first text of each pair is the field's key in the state, the second the key of its
        // caption in the card labels; the two differ, so both must be given.
        const std::pair<const char *, const char *> fields[] = {
            {"cols", "columns"},         {"rows", "rows"},
            {"left", "left_margin"},     {"top", "top_margin"},
            {"gap_x", "horizontal_gap"}, {"gap_y", "vertical_gap"}};
        int index = 0;
        for (const auto &[key, caption] : fields) {
            // Fills two columns row by row: "top" has index 3 and lands in row 3 / 2 = 1, column 3
            // % 2 = 1, to the right of "left".
            cells->addWidget(numberField(QString::fromLatin1(key), cl(caption)), index / 2,
                             index % 2);
            ++index;
        }
        column->addWidget(grid);
    }
    column->addWidget(numberField(QStringLiteral("copies"), b("quantity")));
    const QList<std::pair<QString, QString>> sides{{QStringLiteral("long"), cl("long_edge")},
                                                   {QStringLiteral("short"), cl("short_edge")}};
    // The edge alters no other setting, so the state is changed without a rebuild.
    column->addWidget(selectBox(QStringLiteral("media-duplex"), cl("duplex"), s.duplex(), sides,
                                [self](const QString &key) {
                                    if (self)
                                        self->m_state->change([state = &self->state(), key] {
                                            state->setDuplex(key);
                                        });
                                }));
    // Here one key serves both as the field's key in the state and as its caption's key in the
    // calibration texts.
    for (const char *key : {"offset_x", "offset_y", "back_scale", "scale"})
        column->addWidget(numberField(QString::fromLatin1(key), cal(key)));
    column->addWidget(kKitText(cal("help"), media_studio_type::kNotePx, QFont::Normal, kHint));
    column->addSpacing(4);
    column->addWidget(kKitText(cl("print_note"), media_studio_type::kNotePx, QFont::Normal, kHint));
    column->addWidget(kKitText(b("manual"), media_studio_type::kNotePx, QFont::Normal, kHint));
    column->addSpacing(4);
    // Takes the PDF already shown when it is current, while the sheet button below starts a render
    // at each click.
    KActionButton *single = button(
        b("single_pdf"), QStringLiteral("picture_as_pdf"),
        [self] {
            if (self)
                kDetach(self->print(QStringLiteral("pdf")), QStringLiteral("printing a card"));
        },
        QStringLiteral("media-card-single"));
    KActionButton *sheet = button(
        b("sheet_pdf"), QStringLiteral("print"),
        [self] {
            if (self)
                kDetach(self->print(QStringLiteral("sheet")),
                        QStringLiteral("printing a sheet of cards"));
        },
        QStringLiteral("media-card-sheet"), true);
    // Both are disabled while a render runs, which keeps a second print from being started on top
    // of it.
    m_busyButtons << single << sheet;
    column->addWidget(single);
    column->addWidget(sheet);
    column->addSpacing(4);
    // Left out of the busy list: it opens a web page for the current choice and needs no rendered
    // PDF.
    column->addWidget(button(
        cal("section") + QStringLiteral(" ↗"), QStringLiteral("open_in_new"),
        [self] {
            if (self)
                self->webCard();
        },
        QStringLiteral("media-card-calibration-web")));
}
