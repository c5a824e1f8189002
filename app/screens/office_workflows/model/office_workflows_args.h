#pragma once

#include "nav/screen_args.h"

#include <tuple>

// The typed arguments of the office workflows' pages that other pages push: the page and the
// editor of an event and the signature page of a contract. Widget-free; callers push them with
// `kPushScreen` (nav/screen_open.h).

/// What the events list (`DadiEventsScreen`) opens with: the event it opens on (`event`, 1 or
/// more; anything else opens the list alone). Value type.
struct DadiEventsArgs {
    static constexpr const char *kScreen = "DadiEventsScreen";
    qint64 event = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiEventsArgs::event, "event")};
    }
    [[nodiscard]] static DadiEventsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiEventsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the contracts board (`DadiContractsScreen`) opens with: the quote whose detail it opens
/// after the first load (`quote`, 1 or more; anything else opens the board alone). Value type.
struct DadiContractsArgs {
    static constexpr const char *kScreen = "DadiContractsScreen";
    qint64 quote = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiContractsArgs::quote, "quote")};
    }
    [[nodiscard]] static DadiContractsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiContractsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the editor of an event (`DadiEventEditScreen`) opens with: the event to edit (below 1: a
/// new event). Value type.
struct DadiEventEditArgs {
    static constexpr const char *kScreen = "DadiEventEditScreen";
    qint64 id = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiEventEditArgs::id, "id")};
    }
    [[nodiscard]] static DadiEventEditArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiEventEditArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the signature page of a contract (`DadiContractSignatureScreen`) opens with: the contract's
/// id. Value type.
struct DadiContractSignatureArgs {
    static constexpr const char *kScreen = "DadiContractSignatureScreen";
    qint64 id = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiContractSignatureArgs::id, "id")};
    }
    [[nodiscard]] static DadiContractSignatureArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiContractSignatureArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the page of one event (`DadiEventDetailScreen`) opens with: the event's id. Value type.
struct DadiEventDetailArgs {
    static constexpr const char *kScreen = "DadiEventDetailScreen";
    qint64 id = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiEventDetailArgs::id, "id")};
    }
    [[nodiscard]] static DadiEventDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiEventDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
