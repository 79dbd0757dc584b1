/*
 * Turns bytes into a checked pugixml tree and a tree back into UTF-8 text. The text overload of
 * parseXml only forwards to the byte overload, which parses, looks at the top-level nodes and then
 * measures the depth, giving up at the first check that fails. Writing goes through a small
 * pugixml writer that appends to the string being returned.
 */
#include "platform/io/Xml.h"

namespace platform {

namespace {

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// Walks the tree without recursion, so a deep document costs no stack.
bool depthWithin(const pugi::xml_document& document, std::size_t maxDepth) {
    // Counts the ancestors of node below the document, so the root element has 0 and stands on
    // level 1. With a limit of 32, an element with 32 ancestors gives 33 > 32 and is refused.
    std::size_t depth = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element && depth + 1 > maxDepth) return false;
        if (auto child = node.first_child()) {
            ++depth;
            node = child;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            // Climbing out of the top level ends the walk before the decrement, which would wrap
            // depth from 0.
            if (node == document) return true;
            --depth;
        }
        if (node) node = node.next_sibling();
    }
    return true;
}

}  // namespace

std::optional<pugi::xml_document> parseXml(std::string_view text) {
    // A uint8_t pointer cannot build a string_view, so the braces pick the span overload and this
    // does not call itself.
    return parseXml({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<pugi::xml_document> parseXml(std::span<const std::uint8_t> bytes) {
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto))
        return std::nullopt;
    // pugixml takes fragments too; a document has exactly one root element.
    int elements = 0;
    for (auto child : document.children()) {
        if (child.type() == pugi::node_element) ++elements;
        if (child.type() == pugi::node_cdata) return std::nullopt;
    }
    if (elements != 1) return std::nullopt;
    if (!depthWithin(document, kMaxXmlDepth)) return std::nullopt;
    return document;
}

std::string xmlText(const pugi::xml_document& document, bool indent) {
    std::string out;
    bool ownDeclaration = document.first_child().type() == pugi::node_declaration;
    if (!ownDeclaration) out = indent ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    StringWriter writer(out);
    // format_no_declaration only stops pugixml from adding a declaration by itself, which would
    // double the one put into out above. A declaration node in the document is still written.
    unsigned flags = (indent ? pugi::format_indent : pugi::format_raw) | pugi::format_no_declaration;
    document.save(writer, "  ", flags, pugi::encoding_utf8);
    return out;
}

}  // namespace platform
