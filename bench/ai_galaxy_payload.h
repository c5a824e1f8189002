#pragma once

// A knowledge galaxy's boot answer of a given size for the galaxy benchmarks: `vaults` vaults
// of unequal size, each with a root note and a hub for every 40 notes; seven plain notes in
// ten hang on a hub, the other links join notes of one vault, one in twenty across vaults.

#include "core/json.h"
#include "kits/tv_ai/ai_kit.h"

#include <QString>

#include <algorithm>
#include <vector>

inline kjson::Object kGalaxyBenchBoot(int notes, int links, int vaults)
{
    AiRng rng(515);
    kjson::Array vaultList;
    static const char *const kColours[] = {"#f472b6", "#fb923c", "#38bdf8", "#a3e635",
                                           "#a78bfa", "#facc15", "#2dd4bf", "#f87171"};
    std::vector<int> hubs;
    kjson::Array nodes;
    double total = 0;
    for (int v = 0; v < vaults; ++v)
        total += v + 1;
    for (int v = 0; v < vaults; ++v) {
        kjson::Object vault;
        vault["key"] = kjson::jstr(QStringLiteral("vault%1").arg(v));
        vault["color"] = kColours[v % 8];
        vault["name"] = kjson::jstr(QStringLiteral("Vault %1").arg(v));
        vaultList.push_back(std::move(vault));
        const int count =
            v == vaults - 1 ? notes - int(nodes.size()) : int(notes * (vaults - v) / total);
        for (int k = 0; k < count; ++k) {
            const int level = k == 0 ? 2 : k % 40 == 1 ? 1 : 0;
            kjson::Array node;
            node.push_back(kjson::jstr(QStringLiteral("v%1-%2").arg(v).arg(k)));
            node.push_back(v);
            node.push_back(kjson::jstr(QStringLiteral("Note %1 of vault %2").arg(k).arg(v)));
            node.push_back(level == 2   ? 5000
                           : level == 1 ? 500 + int(rng() * 4000)
                                        : int(rng() * rng() * 300));
            node.push_back(1.7e9 + rng() * 6e7);
            node.push_back(level);
            if (level == 1)
                hubs.push_back(int(nodes.size()));
            nodes.push_back(std::move(node));
        }
    }
    kjson::Array linkList;
    const auto link = [&linkList](int a, int b) {
        kjson::Array pair;
        pair.push_back(a);
        pair.push_back(b);
        linkList.push_back(std::move(pair));
    };
    const int n = int(nodes.size());
    for (int j = 0; j < n && int(linkList.size()) < links; ++j) {
        if (rng() < 0.7 && !hubs.empty()) {
            // The nearest hub before the note is of its vault or the vault's first.
            const auto hub = std::upper_bound(hubs.begin(), hubs.end(), j);
            const int h = hub == hubs.begin() ? hubs.front() : *(hub - 1);
            if (h != j)
                link(j, h);
        }
    }
    while (int(linkList.size()) < links) {
        const int a = int(rng() * n);
        int b = int(rng() * n);
        if (rng() >= 0.05)
            b = std::clamp(a - 50 + int(rng() * 100), 0, n - 1);
        if (a != b)
            link(a, b);
    }
    kjson::Object out;
    out["vaults"] = std::move(vaultList);
    out["nodes"] = std::move(nodes);
    out["links"] = std::move(linkList);
    out["today"] = kjson::Object();
    return out;
}
