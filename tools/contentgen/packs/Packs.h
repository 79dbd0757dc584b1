#pragma once
#include <string>

#include "contentgen/Generator.h"

namespace contentgen {

// The "packs" step: checks content/xml/lang_en.xml and copies it to xml/lang_en.xml, and turns
// content/packs/ into xml/packs2.xml, every vexlos/<pack id>/pack.xml, every puzzle file
// vexlos/<pack id>/xml/<puzzle id>.xml and the update manifest xml/update.xml.
// Throws std::runtime_error, before writing anything, when the source breaks a rule.
void generatePacks(const Context& ctx);

// The content host the update manifest points at: CONTENT_BASE_URL when set, else the local
// host; always ending in "/".
std::string contentBaseUrl();

}  // namespace contentgen
