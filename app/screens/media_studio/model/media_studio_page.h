#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// One model of the studio: a catalogue model, a library document or a card sheet. Texts are
/// read as they come (a number as its digits, another kind as ""); `variant_label` is kept
/// apart from its absence (a model without one is named by its `name`); `lang_note` and
/// `company` count only as the literal true; `content` holds the editable texts of a catalogue
/// model (a `content` that is no map gives none).
struct MediaStudioModel {
    QString key;
    QString name;
    std::optional<QString> variantLabel;
    QString typeLabel;
    QString kind;
    QString family;
    QString hint;
    QString pages;
    QString source;
    QString synced;
    bool langNote = false;
    QString siteUrl;
    QString person;
    QString role;
    QString email;
    bool company = false;
    QHash<QString, QString> content;

    /// "<name> · <variant label>".
    [[nodiscard]] QString fullName() const;
    [[nodiscard]] static MediaStudioModel fromJson(const QString &key, const kjson::Object &model);
};

/// One product type of a library item and the models it lists (their keys, as text).
struct MediaStudioTreeType {
    QString key;
    QString label;
    QStringList models;
};

/// One item of a library group.
struct MediaStudioTreeItem {
    QString key;
    QString name;
    QString icon;
    QList<MediaStudioTreeType> types;

    /// Every model the item lists, type by type.
    [[nodiscard]] QStringList models() const;
};

/// One group of the library tree.
struct MediaStudioTreeGroup {
    QString key;
    QString label;
    QString icon;
    QString count;
    QList<MediaStudioTreeItem> items;
};

/// The print-media studio's page (`media_studio_page.php`). No answer fails the load: texts
/// read as they come (a number as its digits, another kind as ""), maps of another kind as
/// empty and their members that are not maps as empty ones (a tree type whose models are no
/// list lists none); a language's name is the last text of its list; a missing text of a text table
/// reads "". A type's caption comes from `types`. The three model families keep the server's
/// order. Value type.
struct MediaStudioPage {
    QString title;
    QString count;
    QString webUrl;
    QString docLang;
    QString selected;
    QList<std::pair<QString, QString>> languages;
    QList<std::pair<QString, QString>> papers;
    QList<MediaStudioModel> catalog;
    QList<MediaStudioModel> docs;
    QList<MediaStudioModel> cards;
    QList<MediaStudioTreeGroup> tree;
    QHash<QString, kjson::Labels> texts;

    /// The text `key` of the table `table` ("copy", "card_copy", "card_labels", …).
    [[nodiscard]] QString text(const QString &table, const QString &key) const;
    /// The model `key` of a family, none when the family lacks it.
    [[nodiscard]] static const MediaStudioModel *find(const QList<MediaStudioModel> &family,
                                                      const QString &key);

    [[nodiscard]] static MediaStudioPage fromJson(const kjson::Object &answer);
};
