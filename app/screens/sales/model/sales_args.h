#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the sales screens that other screens push: a lead's page, a site
// quote request and a quote. Widget-free; callers push them with `kPushScreen`
// (nav/screen_open.h).

/// What a lead's page (`LeadDetailScreen`) opens with: the lead's id as text, the title to show
/// until it has loaded, and the tab to open on ("tasks", or "" for the first). Value type.
struct LeadDetailArgs {
    static constexpr const char *kScreen = "LeadDetailScreen";
    QString lead;
    QString title;
    QString initialTab;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&LeadDetailArgs::lead, "lead"),
                          kargs::caller(&LeadDetailArgs::title, "title"),
                          kargs::caller(&LeadDetailArgs::initialTab, "initialTab")};
    }
    [[nodiscard]] static LeadDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<LeadDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What a site quote request (`SiteQuoteDetailScreen`) opens with: its id and the title to show
/// until it has loaded. Value type.
struct SiteQuoteDetailArgs {
    static constexpr const char *kScreen = "SiteQuoteDetailScreen";
    qint64 id = 0;
    QString title;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&SiteQuoteDetailArgs::id, "id"),
                          kargs::caller(&SiteQuoteDetailArgs::title, "title")};
    }
    [[nodiscard]] static SiteQuoteDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<SiteQuoteDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What a quote (`QuoteDetailScreen`) opens with: the quote's record as the quote list holds it and
/// the list's labels. Value type.
struct QuoteDetailArgs {
    static constexpr const char *kScreen = "QuoteDetailScreen";
    kjson::Object item;
    kjson::Object labels;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&QuoteDetailArgs::item, "item"),
                          kargs::caller(&QuoteDetailArgs::labels, "labels")};
    }
    [[nodiscard]] static QuoteDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<QuoteDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
