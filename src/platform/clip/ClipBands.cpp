#include "platform/clip/ClipBands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace platform {

namespace {

using json = nlohmann::ordered_json;

// Times are Lottie frames as doubles; "never" is anything at or beyond kNever.
constexpr double kNever = 1e15;
constexpr double kAlways = -1e15;
constexpr int kMaxPrecompDepth = 16;
constexpr int kMaxJsonDepth = 512;
// Hostile files must not cost more than this many looks at layers and JSON values in all.
constexpr long kWorkBudget = 4000000;

const json* member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

double numberOr(const json& j, const char* key, double fallback, bool& bad) {
    auto* m = member(j, key);
    if (!m) return fallback;
    if (!m->is_number()) {
        bad = true;
        return fallback;
    }
    double v = m->get<double>();
    if (!std::isfinite(v)) bad = true;
    return v;
}

using LayerIndex = std::map<double, const json*>;

// Layers by their "ind", which parents name.
LayerIndex layerIndex(const json& list) {
    LayerIndex index;
    for (auto& l : list)
        if (auto* i = member(l, "ind"); i && i->is_number()) index.emplace(i->get<double>(), &l);
    return index;
}

const json* find(const LayerIndex& index, const json& ind) {
    if (!ind.is_number()) return nullptr;
    auto it = index.find(ind.get<double>());
    return it == index.end() ? nullptr : it->second;
}

// Inner time u of a layer shown from st at stretch sr, as outer time. Players differ on
// whether a layer's own keyframes are shifted too: take the latest reading.
double outer(double u, double st, double sr) {
    if (u <= kAlways) return kAlways;
    if (u >= kNever) return kNever;
    return std::max({u, u + st, st + u * sr});
}

class Analysis {
public:
    explicit Analysis(const json& root) {
        if (auto* assets = member(root, "assets"); assets && assets->is_array())
            for (auto& a : *assets)
                if (auto* id = member(a, "id"); id && id->is_string()) assets_.emplace(id->get<std::string>(), &a);
    }

    // From when (in the list's time) a layer of list shows the same to the end, `end` being
    // where the list stops being shown.
    double layer(const json& list, const json& l, double end, int depth) {
        if (--budget_ < 0) return kNever;
        double s = own(l, end);
        if (s >= kNever) return kNever;
        // Its parents move it.
        auto& index = indexOf(list);
        auto* parent = member(l, "parent");
        for (std::size_t steps = 0; parent; ++steps) {
            const json* p = find(index, *parent);
            if (!p || steps >= list.size() || --budget_ < 0) return kNever;  // missing, or a ring
            s = std::max(s, own(*p, end));
            parent = member(*p, "parent");
        }
        if (s >= kNever) return kNever;
        if (auto* ty = member(l, "ty"); ty && *ty == 0) {
            auto* ref = member(l, "refId");
            if (!ref || !ref->is_string()) return s;
            bool bad = false;
            double st = numberOr(l, "st", 0, bad), sr = numberOr(l, "sr", 1, bad);
            double innerEnd = std::max({end, end - st, (end - st) / sr});
            s = std::max(s, outer(precomp(ref->get<std::string>(), innerEnd, depth + 1), st, sr));
        }
        return s;
    }

private:
    // The latest keyframe anywhere in j (kAlways without any); kNever where it cannot be told:
    // an expression, keyframes without times, or an animated flag without keyframes.
    double lastKey(const json& j, int depth) {
        if (depth > kMaxJsonDepth || --budget_ < 0) return kNever;
        double last = kAlways;
        if (j.is_array()) {
            for (auto& e : j) last = std::max(last, lastKey(e, depth + 1));
            return last;
        }
        if (!j.is_object()) return last;
        if (auto* x = member(j, "x"); x && x->is_string()) return kNever;
        auto* k = member(j, "k");
        bool keyframes = k && k->is_array() && !k->empty() && k->front().is_object();
        if (keyframes) {
            for (auto& key : *k) {
                auto* t = member(key, "t");
                if (!t || !t->is_number() || !std::isfinite(t->get<double>())) return kNever;
                last = std::max(last, t->get<double>());
            }
        } else if (auto* a = member(j, "a"); a && !(a->is_number() && a->get<double>() == 0) && !a->is_object() &&
                                              !a->is_array() && k) {
            return kNever;  // marked animated, yet no keyframes to read
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (keyframes && it.key() == "k") continue;
            last = std::max(last, lastKey(*it, depth + 1));
            if (last >= kNever) return kNever;
        }
        return last;
    }

    const LayerIndex& indexOf(const json& list) {
        auto it = indices_.find(&list);
        if (it == indices_.end()) it = indices_.emplace(&list, layerIndex(list)).first;
        return it->second;
    }

    // What the layer itself does: its keyframes, its coming and going.
    double own(const json& l, double end) {
        auto key = std::make_pair(&l, end);
        if (auto m = owned_.find(key); m != owned_.end()) return m->second;
        return owned_[key] = ownOnce(l, end);
    }

    double ownOnce(const json& l, double end) {
        if (!l.is_object()) return kNever;
        auto* ty = member(l, "ty");
        if (!ty || !ty->is_number() || *ty == 5) return kNever;  // text: not ours to judge
        if (member(l, "tm")) return kNever;
        bool bad = false;
        double st = numberOr(l, "st", 0, bad), sr = numberOr(l, "sr", 1, bad);
        double ip = numberOr(l, "ip", kNever, bad), op = numberOr(l, "op", kNever, bad);
        if (bad || !(sr > 0) || ip >= kNever) return kNever;
        double s = outer(lastKey(l, 0), st, sr);
        s = std::max(s, ip);
        if (op < end) s = std::max(s, op);
        return s;
    }

    double precomp(const std::string& id, double end, int depth) {
        if (depth > kMaxPrecompDepth || busy_.count(id)) return kNever;
        auto found = assets_.find(id);
        if (found == assets_.end()) return kAlways;  // an image: it does not move
        auto* layers = member(*found->second, "layers");
        if (!layers) return kAlways;
        if (!layers->is_array()) return kNever;
        auto key = std::make_pair(id, end);
        if (auto m = memo_.find(key); m != memo_.end()) return m->second;
        busy_.insert(id);
        double s = kAlways;
        for (auto& l : *layers) {
            s = std::max(s, layer(*layers, l, end, depth));
            if (s >= kNever) break;
        }
        busy_.erase(id);
        memo_[key] = s;
        return s;
    }

    std::map<std::string, const json*> assets_;
    std::map<std::pair<std::string, double>, double> memo_;
    std::set<std::string> busy_;
    std::map<const json*, LayerIndex> indices_;
    std::map<std::pair<const json*, double>, double> owned_;
    long budget_ = kWorkBudget;
};

bool drawsNothing(const json& l) {
    auto* ty = member(l, "ty");
    return ty && *ty == 3 && !member(l, "tt") && !member(l, "td");
}

bool matted(const json& l) {
    auto* tt = member(l, "tt");
    return tt && !(tt->is_number() && *tt == 0);
}

// A parent as a band needs it when the parent draws in another band: its transform only.
json asNull(const json& l) {
    json n = json::object();
    n["ty"] = 3;
    for (const char* key : {"ind", "parent", "nm", "ddd", "ao", "ip", "op", "st", "sr", "ks"})
        if (auto* m = member(l, key)) n[key] = *m;
    return n;
}

void collectAssets(const json& layers, const std::map<std::string, const json*>& assets, std::set<std::string>& used,
                   int depth) {
    if (depth > kMaxPrecompDepth || !layers.is_array()) return;
    for (auto& l : layers) {
        auto* ref = member(l, "refId");
        if (!ref || !ref->is_string() || !used.insert(ref->get<std::string>()).second) continue;
        auto it = assets.find(ref->get<std::string>());
        if (it == assets.end()) continue;
        if (auto* inner = member(*it->second, "layers")) collectAssets(*inner, assets, used, depth + 1);
    }
}

// The Lottie with only the given top-level layers (indices into its list, drawn in list order),
// the parents they hang from, and the assets they use.
json subDocument(const json& root, const std::vector<std::size_t>& members) {
    const json& list = root["layers"];
    std::set<std::size_t> in(members.begin(), members.end()), parents;
    LayerIndex index = layerIndex(list);
    for (auto i : members) {
        auto* parent = member(list[i], "parent");
        for (std::size_t steps = 0; parent && steps < list.size(); ++steps) {
            const json* p = find(index, *parent);
            if (!p) break;
            auto at = static_cast<std::size_t>(p - &list[0]);
            // The rest of the chain is walked already, or will be for that member.
            if (in.count(at) || !parents.insert(at).second) break;
            parent = member(*p, "parent");
        }
    }
    json layers = json::array();
    for (auto i : members) layers.push_back(list[i]);
    // Below everything: a null draws nothing wherever it stands.
    for (auto i : parents) layers.push_back(drawsNothing(list[i]) ? list[i] : asNull(list[i]));

    std::map<std::string, const json*> assets;
    if (auto* a = member(root, "assets"); a && a->is_array())
        for (auto& asset : *a)
            if (auto* id = member(asset, "id"); id && id->is_string()) assets.emplace(id->get<std::string>(), &asset);
    std::set<std::string> used;
    collectAssets(layers, assets, used, 0);

    json out = json::object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "layers") {
            out["layers"] = std::move(layers);
        } else if (it.key() == "assets" && it->is_array()) {
            json kept = json::array();
            for (auto& asset : *it)
                if (auto* id = member(asset, "id"); !id || !id->is_string() || used.count(id->get<std::string>()))
                    kept.push_back(asset);
            out["assets"] = std::move(kept);
        } else {
            out[it.key()] = *it;
        }
    }
    return out;
}

}  // namespace

std::vector<ClipBand> splitLottie(const json& root) {
    std::vector<ClipBand> whole;
    whole.push_back({root, ClipBand::kNever});
    auto* list = member(root, "layers");
    if (!list || !list->is_array() || list->empty()) return whole;
    bool bad = false;
    double ip = numberOr(root, "ip", 0, bad), op = numberOr(root, "op", 0, bad);
    if (bad || !(op > ip)) return whole;
    int frames = static_cast<int>(std::min(op - ip, 1e9));

    // Frame n shows time ip + n, or n itself to some players: still at n when still at both.
    auto stillFrame = [&](double s) -> int {
        if (s <= kAlways) return 0;
        double f = std::ceil(std::max(s, s - ip));
        return f >= frames ? ClipBand::kNever : std::max(0, static_cast<int>(f));
    };

    // Groups of layers drawn together, top first: a matte and the layer it mattes are one.
    struct Group {
        std::vector<std::size_t> layers;
        int still = 0;
        bool nothing = false;
    };
    std::vector<Group> groups;
    Analysis analysis(root);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& l = (*list)[i];
        if (!l.is_object()) return whole;
        // A camera or anything else unknown may change every layer.
        auto* ty = member(l, "ty");
        if (!ty || !ty->is_number() || *ty < 0 || *ty > 5) return whole;
        int still = stillFrame(analysis.layer(*list, l, op, 0));
        if (matted(l) && !groups.empty()) {
            groups.back().layers.push_back(i);
            groups.back().still = std::max(groups.back().still, still);
            groups.back().nothing = false;
            continue;
        }
        groups.push_back({{i}, still, drawsNothing(l)});
    }

    // Bottom up: the still run at the bottom, then to the topmost moving group, then the rest.
    std::vector<const Group*> upward;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (!it->nothing) upward.push_back(&*it);
    // What only stops late in the timeline gains little from a band of its own.
    std::size_t firstMoving = upward.size(), lastMoving = 0;
    for (std::size_t g = 0; g < upward.size(); ++g)
        if (upward[g]->still > frames / 2) {
            firstMoving = std::min(firstMoving, g);
            lastMoving = g;
        }
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // [from, to) in upward
    if (firstMoving == upward.size()) {
        runs.push_back({0, upward.size()});
    } else {
        if (firstMoving > 0) runs.push_back({0, firstMoving});
        runs.push_back({firstMoving, lastMoving + 1});
        if (lastMoving + 1 < upward.size()) runs.push_back({lastMoving + 1, upward.size()});
    }
    if (runs.size() == 1) {
        int still = 0;
        for (auto* g : upward) still = std::max(still, g->still);
        whole.front().stillFrom = still;
        return whole;
    }

    std::vector<ClipBand> bands;
    for (auto [from, to] : runs) {
        std::vector<std::size_t> members;
        int still = 0;
        for (std::size_t g = from; g < to; ++g) {
            members.insert(members.end(), upward[g]->layers.begin(), upward[g]->layers.end());
            still = std::max(still, upward[g]->still);
        }
        std::sort(members.begin(), members.end());
        bands.push_back({subDocument(root, members), still});
    }
    return bands;
}

}  // namespace platform
