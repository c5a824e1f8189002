#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The records of the help wiki, read from the wiki server's answers. Reading is tolerant
// throughout: a missing or ill-typed member gives its default, never a failure. Values; any
// thread.

/// One app screen that articles belong to.
struct WikiFacet {
    QString id;
    std::optional<QString> label;

    [[nodiscard]] static WikiFacet fromJson(const kjson::Object &object);
};

/// One note of a release in the news tab: "new", "improved" or "fixed", its text and an
/// optional picture address.
struct WikiNewsItem {
    QString type;
    QString text;
    std::optional<QString> image;

    [[nodiscard]] static WikiNewsItem fromJson(const kjson::Object &object);
};

/// One release of the news tab, in the server's order.
struct WikiNewsRelease {
    QString version;
    QString date;
    QList<WikiNewsItem> items;

    [[nodiscard]] static WikiNewsRelease fromJson(const kjson::Object &object);
};

/// A topic as the lists show it (an index topic, a search result, or a page's own head).
struct WikiTopicCard {
    QString slug;
    QString title;
    QString summary;
    /// "start", "screens", "faq", "problems" or "news"; "screens" when the server gives none.
    QString tab;
    QString screen;
    /// The app screen (a screen facet's id) the article belongs to.
    QString topic;
    /// Empty: every role, every platform.
    QStringList roles;
    QStringList platforms;
    /// Only an "https://" address.
    std::optional<QString> thumb;
    std::optional<QString> snippet;
    QString updatedAt;
    std::optional<qint64> id;
    /// Archived, or kept in the news tab's history: opened by id, never found on the device.
    bool historic = false;

    [[nodiscard]] static WikiTopicCard fromJson(const kjson::Object &object);
    /// What opens the topic: the id of a historic card that has one, else the slug.
    [[nodiscard]] QString ref() const;
    /// The filter test shared by the lists and the search; an empty argument sets no
    /// condition.
    [[nodiscard]] bool matches(const QString &platform, const QString &role, const QString &tab,
                               const QString &screen) const;
};

/// One content block of a topic page.
struct WikiBlock {
    /// "h", "li", "note", "img", "video"; anything else is a paragraph.
    QString kind;
    QString text;
    int level = 2;
    std::optional<qint64> number;
    std::optional<QString> src;
    /// Only a non-empty text.
    std::optional<QString> poster;
    QString title;
    qint64 duration = 0;
    QList<std::pair<QString, QString>> tracks;

    [[nodiscard]] static WikiBlock fromJson(const kjson::Object &object);
    /// "1:15" for 75 seconds; empty below one second.
    [[nodiscard]] QString durationLabel() const;
};

/// One topic page.
struct WikiTopic {
    WikiTopicCard card;
    QList<WikiBlock> blocks;
    std::optional<QString> webUrl;

    [[nodiscard]] static WikiTopic fromJson(const kjson::Object &object);
};

/// The wiki's index: topics of every tab, the news releases and the facets of the filters.
struct WikiIndex {
    bool langFallback = false;
    QList<WikiTopicCard> topics;
    QList<WikiNewsRelease> news;
    QList<WikiFacet> screens;
    QStringList roles;
    QStringList platforms;

    [[nodiscard]] static WikiIndex fromJson(const kjson::Object &object);
    /// No topics and no releases.
    [[nodiscard]] bool isEmpty() const { return topics.isEmpty() && news.isEmpty(); }
    /// The topics kept in the news tab, in index order.
    [[nodiscard]] QList<WikiTopicCard> history() const;
    /// The count a tab shows: releases plus history cards for "news", else the tab's topics.
    /// Filters never change it.
    [[nodiscard]] int countFor(const QString &tab) const;
};
