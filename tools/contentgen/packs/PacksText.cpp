/*
 * Checks the game's English text table against a fixed list of keys and throws at the first
 * problem. The XML is parsed, the texts are gathered into a map, and the map is then held against
 * the list, so unknown, repeated, missing and blank entries are all caught. The placeholder check
 * comes last because it relies on its keys being present. Nothing is returned or altered.
 */
#include "contentgen/packs/PacksText.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/io/Xml.h"

namespace contentgen {

namespace {

// The list works both ways: a key in the table but not here is unknown, and one here but not in
// the table is missing. A new text therefore has to be added in both places.
constexpr auto keys = std::to_array<std::string_view>({
    "leave_msg", "leave_no", "leave_yes",
    "not_enough_coins_msg", "not_enough_coins_no",
    "signin_msg", "signin_score_msg", "signin_no", "signin_yes",
    "download_msg", "download_cancel", "download_confirm",
    "reset_warning", "reset_cancel", "reset_confirm",
    "facebook_error_msg", "facebook_error_no", "facebook_error_yes",
    "internet_error_msg", "internet_error_no", "internet_error_yes",
    "multi_intro_loading",
    "hint_btn", "pass",
    "game_prize_fund", "game_next", "game_done", "game_replay", "game_reveal",
    "game_end", "game_finish", "game_reset",
    "share_subject",
    "share_pack_android", "share_pack_ios", "share_pack_amazon",
    "share_complete_android", "share_complete_ios", "share_complete_amazon",
    "share_body_android", "share_body_ios", "share_body_amazon",
    "pack_prize", "pack_progress", "pack_unlock",
    "rate_title", "rate_msg",
    "settings_title", "setting_music", "setting_sound", "setting_anim", "setting_rate",
    "setting_share", "setting_howto", "setting_support", "setting_progress", "reset",
    "intro_single", "intro_multi",
    "about_title", "copyright",
    "support_title", "support_txt", "support_android", "support_ios", "support_amazon",
    "facebook_login",
    "multi_create_btn", "multi_no_games", "multi_play_btn", "multi_delete_btn",
    "multi_all_btn", "multi_active_btn", "multi_already_challenged",
    "multi_invite", "multi_invited",
    "facebook_invite_msg",
    "waiting_lbl", "ready_lbl",
});

// The share texts whose first "[pack]" and "[x]" the game fills in.
constexpr auto placeholderKeys = std::to_array<std::string_view>({
    "share_pack_android", "share_pack_ios", "share_pack_amazon",
    "share_complete_android", "share_complete_ios", "share_complete_amazon",
});

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("lang_en.xml: " + what); }

// The text the game shows: the element's character data, CDATA included.
std::string textOf(const pugi::xml_node& node) {
    // Pieces of plain text and CDATA are joined in document order. A child element is refused,
    // since its content would otherwise drop out of the text.
    std::string out;
    for (auto child : node.children()) {
        if (child.type() == pugi::node_element)
            fail(std::string(node.name()) + ": line breaks must be \"<br/>\" inside CDATA");
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    }
    return out;
}

// An empty string counts as blank too, as all_of is true for it.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

// The span points at a constant with static storage, so callers may keep it.
std::span<const std::string_view> textKeys() { return keys; }

void checkTextTable(std::string_view xml) {
    auto doc = platform::parseXml(xml);
    if (!doc) fail("not well-formed XML");
    auto root = doc->document_element();
    if (std::string_view(root.name()) != "language") fail("the root must be <language>");
    auto first = root.first_child();
    if (first.type() != pugi::node_element || std::string_view(first.name()) != "timestamp")
        fail("<timestamp> must come first");

    // std::less<> lets find take a string_view without building a std::string for each lookup.
    std::map<std::string, std::string, std::less<>> texts;
    // Starts after <timestamp>, which is not in keys, so a second one is refused as unknown.
    for (auto node = first.next_sibling(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        std::string name = node.name();
        if (std::find(keys.begin(), keys.end(), name) == keys.end()) fail("unknown key <" + name + ">");
        // emplace leaves an existing entry alone and returns false, which is how a repeated key
        // shows.
        if (!texts.emplace(name, textOf(node)).second) fail("<" + name + "> appears twice");
    }
    for (auto key : keys) {
        auto it = texts.find(key);
        if (it == texts.end()) fail("missing <" + std::string(key) + ">");
        if (blank(it->second)) fail("<" + std::string(key) + "> is empty");
    }
    for (auto key : placeholderKeys) {
        // find is dereferenced without a test because the loop above has shown every entry of keys
        // to be present. Each placeholder key must therefore also stand in keys.
        auto& text = texts.find(key)->second;
        if (text.find("[pack]") == std::string::npos || text.find("[x]") == std::string::npos)
            fail("<" + std::string(key) + "> must carry \"[pack]\" and \"[x]\"");
    }
}

}  // namespace contentgen
